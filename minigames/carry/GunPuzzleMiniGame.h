#pragma once

// Game type "game_gun_puzzle" (type id 74): nine pieces "p0".."p8" of an old
// pistol lie on the table beside their nine outlines "ap0".."ap8". A click
// takes the lowest-numbered shown piece whose pixels lie under the pointer
// (whatever the drawing order) and raises it over the others; it follows
// the pointer, keeping where it was taken, until the next click: within 50
// of its own outline it fades out and the outline fades in ("LOC_18_TRUE"),
// anywhere else it glides home over 50 ticks ("LOC_18_FALSE"), and from
// the drop on clicks and pointer moves wait until it is home. Won when all
// nine outlines show.
//
// Saved: only the pieces' and outlines' visibility, kept by the scene. A
// save puts every piece home. A piece that comes back hidden with its
// outline hidden is shown again at home, and one shown with its outline
// shown is hidden, so every visit restores a board that can be finished.

#include <array>
#include <cstdint>

#include "minigames/carry/CarryPieces.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class GunPuzzleMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameGunPuzzle;
  static constexpr int32_t kPieces = 9;
  static constexpr float kSnapDistance = 50.0f;
  static constexpr int32_t kSlideTicks = 50;

  GunPuzzleMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool IsWon() override;

  // The piece being carried (0..8), -1 for none.
  int32_t GetHeld() const { return mCarry.Index(); }
  // A piece glides home.
  bool IsBusy() const { return mBusy; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  // Shown, not yet replaced by its outline (which shows from the drop on,
  // while the piece still fades out), and hit on an opaque pixel.
  bool CanTake(int32_t i, int32_t x, int32_t y) const;
  void Drop();

  std::array<SceneObject*, kPieces> mPieces{};
  std::array<SceneObject*, kPieces> mOutlines{};
  std::array<ScenePoint, kPieces> mHome{};
  std::array<ScenePoint, kPieces> mSlideStart{};
  std::array<ScenePoint, kPieces> mSlideTarget{};
  std::array<int32_t, kPieces> mSlideStep{};
  SceneObject* mLayered = nullptr;  // "puzzle_parts"
  CarriedPiece mCarry;
  LayerCounter mLayers;
  bool mBusy = false;
  bool mReady = false;
};

}  // namespace Orvo
