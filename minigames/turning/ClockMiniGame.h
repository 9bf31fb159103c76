#pragma once

// Game type "game_clock" (type id 62): a clock face with three hands "str1",
// "str2", "str3" on pivots. Hands 2 and 3 are dragged round their pivots
// (the crack loop "LOC_8_SPINING_HANDS_CRACK", stopped 100 ms after the
// last drag step); hand 1 cannot be taken and turns with them through the
// gears, by -1 times the turn of hand 2 and 2/3 of the turn of hand 3. A
// released hand snaps to the nearest quarter turn. A hand is in place
// within 0.1 rad of the target 0 (modulo a whole turn), and its glow
// "_glow1".."_glow3" shows then; won with all three in place and none held.
// After the win the solving animation turns hand 2 home (hand 1 with it),
// then hands 3 and 1, 0.05 rad a tick, each phase ending when its hands
// stand within 0.1 rad of a whole turn; it always ends with every hand at
// 0 and every glow faded in.
//
// Saved: "angle" ("%f") on each hand, written by SaveState, after every
// release and at the end of the solving animation (so a location left
// without a progress save keeps the hands); hand 1's "angle" being present
// restores all three, and an "angle" that is no finite number keeps the
// scene's angle for that hand. A drag in progress at a save is dropped. A
// clock won or skipped comes back solved whatever its hands last saved.

#include <array>
#include <cstdint>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class ClockMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameClock;
  static constexpr int32_t kHandCount = 3;
  static constexpr float kSolveStep = 0.05f;
  static constexpr int32_t kCrackMs = 100;

  ClockMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;

  // In place: fmod(|angle - target| + 0.1, 2 pi) is at most 0.2.
  bool IsInPlace(float angle) const;
  // Hand 1, 2 or 3; null when the scene has none.
  SceneObject* Hand(int32_t number) const;
  const SceneObject* GetHeld() const { return mHeld; }
  bool IsSolving() const { return mSolving; }
  // The solving animation has brought every hand home.
  bool IsSolved() const { return mSolvePhase == kSolveDone; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  enum SolvePhase : int32_t { kSolveHand2 = 0, kSolveHands3And1 = 1, kSolveDone = 2 };

  float AngleOf(int32_t hand) const;
  void SetAngle(int32_t hand, double angle);
  void Drag(const ScenePoint& pointer);
  void Release();
  void StepCrack();
  void StepSolving();
  void WriteAngles();
  // Every hand at 0 and every glow shown, as the solving animation ends.
  void ShowSolved();
  void ShowGlow(int32_t hand, bool visible);
  void FadeInGlow(int32_t hand);

  std::array<SceneObject*, kHandCount> mHands{};
  std::array<float, kHandCount> mPressAngles{};
  SceneObject* mHeld = nullptr;
  std::array<SceneObject*, kHandCount> mGlows{};
  float mGearHand2 = -1.0f;
  float mGearHand3 = 2.0f / 3.0f;
  float mTarget = 0.0f;
  ScenePoint mGrab;
  bool mSolving = false;
  int32_t mSolvePhase = kSolveHand2;
  int32_t mCrackTime = 0;
};

}  // namespace Orvo
