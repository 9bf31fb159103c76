#pragma once

// The OpenGL side of the OpenGL device, one per context: render targets
// (a texture and a framebuffer object for each display surface drawn into,
// kept in step with the surface's memory), textures (a copy of each device
// texture, uploaded again when its texels change), the shader programs, and
// the batch: consecutive draws into one target with the same state go to
// the card as one draw call. It also shows a finished frame in the window.
//
// How software drawing and the card meet: a target surface's memory and its
// texture on the card are two copies, and the renderer is the surface's
// SurfaceSync. Drawing on the card marks the card's copy newer; a lock, blit,
// fill or pixel read of the surface first reads the card's copy back into
// memory. A write into the memory marks it newer; the card's copy is
// replaced from memory before the card draws into it or shows it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/GlFunctions.h"
#include "platform/gl/GlShaders.h"
#include "platform/soft3d/Soft3DTexture.h"
#include "platform/window/DisplaySurface.h"

namespace platform {

// One vertex as the card reads it.
struct GlVertex {
  float mX = 0;
  float mY = 0;
  uint32_t mDiffuse = 0;   // r, g, b, a bytes in memory order
  uint32_t mSpecular = 0;  // the same
  float mU0 = 0;
  float mV0 = 0;
  float mU1 = 0;
  float mV1 = 0;
};
static_assert(sizeof(GlVertex) == 32, "GlVertex is eight 32-bit fields");

struct GlSampler {
  uint32_t mAddressU = 0;
  uint32_t mAddressV = 0;
  uint32_t mMagFilter = 0;
  uint32_t mMinFilter = 0;
  bool operator==(const GlSampler&) const = default;
};

// Everything a draw needs besides its vertices.
struct GlDrawState {
  GlShaderKey mShader;
  std::array<Soft3DTexturePtr, 2> mTextures;
  std::array<GlSampler, 2> mSamplers;
  bool mBlend = false;
  uint32_t mSrcBlend = 0;
  uint32_t mDestBlend = 0;
  SurfaceRect mClip;  // pixels drawn, in the target
  bool mLines = false;
};

// A device that holds back its drawing into a target, to drop it should
// the scene repeat the last one: whatever else touches that target first
// has it draw what it holds.
class GlHeldDrawing {
 public:
  virtual void DrawHeld() = 0;

 protected:
  ~GlHeldDrawing() = default;
};

class GlRenderer : public SurfaceSync {
 public:
  GlRenderer(const GlFunctions& gl, bool es);
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  // Hands every target's pixels back to memory and lets go of the surfaces.
  ~GlRenderer() override;

  // Makes the context current; false when it cannot (lost).
  void SetUse(std::function<bool()> use) { mUse = std::move(use); }
  // False with the reason when the card cannot serve the device.
  bool Init(std::string& error);
  // The context is gone: nothing is read back or deleted any more.
  void SetLost() { mLost = true; }
  bool IsLost() const { return mLost; }
  int32_t GetMaxTextureSize() const { return mMaxTextureSize; }

  // Makes the surface a target: false when the card cannot draw into it.
  bool AddTarget(const SurfacePtr& surface);
  void Clear(const DisplaySurface& target, const SurfaceRect& clip, uint32_t argb);
  // Triangles (or lines, by the state) over the given vertices: each three
  // (two) indices name one, counted from the first vertex. Shared corners
  // are sent to the card once.
  void Draw(const DisplaySurface& target, const GlDrawState& state, const GlVertex* vertices, size_t vertexCount,
            const uint32_t* indices, size_t indexCount);
  // Sends the batch to the card.
  void Flush();
  // Drops the copies of textures and targets that no longer exist.
  void Sweep();
  // Draws the frame's source rectangle letterboxed into the window's
  // framebuffer of the given size (the caller swaps).
  bool Present(const DisplaySurface& frame, const SurfaceRect& source, int32_t windowWidth, int32_t windowHeight);
  // Nothing has drawn into the frame since Present showed the same source
  // in a window of this size: the window shows it still.
  bool IsShown(const DisplaySurface& frame, const SurfaceRect& source, int32_t windowWidth, int32_t windowHeight);
  // The window lost what it showed (uncovered, or its buffers swapped
  // without this renderer's frame).
  void ForgetShown();

  void Fetch(DisplaySurface& surface) override;
  void Written(DisplaySurface& surface) override;

  // One holder at a time (null: none); it is let go before it is asked.
  void HoldFor(const DisplaySurface* target, GlHeldDrawing* holder) {
    mHeldTarget = target;
    mHolder = holder;
  }
  GlHeldDrawing* GetHolder() const { return mHolder; }
  // Counts what drew into the target (the queued batch included): equal
  // counts, nothing drew in between.
  uint64_t GetChanges(const DisplaySurface& surface);
  // The drawing since the count was `changes` left the picture as it was
  // (the caller compared): the count goes back, so a window that showed
  // the picture then shows it still.
  void SetUnchangedSince(const DisplaySurface& surface, uint64_t changes);
  // A hash of the card's copy of the target, read back for it; false when
  // it cannot be read.
  bool HashPicture(const DisplaySurface& surface, uint64_t& hash);

  // What went to and came from the card since the start: tests of batching
  // and of the memory/card hand-over, and the frame benchmark, read them.
  struct Traffic {
    uint64_t mDrawCalls = 0;
    uint64_t mTargetUploads = 0;   // a target's memory copied to the card
    uint64_t mReadBacks = 0;       // a target's card copy read into memory
    uint64_t mTextureUploads = 0;  // a device texture's texels copied to the card
  };
  const Traffic& GetTraffic() const { return mTraffic; }
  uint64_t GetDrawCalls() const { return mTraffic.mDrawCalls; }

 private:
  struct Target {
    std::weak_ptr<DisplaySurface> mSurface;
    uint32_t mTexture = 0;
    uint32_t mFramebuffer = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mCardNewer = false;
    bool mMemoryNewer = true;
    // Counts what drew into the target; what it counted when last shown,
    // with the window's size and the source then.
    uint64_t mChanges = 0;
    uint64_t mShownChanges = UINT64_MAX;
    int32_t mShownWidth = 0;
    int32_t mShownHeight = 0;
    SurfaceRect mShownSource;
  };
  struct Texture {
    std::weak_ptr<Soft3DTexture> mSource;
    uint32_t mId = 0;
    uint64_t mVersion = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
  };
  struct Program {
    uint32_t mId = 0;
    int32_t mScale = -1;
  };

  Target* TargetOf(const DisplaySurface& surface);
  // Binds the target's framebuffer with the card's copy up to date.
  bool UseTarget(Target& target);
  void Upload(Target& target);
  // The card's copy of the texture, uploaded when stale; 0 when it cannot be made.
  uint32_t TextureOf(const Soft3DTexturePtr& texture);
  const Program* ProgramOf(const GlShaderKey& key);
  uint32_t Link(const std::string& vertex, const std::string& fragment, std::string& error);
  void BindSampler(uint32_t unit, uint32_t id, const GlSampler& sampler);
  bool SameBatch(const DisplaySurface& target, const GlDrawState& state, const std::array<uint32_t, 2>& ids) const;
  void DeleteTarget(Target& target);
  void FillBuffer(uint32_t target, size_t& capacity, const void* data, size_t bytes);

  bool Ready() const { return !mLost && (!mUse || mUse()); }
  // Anyone but the holder touches the target: the holder draws first.
  void ReleaseHeld(const DisplaySurface& surface) {
    if (mHolder == nullptr || mHeldTarget != &surface) return;
    GlHeldDrawing* holder = mHolder;
    HoldFor(nullptr, nullptr);
    holder->DrawHeld();
  }

  const GlFunctions& mGl;
  bool mEs;
  std::function<bool()> mUse;
  bool mLost = false;
  int32_t mMaxTextureSize = 0;
  uint32_t mBuffer = 0;
  uint32_t mIndexBuffer = 0;
  // Bytes the two buffers' stores hold; they only grow.
  size_t mBufferCapacity = 0;
  size_t mIndexCapacity = 0;
  uint32_t mPresentProgram = 0;
  std::unordered_map<const DisplaySurface*, Target> mTargets;
  std::unordered_map<const Soft3DTexture*, Texture> mTextures;
  // The texture TextureOf returned last, and its key.
  Texture* mRecent = nullptr;
  const Soft3DTexture* mRecentKey = nullptr;
  struct KeyHash {
    size_t operator()(const GlShaderKey& key) const { return static_cast<size_t>(key.Hash()); }
  };
  std::unordered_map<GlShaderKey, Program, KeyHash> mPrograms;
  // The addressing and filtering each card texture has now.
  std::unordered_map<uint32_t, GlSampler> mSamplerOf;
  std::vector<uint8_t> mScratch;
  const DisplaySurface* mHeldTarget = nullptr;
  GlHeldDrawing* mHolder = nullptr;

  // The batch waiting to be sent.
  const DisplaySurface* mBatchTarget = nullptr;
  GlDrawState mBatchState;
  std::array<uint32_t, 2> mBatchTextures{};
  std::vector<GlVertex> mBatch;
  std::vector<uint16_t> mBatchIndices;  // into mBatch, so a batch holds at most 65536 vertices
  Traffic mTraffic;
};

}  // namespace platform
