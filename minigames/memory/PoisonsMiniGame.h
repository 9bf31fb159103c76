#pragma once

// Game type "game_poisons" (type id 69): a pairs memory of sixteen flasks
// "poison0" .. "poison15" under sixteen covers, copies of the child "cover"
// made at start with the ids "poisonCover0" .. "poisonCover15" and put over
// their flasks. Flasks 2k and 2k + 1 are a pair. The player opens two covers
// (each fades out); a pair makes both flasks fade out, anything else fades
// both covers back in. Nothing is clicked or highlighted while a flask or a
// cover fades, so a try is judged only once its effects have ended. Won when
// every flask is gone.
//
// Saved: "_bMyShow" on each flask, "0" once its pair was found. A pair counts
// as found only when both its flasks say "0"; then both flasks and covers
// restore hidden, and every other pair restores in play, flasks and covers
// shown, so a half-found pair or a flask saved in the middle of its fade
// never leaves a flask that can be neither uncovered nor removed.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class PoisonsMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGamePoisons;
  static constexpr int32_t kFlaskCount = 16;

  PoisonsMiniGame(AnimationCore* owner, bool init);

  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  // A flask open and waiting for its partner, or one opened and not judged.
  bool IsMoveUnderWay() const override { return mFirst >= 0 || mClicked >= 0; }

  // The cover opened first in the present try, -1 when none.
  int32_t GetFirstOpen() const { return mFirst; }
  bool IsBusy() const { return mBusy; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  bool AnyEffectRunning() const;

  std::array<SceneObject*, kFlaskCount> mPoisons{};
  std::array<SceneObject*, kFlaskCount> mCovers{};
  bool mReady = false;  // every flask and cover is there
  int32_t mFirst = -1;
  int32_t mClicked = -1;  // opened last and not judged yet
  bool mBusy = false;
};

}  // namespace Orvo
