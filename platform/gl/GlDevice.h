#pragma once

// The OpenGL device: keeps its states, checks its calls and records its
// draws exactly as the software device does (it is one, less the pixel
// work), and hands clears and primitives to the context's renderer, which
// batches them for the card. Strips and fans become indexed triangle lists
// and line strips indexed line lists, so draws of one state join one batch
// and a quad's four corners go to the card once.
//
// A still screen draws the same scene again and again. The device records
// each scene (GlSceneRecord.h); a scene into a target nobody touched since
// the last one ended is held back while its commands repeat the last
// scene's, and drawn as soon as one differs, something else touches the
// target, or a texture's texels are about to change. A scene held to its
// end repeated the last one whole: the target already has its picture if
// the scene leaves its own picture as it is (it covers what it blends
// over), and then nothing is drawn, so the present sends nothing either.
// Whether it does is learnt the first time: the held scene is drawn over
// its own picture and the two are compared by a read-back. A scene that
// changed the picture is asked again only after a pause. The window itself
// is no concern here: every present draws the whole window from the
// target, so a skipped swap leaves no stale back buffer behind.

#include <cstdint>
#include <vector>

#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlSceneRecord.h"
#include "platform/soft3d/Soft3DDevice.h"

namespace platform {

class GlDevice : public Soft3DDevice, private GlHeldDrawing {
 public:
  // The renderer outlives the device (the system that made both sees to it).
  // settings.mSkipRepeatedScenes off: every scene is drawn (the reference).
  GlDevice(const Soft3DSettings& settings, Soft3DFaultsPtr faults, SurfacePtr target, GlRenderer& renderer);
  ~GlDevice() override;

  int32_t SetRenderTarget(const SurfacePtr& target) override;
  int32_t SetViewport(const Viewport& viewport) override;
  int32_t SetRenderState(RenderState state, uint32_t value) override;
  int32_t SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override;
  int32_t SetTexture(uint32_t stage, const Soft3DTexturePtr& texture) override;
  int32_t Clear(uint32_t argb, float z, uint32_t stencil) override;
  int32_t BeginScene() override;
  int32_t EndScene() override;
  int32_t DrawPrimitive(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) override;

  // Scenes not drawn because they repeated the last one, and the scenes
  // drawn to learn whether they may be (tests, benchmarks).
  uint64_t GetDroppedScenes() const { return mDroppedScenes; }
  uint64_t GetComparedScenes() const { return mComparedScenes; }

 private:
  // The primitive to the renderer, as the caller gave it.
  void Send(Primitive type, uint32_t fvf, const uint8_t* bytes, uint32_t count, uint32_t cull,
            const GlDrawState& state);
  // Records the command just added; true when it is held back.
  bool Hold();
  // Stops holding and draws what was held.
  void DrawHeld() override;
  void StopHolding();
  void DrawCommands(size_t count);
  // The target is as this device left it at the end of the last scene.
  bool Untouched();
  void NoteSceneEnd();
  // The held scene, which repeats the last, drawn over the last's picture:
  // true when it left the picture as it was.
  bool LeavesPictureAsItIs();
  static void OnTextureWrite(void* device);

  SurfaceRect Clip() const;
  GlDrawState StateForDraw(bool lines) const;
  // The state of the next draw: worked out again only after a setting
  // changed (the caller sets the same states before every sprite).
  const GlDrawState& CurrentState(bool lines);

  GlRenderer& mRenderer;
  std::vector<GlVertex> mDecoded;
  std::vector<uint32_t> mIndices;
  GlDrawState mState;
  bool mStateStale = true;
  uint64_t mStateSerial = 0;  // counts the times mState was worked out

  // ---- scenes drawn again unchanged ----
  bool mSkipRepeated = true;
  GlSceneRecord mScenes[2];
  size_t mCurrent = 0;  // mScenes[mCurrent] is this scene, the other the last
  bool mHolding = false;
  size_t mHeld = 0;
  // The last scene leaves its own picture as it is.
  bool mSteady = false;
  // This scene, and the last, drew into one target that nobody else wrote
  // into meanwhile: their commands alone made the picture.
  bool mSceneClean = false;
  bool mLastClean = false;
  uint64_t mVersionAtBegin = 0;
  // Scenes to wait before comparing again after one that changed its
  // own picture (blending onto itself).
  static constexpr int32_t kCompareBackoffScenes = 100;
  int32_t mBackoff = 0;
  // The target and its counts when the last scene ended.
  const DisplaySurface* mLastTarget = nullptr;
  uint64_t mChangesAtEnd = 0;
  uint64_t mVersionAtEnd = 0;
  uint64_t mDroppedScenes = 0;
  uint64_t mComparedScenes = 0;
};

}  // namespace platform
