// The geared clock: hands 2 and 3 dragged round their pivots turn hand 1
// through the gears, releases snap to quarter turns, and the solving
// animation after the win brings every hand home.

#include "minigames/turning/ClockMiniGame.h"

#include <cmath>
#include <string>

#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "minigames/turning/PointerSweep.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

// A whole turn as the clock counts it: 2 pi of a float, as a double.
constexpr double kClockTwoPi = 6.2831854820251465;
// Quarter turns from the float pi / 2, as a double.
constexpr double kClockQuarter = 1.5707963267948966;
constexpr float kClockInPlaceSlack = 0.1f;
constexpr float kClockInPlaceWidth = 0.2f;
// The solving animation's hands arrive within this of a whole turn.
constexpr double kClockArrival = 0.1;
constexpr const char* kCrackSound = "LOC_8_SPINING_HANDS_CRACK";

// Within kClockArrival of a whole turn, whichever way the angle was counted.
bool HandAtWholeTurn(double angle) {
  double a = std::fmod(angle, kClockTwoPi);
  if (a < 0.0) a += kClockTwoPi;
  return a <= kClockArrival || a >= kClockTwoPi - kClockArrival;
}

bool HandContains(const SceneObject* object, int32_t x, int32_t y) {
  return object != nullptr &&
         object->GetWorldQuad().Contains(FloatPoint{static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

ClockMiniGame::ClockMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) { DebugLog("hello clock"); }

void ClockMiniGame::InitGame() {
  for (int32_t i = 0; i < kHandCount; ++i) {
    mHands[i] = FindObject("str" + std::to_string(i + 1));
    mGlows[i] = FindObject("_glow" + std::to_string(i + 1));
  }
}

SceneObject* ClockMiniGame::Hand(int32_t number) const {
  return number >= 1 && number <= kHandCount ? mHands[number - 1] : nullptr;
}

float ClockMiniGame::AngleOf(int32_t hand) const {
  return mHands[hand] != nullptr ? GetCombinedAngle(*mHands[hand]) : 0.0f;
}

void ClockMiniGame::SetAngle(int32_t hand, double angle) {
  if (mHands[hand] != nullptr) SetCombinedAngle(*mHands[hand], static_cast<float>(angle));
}

// ---- Saved state ----

void ClockMiniGame::RestoreGame() {
  mHeld = nullptr;
  mSolving = false;
  mSolvePhase = kSolveHand2;
  // A clock won or skipped before the visit shows where the solving
  // animation ends, however far it had come when the player left.
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) ShowSolved();
}

void ClockMiniGame::ShowSolved() {
  for (int32_t i = 0; i < kHandCount; ++i) {
    SetAngle(i, 0.0);
    ShowGlow(i, true);
  }
  mSolvePhase = kSolveDone;
  WriteAngles();
}

void ClockMiniGame::LoadState() {
  // The angles a save caught in the middle of the solving animation are
  // not the solved clock.
  if (GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished) return;
  if (mHands[0] == nullptr || GetProperty(*mHands[0], "angle").empty()) return;
  for (int32_t i = 0; i < kHandCount; ++i) {
    float angle = 0.0f;
    if (mHands[i] != nullptr && ReadSavedFloat(*mHands[i], "angle", &angle)) SetAngle(i, angle);
  }
}

void ClockMiniGame::SaveState() {
  mHeld = nullptr;
  WriteAngles();
}

void ClockMiniGame::WriteAngles() {
  for (SceneObject* hand : mHands)
    if (hand != nullptr) hand->SetFloatProperty("angle", GetCombinedAngle(*hand));
}

// ---- Press, drag, release ----

bool ClockMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (GetStatus() == kMiniGameActive) {
    if (HandContains(mHands[1], x, y)) mHeld = mHands[1];
    if (HandContains(mHands[2], x, y)) mHeld = mHands[2];
    if (mHeld != nullptr) {
      mGrab = ScenePoint(static_cast<float>(x), static_cast<float>(y));
      SetHighlight(mHeld, false);
    }
  }
  for (int32_t i = 0; i < kHandCount; ++i) mPressAngles[i] = AngleOf(i);
  return false;
}

void ClockMiniGame::MouseMove(int32_t x, int32_t y) {
  if (GetStatus() != kMiniGameActive) return;
  if (mHeld != nullptr) {
    Drag(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
    return;
  }
  for (int32_t i = 1; i < kHandCount; ++i) SetHighlight(mHands[i], HandContains(mHands[i], x, y));
}

void ClockMiniGame::Drag(const ScenePoint& pointer) {
  float turn = 0.0f;
  const bool defined = SweptAngle(mHeld->GetWorldOrigin(), mGrab, pointer, &turn);
  mGrab = pointer;
  // On the pivot the angle is undefined: the step turns nothing.
  if (!defined) return;
  const float gear = mHeld == mHands[1] ? mGearHand2 : mGearHand3;
  SetAngle(0, static_cast<double>(AngleOf(0)) + gear * turn);
  SetCombinedAngle(*mHeld, static_cast<float>(std::fmod(GetCombinedAngle(*mHeld) + turn + kClockTwoPi, kClockTwoPi)));
  if (mCrackTime == 0) StartLoopingSound(kCrackSound, 0.0f);
  mCrackTime = kCrackMs;
}

bool ClockMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  Release();
  return false;
}

void ClockMiniGame::Release() {
  if (mHeld != nullptr) {
    const double b = GetCombinedAngle(*mHeld);
    double snapped = 0.0;
    for (int32_t q = 1; q <= 4; ++q)
      if (std::fabs(q * kClockQuarter - b) < std::fabs(snapped - b)) snapped = q * kClockQuarter;
    const float gear = mHeld == mHands[1] ? mGearHand2 : mGearHand3;
    SetAngle(0, AngleOf(0) + gear * (snapped - b));
    SetCombinedAngle(*mHeld, static_cast<float>(snapped));
    mHeld = nullptr;
    if (GetStatus() == kMiniGameActive) WriteAngles();
  }
  if (GetStatus() != kMiniGameActive)
    for (int32_t i = 0; i < kHandCount; ++i) SetAngle(i, mPressAngles[i]);
}

// ---- Win test and glows ----

bool ClockMiniGame::IsInPlace(float angle) const {
  return std::fmod(std::fabs(angle - mTarget) + kClockInPlaceSlack, kClockTwoPi) <= kClockInPlaceWidth;
}

bool ClockMiniGame::IsWon() {
  bool won = true;
  for (int32_t i = 0; i < kHandCount; ++i) {
    const bool held = i == 0 ? mHeld != nullptr : mHeld == mHands[i];
    const bool inPlace = mHands[i] != nullptr && !held && IsInPlace(AngleOf(i));
    ShowGlow(i, inPlace);
    won = won && inPlace;
  }
  return won;
}

void ClockMiniGame::ShowGlow(int32_t hand, bool visible) {
  if (mGlows[hand] != nullptr && mGlows[hand]->mBaseTransform.mVisible != visible) mGlows[hand]->SetVisible(visible);
}

void ClockMiniGame::FadeInGlow(int32_t hand) {
  ShowGlow(hand, true);
  FadeInPiece(mGlows[hand]);
}

void ClockMiniGame::OnWin() {
  mSolving = true;
  mSolvePhase = kSolveHand2;
}

// ---- Update: the crack sound and the solving animation ----

void ClockMiniGame::StepGame(float /*dt*/) {
  StepCrack();
  if (mSolving) StepSolving();
}

void ClockMiniGame::StepCrack() {
  if (mCrackTime <= 0) return;
  mCrackTime -= 10;
  if (mCrackTime <= 0) {
    StopLoopingSound(kCrackSound);
    mCrackTime = 0;
  }
}

// One step a tick: hand 2 home first (hand 1 turning with it), then hands
// 3 and 1. A hand has arrived within 0.1 rad of a whole turn, however many
// turns its angle counts; one that arrives first waits for the other, so
// the animation ends whatever the angles it starts from.
void ClockMiniGame::StepSolving() {
  if (mSolvePhase == kSolveHand2) {
    const double hand2 = AngleOf(1);
    if (HandAtWholeTurn(hand2)) {
      // The last bit of the turn, and hand 1 with it through the gear.
      const double rest = std::remainder(hand2, kClockTwoPi);
      SetAngle(0, AngleOf(0) + mGearHand2 * -rest);
      SetAngle(1, 0.0);
      FadeInGlow(1);
      mSolvePhase = kSolveHands3And1;
      return;
    }
    ShowGlow(1, false);
    SetAngle(1, hand2 + kSolveStep);
    SetAngle(0, AngleOf(0) + mGearHand2 * kSolveStep);
    return;
  }
  if (mSolvePhase != kSolveHands3And1) return;
  const bool hand3Home = HandAtWholeTurn(AngleOf(2));
  const bool hand1Home = HandAtWholeTurn(AngleOf(0));
  if (hand3Home && hand1Home) {
    SetAngle(0, 0.0);
    SetAngle(2, 0.0);
    FadeInGlow(0);
    FadeInGlow(2);
    mSolvePhase = kSolveDone;
    WriteAngles();
    return;
  }
  ShowGlow(0, false);
  ShowGlow(2, false);
  if (!hand3Home) {
    SetAngle(2, AngleOf(2) + kSolveStep);
    SetAngle(0, AngleOf(0) + mGearHand3 * kSolveStep);
  } else {
    SetAngle(0, AngleOf(0) + kSolveStep);
  }
}

}  // namespace Orvo
