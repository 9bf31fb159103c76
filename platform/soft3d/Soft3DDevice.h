#pragma once

// A 3D device in software, deterministic so that every pixel can be compared
// exactly. It draws pre-transformed vertices (the three formats of
// Soft3DTypes.h) as triangle lists, strips and fans and as line strips into
// a 16- or 32-bit display surface that stays plain memory, so the program can
// still draw into it in software between scenes. Two texture stages with the
// usual colour and alpha operations, wrap, mirror and clamp addressing,
// point and bilinear filtering, and alpha blending by factor pairs.
//
// Conventions: pixel centres lie at integer coordinates, triangles cover the
// pixels whose centres are inside by the top-left rule, and texel centres lie
// at +0.5, so a quad moved by -0.5 maps texels one to one.
//
// A still screen draws the same scene again and again. The device keeps the
// commands of the last scene; once a scene repeated the one before it and
// left the target's pixels as they were, the next scene's commands are held
// back while they repeat the kept ones, and dropped when the scene ends
// having repeated all of them: the same commands over the same picture
// give the same picture. When some commands differ (a glowing button, a
// small animation), the scene is still held to its end and then drawn only
// over the bands of rows those commands touch, now and in the last scene:
// outside them every pixel is drawn by the same commands over the same
// picture. Animations far apart (birds at the top, a glow at the bottom)
// keep bands of their own, so the rows between are not drawn. A band is
// drawn twice to learn whether the scene left it as it found it, which the
// next scene's holding relies on, unless the commands before the first
// changed one are known to cover the band's rows whatever they held (an
// opaque background): then the rows those commands leave are kept, and each
// scene puts them back and draws only the commands from the first changed
// one on, once. Held commands are drawn at once, whole, when
// anything else reads or writes the target, or before a texture's texels
// change.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/device3d/Device3D.h"
#include "platform/window/DisplaySurface.h"
#include "platform/soft3d/Soft3DRaster.h"
#include "platform/soft3d/Soft3DTexture.h"
#include "platform/soft3d/Soft3DTypes.h"

namespace platform {

class Soft3DDevice : public Device3D {
 public:
  Soft3DDevice(const Soft3DSettings& settings, Soft3DFaultsPtr faults, SurfacePtr target);
  ~Soft3DDevice() override;
  Soft3DDevice(const Soft3DDevice&) = delete;
  Soft3DDevice& operator=(const Soft3DDevice&) = delete;

  int32_t GetCaps(Soft3DCaps& out) override;
  int32_t EnumTextureFormats(std::vector<TexturePixelFormat>& out) override;

  int32_t SetRenderTarget(const SurfacePtr& target) override;
  const SurfacePtr& GetRenderTarget() const override { return mTarget; }
  int32_t SetViewport(const Viewport& viewport) override;
  const Viewport& GetViewport() const override { return mViewport; }
  // Fills the viewport of the render target; z and stencil are not kept.
  int32_t Clear(uint32_t argb, float z, uint32_t stencil) override;

  int32_t BeginScene() override;
  int32_t EndScene() override;
  bool IsInScene() const override { return mInScene; }

  int32_t SetRenderState(RenderState state, uint32_t value) override;
  uint32_t GetRenderState(RenderState state) const override { return mRenderStates[static_cast<size_t>(state)]; }
  int32_t SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override;
  uint32_t GetTextureStageState(uint32_t stage, StageState state) const override;
  int32_t SetTexture(uint32_t stage, const Soft3DTexturePtr& texture) override;
  const Soft3DTexture* GetTexture(uint32_t stage) const override {
    return stage < kStages ? mTextures[stage].get() : nullptr;
  }

  // Kept for the caller; pre-transformed vertices do not use them.
  int32_t SetTransform(TransformKind kind, const Matrix4& matrix) override;
  int32_t GetTransform(TransformKind kind, Matrix4& out) override;

  int32_t DrawPrimitive(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) override;

  void SetRecorder(Recorder recorder) override { mRecorder = std::move(recorder); }

  // Scenes not drawn because they repeated the last one, and scenes drawn
  // only over the rows that changed (tests, benchmarks).
  uint64_t GetSkippedScenes() const { return mSkippedScenes; }
  uint64_t GetPartialScenes() const { return mPartialScenes; }
  // Of those, the scenes drawn from the kept rows of their unchanged first
  // commands.
  uint64_t GetScenesFromKeptRows() const { return mScenesFromKeptRows; }

 protected:
  // The checks and the recording every DrawPrimitive starts with; 0 when
  // the primitive is to be drawn.
  int32_t BeginDraw(Primitive type, uint32_t fvf, const void* vertices, uint32_t count);
  const Soft3DTexturePtr& TextureAt(uint32_t stage) const { return mTextures[stage]; }
  Soft3DFaults& Faults() const { return *mFaults; }

 private:
  Soft3DSettings mSettings;
  Soft3DFaultsPtr mFaults;
  SurfacePtr mTarget;
  Viewport mViewport;
  bool mInScene = false;
  std::array<uint32_t, static_cast<size_t>(RenderState::kCount)> mRenderStates{};
  std::array<std::array<uint32_t, static_cast<size_t>(StageState::kCount)>, kStages> mStageStates{};
  std::array<Soft3DTexturePtr, kStages> mTextures;
  std::array<Matrix4, 3> mTransforms{};
  Recorder mRecorder;
  std::vector<RasterVertex> mDecoded;

  // ---- scenes drawn again unchanged ----
  using RenderStates = std::array<uint32_t, static_cast<size_t>(RenderState::kCount)>;
  using StageStates = std::array<std::array<uint32_t, static_cast<size_t>(StageState::kCount)>, kStages>;
  // One Clear or DrawPrimitive with everything it depends on.
  struct Command {
    bool mClear = false;
    uint32_t mArgb = 0;
    Primitive mType = Primitive::kTriangleList;
    uint32_t mFvf = 0;
    uint32_t mCount = 0;
    size_t mBytesAt = 0;  // the vertices, in the scene's byte store
    size_t mBytes = 0;
    RenderStates mRenderStates{};
    StageStates mStageStates{};
    std::array<Soft3DTexturePtr, kStages> mTextures;
    std::array<uint64_t, kStages> mTextureVersions{};
    Viewport mViewport;
  };
  struct Scene {
    std::vector<Command> mCommands;
    std::vector<uint8_t> mBytes;
    void Clear() {
      mCommands.clear();
      mBytes.clear();
    }
  };
  // Reads and writes of the target by anyone else draw what is held first.
  class HeldSync : public SurfaceSync {
   public:
    explicit HeldSync(Soft3DDevice* device) : mDevice(device) {}
    void Fetch(DisplaySurface&) override { mDevice->DrawHeld(); }
    void Written(DisplaySurface&) override {}

   private:
    Soft3DDevice* mDevice;
  };

  int32_t ClearNow(uint32_t argb);
  int32_t DrawNow(Primitive type, uint32_t fvf, const void* vertices, uint32_t count);
  // Keeps the command in the current scene; true when it is held back.
  bool Keep(bool clear, uint32_t argb, Primitive type, uint32_t fvf, const void* vertices, uint32_t count);
  bool SameCommand(const Command& a, const Scene& sa, const Command& b, const Scene& sb) const;
  bool SameScene(const Scene& a, const Scene& b) const;
  // Draws the held commands and stops holding.
  void DrawHeld();
  // Adds the rows the command can touch to the bands of changed rows.
  void AddChangedRows(const Command& c, const Scene& scene, size_t index);
  bool ChangedRowsAreFew() const;
  // Draws the held scene over the changed rows only; false (nothing drawn)
  // when the bands are too tall to be worth it.
  bool DrawHeldOverChangedRows();
  // The scene's commands [from, count) again, clipped to rows [top, bottom).
  void DrawRows(const Scene& scene, size_t from, size_t count, int32_t top, int32_t bottom);
  // Rows [top, bottom) of the target, to or from `rows`, whose first row is
  // the target's row rowsTop.
  bool CopyRows(std::vector<uint8_t>& rows, int32_t rowsTop, int32_t top, int32_t bottom);
  bool PutRows(const std::vector<uint8_t>& rows, int32_t rowsTop, int32_t top, int32_t bottom);
  struct RowBand;
  // Draws the held scene over the band's rows from the kept rows of its
  // first commands, learning them when they are not known; false (nothing
  // changed) when those commands do not cover the rows.
  bool DrawFromKeptRows(const Scene& scene, size_t held, const RowBand& band);
  // How many first commands rows [top, bottom) are all kept for; 0: none.
  size_t KeptCommandsOver(int32_t top, int32_t bottom) const;
  void ForgetKeptRows();
  // Whether the scene's first `count` commands leave rows [top, bottom) the
  // same whatever the rows held: drawn over black and over white, and every
  // blend rises with the colour under it, so equal pictures from the two
  // ends mean equal pictures from anything between. When they do, the rows
  // are kept in mKeptRows and hold them; else the rows are put back.
  bool FirstCommandsCoverRows(const Scene& scene, size_t count, int32_t top, int32_t bottom);
  // Draws the scene's commands over rows [top, bottom) once more and
  // compares: true when they left those rows as they were. Otherwise the
  // rows are put back as the first drawing left them.
  // drawFirst: the rows are drawn once before (else they hold the scene's
  // picture already).
  bool LeavesRowsAsTheyAre(const Scene& scene, int32_t top, int32_t bottom, size_t count, bool drawFirst);
  // After a scene drawn whole that differed from the last in a few rows:
  // whether it leaves its own picture as it is, so that the next scenes can
  // be held and drawn over their changed rows only.
  void LearnWhetherSceneIsSteady(const Scene& scene, const Scene& last);
  void StopHolding();
  static void OnTextureWrite(void* device);
  uint64_t HashTarget() const;
  void NoteForeignWrites();

  Scene mScenes[2];
  size_t mCurrent = 0;  // mScenes[mCurrent] is this scene, the other the last
  bool mLastLeftTargetAsItWas = false;
  bool mLastHashKnown = false;
  uint64_t mLastHash = 0;
  const DisplaySurface* mLastTarget = nullptr;
  uint64_t mVersionAtLastEnd = 0;
  uint64_t mVersionAtBegin = 0;
  // The target's version after this device's own last write in the scene,
  // and whether anyone else wrote into it during the scene.
  uint64_t mVersionAfterOwn = 0;
  bool mForeignWrite = false;
  bool mHolding = false;
  size_t mHeld = 0;
  // Some held commands differ from the last scene's: the rows they touch,
  // as bands [top, bottom) in order, apart from each other, each with the
  // first changed command that touches it.
  struct RowBand {
    int32_t mTop = 0;
    int32_t mBottom = 0;
    size_t mFirst = 0;
  };
  // Each band drawn costs a pass over the commands: beyond this many the
  // closest two become one, and bands closer than kBandGap rows join.
  static constexpr size_t kMaxBands = 4;
  static constexpr int32_t kBandGap = 8;
  bool mChanged = false;
  std::vector<RowBand> mChangedBands;
  std::vector<uint8_t> mRowsCopy;
  // The target's rows as their first mKeptRowCommands[row] commands leave
  // them, whatever they held before (0: not known): known while every
  // scene since has repeated those commands in that row and been drawn
  // over its changed rows or skipped. A band's rows take the count of the
  // first command that changed there, so a glow drawn late in the scene
  // keeps all the commands before it, whatever changes elsewhere.
  bool mKeptKnown = false;
  std::vector<uint8_t> mKeptRows;
  std::vector<uint32_t> mKeptRowCommands;
  // Partial scenes to wait before asking again after first commands that
  // did not cover their rows.
  static constexpr int32_t kKeptBackoffScenes = 100;
  int32_t mKeptBackoff = 0;
  // Scenes to wait before asking again after a scene that did not leave its
  // picture as it was (blending onto itself).
  static constexpr int32_t kSteadyBackoffScenes = 100;
  int32_t mSteadyBackoff = 0;
  bool mDrawingHeld = false;
  uint64_t mSkippedScenes = 0;
  uint64_t mPartialScenes = 0;
  uint64_t mScenesFromKeptRows = 0;
  HeldSync mHeldSync{this};
};

}  // namespace platform
