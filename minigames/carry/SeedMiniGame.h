#pragma once

// Game type "game_seed" (type id 82): ten seeds, each in the scene twice: a
// takeable copy "object_to_take0".."object_to_take9" where it lies, and a
// placed copy "object_to_put0".."object_to_put9" (hidden, under
// "objects_to_put") standing on its target. A click on a takeable copy
// (the first hit in index order) swaps it for the placed copy, which follows
// the pointer and snaps onto its target within 40 px; the next click leaves
// it there when it is within 40 px, else it lies at its start again. Won
// when all ten placed copies are shown; a win or skip flies the rest home
// one after another, 500 ms each, holding the won state that much longer.
//
// Saved: the copies' visibility, and "carried" ("1" or "0") on each placed
// copy, written as the game goes: "1" from the click that takes the seed
// until it is planted or lies at its start again. A placed copy is only
// ever shown on its target, which is where the scene file puts it, or in
// the hand. A save, which also runs when the player leaves, lays a seed in
// the hand at its start; a restore that still finds "carried" "1" (stored
// without the game's save: a game hidden before its location is stored,
// or an older file) does the same. A won or finished game comes back with
// every seed planted.

#include <array>
#include <cstdint>

#include "minigames/carry/CarryPieces.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SeedMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameSeed;
  static constexpr int32_t kCount = 10;
  // A carried seed snaps onto, and a dropped one stays on, its target
  // within this distance.
  static constexpr float kSnap = 40.0f;
  // Ticks of one flight home; the counter rests here when idle.
  static constexpr int32_t kFlightTicks = 50;
  // On a placed copy: "1" while its seed is in the hand.
  static constexpr const char* kCarriedProperty = "carried";

  SeedMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  // A seed in the hand.
  bool IsMoveUnderWay() const override { return mCarry.IsCarrying(); }

  // The seed following the pointer (0..9), -1 for none.
  int32_t GetCarried() const { return mCarry.Index(); }
  // Where the seed's placed copy stands in the scene file (game space).
  ScenePoint GetTarget(int32_t i) const { return mTargets[i]; }
  // A seed is flying home.
  bool IsFlying() const { return mFlight != kFlightTicks; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  // Swaps the takeable copy for the placed one at the takeable's spot, on
  // the next layer.
  void TakeOut(int32_t i);
  // The carried seed lies at its start again.
  void PutBack(int32_t i);
  // The carried seed stands on its target.
  void Plant(int32_t i);
  void Fly();

  std::array<SceneObject*, kCount> mTakeables{};
  std::array<SceneObject*, kCount> mPlaced{};
  std::array<ScenePoint, kCount> mTargets{};
  SceneObject* mLayered = nullptr;  // "objects_to_put"
  CarriedPiece mCarry;
  LayerCounter mLayers;
  bool mAutoPlace = false;
  SceneObject* mFlying = nullptr;
  ScenePoint mFlightStart;
  ScenePoint mFlightEnd;
  int32_t mFlight = kFlightTicks;
  bool mReady = false;
};

}  // namespace Orvo
