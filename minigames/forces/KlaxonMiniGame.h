#pragma once

// Game type "game_klaxon" (type id 65): a magnet "magnet" hangs from a hand
// "hand", and a klaxon "klaxon" turns with them. A press on the magnet
// starts a drag about the hand's pivot; magnet, hand and klaxon all turn by
// the pointer's wrapped change of angle about that pivot (at most a quarter
// turn a move), but the magnet never swings into the zone of the game's
// "borderAngle" (radians, 0 when missing) either side of the top (pi). A
// turn into the zone is refused and that move of the pointer is lost; the
// magnet gets out again only back on the side it came from. A click on the
// klaxon honks it ("LOC_5_CLAXON", at most once in 700 ms, with its
// animation); a click while it stands upside down (within 0.3 rad of pi)
// wins ("LOC_5_PAPER_FLY_AWAY"), also before the game is active, which is
// then won on activation. "LOC_5_MAGNET" loops while turns keep coming and
// stops 100 ms after the last one.
//
// Saved on the game: "_fMagnetAngle", "_fHandAngle", "_fKlaxonAngle"
// ("%f"), written at every turn and read back only for a game won or
// skipped, which comes back turned as the win left it; a game still in play
// starts again from the scene's angles. An angle that is no finite number
// keeps the scene's.

#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class KlaxonMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameKlaxon;
  static constexpr float kPi = 3.1415927f;
  // How far from upside down a click still wins.
  static constexpr float kWinTolerance = 0.3f;
  static constexpr int32_t kHonkCooldownMs = 700;
  static constexpr int32_t kMagnetSoundMs = 100;

  KlaxonMiniGame(AnimationCore* owner, bool init);

  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  // A winning click made, taken by the next update.
  bool IsMoveUnderWay() const override { return mWon && GetStatus() == kMiniGameActive; }
  bool IsWon() override { return mWon; }

  float GetBorderAngle() const { return mBorderAngle; }
  bool IsDragging() const { return mDragging; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;

 private:
  bool InTopZone(float angle) const { return angle > kPi - mBorderAngle && angle < kPi + mBorderAngle; }
  // Whether the magnet may go from its angle to the new one; updates the
  // blocked flag as it decides.
  bool AllowTurn(float magnetAngle, float newAngle);
  void Turn(float newMagnetAngle, float delta);

  bool mWon = false;
  SceneObject* mMagnet = nullptr;
  SceneObject* mHand = nullptr;
  SceneObject* mKlaxon = nullptr;
  bool mDragging = false;
  float mLastX = 0.0f;  // screen coordinates
  float mLastY = 0.0f;
  float mBorderAngle = 0.0f;
  bool mBlocked = false;  // a turn into the top zone was refused
  int32_t mMagnetSoundMs = 0;
  int32_t mHonkCooldownMs = 0;
};

}  // namespace Orvo
