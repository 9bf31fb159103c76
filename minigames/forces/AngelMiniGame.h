#pragma once

// Game type "game_angel" (type id 80): a figure holding two cups like a
// pair of scales. An animated gust, the child "evil_blow", keeps leaning it
// one way (one push of 5 degrees each time its animation passes 80 % after
// having been below 10 %); every release of the mouse on "zona_klik" pushes
// it 5 degrees the other way ("LOC_27_ANGEL"). Pushes add up to a pending
// lean of at most 20 degrees either way, which the body "body" works off at
// 0.002 rad a tick between -20 and +20 degrees while the cups "cup_left"
// and "cup_right" turn back by as much, so they stay level. Won when the
// body leans to -20 degrees (within 0.006 rad).
//
// Nothing of the lean is saved: SaveState puts the figure back to its rest
// pose (body 0, the cups and "stuff" at their resting angles), and a loaded
// game starts there with no pending lean.

#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class AngelMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameAngel;
  // -20 degrees: the win angle and the bound of the lean.
  static constexpr float kLeanLimit = -0.34906587f;
  static constexpr float kTurnStep = 0.002f;
  // One push: 5 degrees.
  static constexpr float kPush = 0.08726647f;

  AngelMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  float GetPendingLean() const { return mPendingLean; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;

 private:
  void StepGust();
  void StepLean();

  float mLeanLimit = kLeanLimit;
  SceneObject* mClickZone = nullptr;
  SceneObject* mBody = nullptr;
  SceneObject* mCupLeft = nullptr;
  SceneObject* mCupRight = nullptr;
  float mPendingLean = 0.0f;  // radians still to turn; positive towards +20
  float mTurnStep = kTurnStep;
  bool mBlowArmed = false;  // the gust was seen below 10 % since the last push
};

}  // namespace Orvo
