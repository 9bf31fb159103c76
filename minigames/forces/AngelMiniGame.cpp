// The angel balance: gusts and clicks push a pending lean that the figure
// works off a little every tick.

#include "minigames/forces/AngelMiniGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "minigames/common/GameSounds.h"
#include "minigames/common/Placement.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The gust arms below this part of its animation and pushes from the next.
constexpr float kGustArmed = 0.1f;
constexpr float kGustPush = 0.8f;
// The rest pose written before a save.
constexpr float kRestCupLeft = 6.279575f;
constexpr float kRestCupRight = 0.016755f;
constexpr float kRestStuff = 6.281454f;

}  // namespace

AngelMiniGame::AngelMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("AngelMiniGame");
}

void AngelMiniGame::InitGame() {
  mClickZone = FindObject("zona_klik");
  mBody = FindObject("body");
  mCupLeft = FindObject("cup_left");
  mCupRight = FindObject("cup_right");
}

void AngelMiniGame::RestoreGame() {
  mPendingLean = 0.0f;
  mBlowArmed = false;
}

void AngelMiniGame::StepGame(float /*dt*/) {
  if (GetStatus() != kMiniGameActive) return;
  StepGust();
  StepLean();
}

void AngelMiniGame::StepGust() {
  SceneObject* gust = FindObject("evil_blow");
  if (gust == nullptr) return;
  if (gust->mPlayer.GetProgress() < kGustArmed) mBlowArmed = true;
  if (gust->mPlayer.GetProgress() >= kGustPush && mBlowArmed) {
    mBlowArmed = false;
    mPendingLean = std::min(mPendingLean + kPush, -mLeanLimit);
  }
}

void AngelMiniGame::StepLean() {
  if (std::fabs(mPendingLean) <= mTurnStep) return;
  const float step = mPendingLean >= 0.0f ? mTurnStep : -mTurnStep;
  if (mBody != nullptr) {
    const float body = GetCombinedAngle(*mBody);
    const float next = body + step;
    // The combined angle lives in [0, 2 pi): a lean below 0 reads near 2 pi.
    const bool inRange =
        (next < -mLeanLimit && body > mLeanLimit) || (next - kTwoPi < -mLeanLimit && body - kTwoPi > mLeanLimit);
    if (inRange) {
      SetCombinedAngle(*mBody, next);
      for (SceneObject* cup : {mCupLeft, mCupRight})
        if (cup != nullptr) SetCombinedAngle(*cup, GetCombinedAngle(*cup) - step);
    }
  }
  // Used up also where the body stood at its limit and did not turn.
  mPendingLean -= step;
}

bool AngelMiniGame::MouseUp(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive || mClickZone == nullptr) return false;
  if (!mClickZone->GetWorldQuad().Contains(FloatPoint{static_cast<float>(x), static_cast<float>(y)})) return false;
  PlayGameSound("LOC_27_ANGEL");
  mPendingLean = std::max(mPendingLean - kPush, mLeanLimit);
  return false;
}

bool AngelMiniGame::IsWon() {
  if (mBody == nullptr) return false;
  const float d = GetCombinedAngle(*mBody) - mLeanLimit;
  const float tolerance = 3.0f * mTurnStep;
  return std::fabs(d) <= tolerance || std::fabs(d - kTwoPi) <= tolerance;
}

void AngelMiniGame::SaveState() {
  mPendingLean = 0.0f;
  if (mBody != nullptr) SetCombinedAngle(*mBody, 0.0f);
  if (mCupLeft != nullptr) SetCombinedAngle(*mCupLeft, kRestCupLeft);
  if (mCupRight != nullptr) SetCombinedAngle(*mCupRight, kRestCupRight);
  if (SceneObject* stuff = FindObject("stuff")) SetCombinedAngle(*stuff, kRestStuff);
}

}  // namespace Orvo
