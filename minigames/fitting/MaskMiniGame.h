#pragma once

// Game type "game_mask" (type id 93): a plain "body" painted through
// stencils. The stencils "stencil_<i>" ("stencils" "_count") lie in trays;
// a stencil in its tray turns a quarter turn by "rotate" (shown over it
// under the pointer, sounding "LOC3_1_USE_STENCIL"), is carried by a click
// and laid by the next onto the first of its places "pos_<i>_<j>"
// ("stencil_<i>_pos" "_count", read only when "stencils_pos" "_count" equals
// the stencil count) whose drop zone holds its origin and whose "_angle"
// ("PI": two quarter turns, else none) fits its turns; elsewhere it goes
// home. The brush "brushOnTable" is taken as "brush_0" and dipped in jar j
// ("jar_<j>", at most four) to become "brush_<j + 1>", one colour each. A
// click with a loaded brush paints the brush's footprint ("brush_template":
// its world size, its texture's alpha) into the canvas, only through the
// open pixels (overlay "stencil_a_<i>" alpha below 128) of every placed
// stencil under it and where the body is not transparent; a stroke goes on
// with the pointer every 20 px, scratching "LOC3_1_DRAW_MASK" until 300 ms
// after its last paint. After every stroke the canvas is compared pixel by
// pixel with "mask_test": 95 % of a fixed 80860 pixels (in single precision,
// so 76817 matching pixels win) wins, the stencils going home and the brush
// back on the table. Stencils 2 and 3 laid on other than their first places
// block painting through either unless both are.
//
// The canvas is an image of the body texture's size, every pixel
// transparent white at the start, drawn over the body in the multiply mode.
// Nothing is saved: every visit to an unwon game starts with a clean body.
// A skip, and a visit to a won or finished game, show the solved board: the
// stencils home, the brush on the table and the canvas painted as
// "mask_test".
//
// Outside data never overruns: a brush footprint of more than 10000 body
// pixels paints only the cells that fit (logged), the coverage compares as
// many pixels as both the canvas and "mask_test" hold, and "_count" values
// beyond the objects present use those present. A scene without the body,
// the brush template, "mask_test" (or their pictures), the brush on the
// table, brush 0 or "rotate", or with a stencil missing its overlay or the
// other way round, leaves the game inert (logged at OnInit); the skip still
// wins it. A stencil 2 or 3 laid on its first place lies there unblocked,
// wherever it came from.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class MemoryImage;
class LoopingSoundTimer;

struct MaskStencilPlace {
  int32_t requiredTurns = 0;  // 2 when "_angle" is exactly "PI"
  int32_t setAngle = 0;       // degrees; 0 keeps the stencil's angle
  SceneObject* place = nullptr;
};

struct MaskStencil {
  bool blocked = false;
  bool atHome = true;
  int32_t homeAngle = 0;  // whole radians
  int32_t layer = 0;      // 0 while not placed, else the drop that placed it
  ScenePoint grabOffset;
  int32_t turns = 0;  // quarter turns 0..3
  SceneObject* stencil = nullptr;
  SceneObject* overlay = nullptr;
  ScenePoint homePosition;
  std::vector<MaskStencilPlace> places;
};

class MaskMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameMask;
  static constexpr int32_t kPaintCells = 10000;
  static constexpr int32_t kMaxJars = 4;
  static constexpr float kStrokeStep = 20.0f;
  static constexpr int32_t kScratchTicks = 30;  // 300 ms
  // 1 / 80860: the share of one pixel in the fixed pixel total.
  static constexpr float kPixelShare = 1.2367054e-5f;
  static constexpr float kWinShare = 0.95f;
  static constexpr uint32_t kCleanPixel = 0x00FFFFFFu;
  // Brush 0 is clean; brushes 1..4 carry one opaque colour each.
  static constexpr std::array<uint32_t, 5> kBrushColors = {0u, 0xFFC92023u, 0xFF50A03Fu, 0xFF4660B7u, 0xFFF5CE5Du};

  MaskMiniGame(AnimationCore* owner, bool init);
  ~MaskMiniGame() override;

  void DrawTree(Graphics& g) override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override { return mWon; }

  // Paints the brush footprint centred on the screen point; true when it
  // touched a placed stencil.
  bool Paint(int32_t x, int32_t y);
  // Compares the canvas with "mask_test" and wins at 95 %.
  void CheckCoverage();
  // Every canvas pixel transparent white.
  void ClearCanvas();
  // The canvas takes "mask_test"'s pixels, as many as both hold.
  void PaintReference();

  // The number of canvas pixels equal to "mask_test"'s at the same index.
  int32_t CountMatchingPixels();
  const MemoryImage* GetCanvas() const { return mCanvas.get(); }
  const std::vector<MaskStencil>& GetStencils() const { return mStencils; }
  int32_t GetHeldBrush() const { return mHeldBrush; }
  int32_t GetSelectedStencil() const { return mSelectedStencil; }
  int32_t GetLayerCount() const { return mLayerCount; }
  bool IsCarrying() const { return mCarrying; }
  bool IsStroke() const { return mStroke; }
  bool IsReady() const { return mReady; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  // False when a stencil lacks its overlay or the other way round, or when
  // none of the declared stencils is present.
  bool BindStencils();
  void BindBrushesAndJars();
  void PressWithBrush(int32_t x, int32_t y);
  void DropStencil();
  void PressEmptyHanded(int32_t x, int32_t y);
  void SelectStencilAt(int32_t x, int32_t y);
  void ReturnBrush();
  // Every stencil home, the brush on the table, nothing in the hand.
  void PutAway();
  void SetStencilAngle(MaskStencil& s, float angle);
  // The stencil laid by drop k, -1 when none lies from that drop.
  int32_t StencilOfLayer(int32_t layer) const;
  void UseScratchSound();

  std::vector<MaskStencil> mStencils;
  SceneObject* mRotate = nullptr;
  SceneObject* mBody = nullptr;
  SceneObject* mBrushTemplate = nullptr;
  std::vector<SceneObject*> mJars;
  std::vector<int32_t> mPaintCells;  // kPaintCells, cleared by every paint
  SceneObject* mBrushOnTable = nullptr;
  SceneObject* mMaskTest = nullptr;
  std::vector<SceneObject*> mBrushes;
  int32_t mHeldBrush = -1;
  int32_t mSelectedStencil = -1;
  int32_t mLayerCount = 0;
  bool mCarrying = false;
  bool mStroke = false;
  bool mWon = false;
  ScenePoint mLastPaintPoint;
  std::unique_ptr<LoopingSoundTimer> mScratch;
  std::unique_ptr<MemoryImage> mCanvas;
  bool mReady = false;
};

}  // namespace Orvo
