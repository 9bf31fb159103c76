// The hint bar's charge, ready pulse, spending and saved state.
#include "gameplay/hints/HintBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/model/SceneObject.h"
#include "scene/util/ByteBuffer.h"
#include "sceneobjects/controls/SceneProgress.h"

namespace Orvo {

// Runs the hint bar as a small state machine driven by Tick. Charge counts up to the recharge
// time, MakeReady shows the picture and button, and after Spend the same counter times the
// emptying before Reset starts a new charge. Bind must come first, because it finds the scene
// objects and sets the recharge time that Tick and Restore measure against. Objects that were not
// found stay null and are skipped, so the state runs on without them.
void HintBar::Show(SceneObject* object, bool shown) {
  if (object != nullptr) object->SetVisible(shown);
}

void HintBar::SetBarValue(float value) {
  if (mBar != nullptr) mBar->SetValue(value);
}

void HintBar::Bind(SceneObject* interfaceRoot, int32_t rechargeMs) {
  if (interfaceRoot != nullptr) {
    mBar = dynamic_cast<SceneProgress*>(interfaceRoot->FindObject("barHint"));
    mButton = interfaceRoot->FindObject("btnHint");
    mLights[0] = interfaceRoot->FindObject("emtHintLight0");
    mLights[1] = interfaceRoot->FindObject("emtHintLight1");
    mReadyPicture = interfaceRoot->FindObject("hint_ready");
  }
  Show(mLights[0], false);
  Show(mLights[1], false);
  mRechargeTime = rechargeMs;
  Show(mReadyPicture, false);
  Show(mButton, false);
}

void HintBar::Reset() {
  mState = kCharging;
  mCharge = 0;
  SetBarValue(0.0f);
  Show(mReadyPicture, false);
  Show(mButton, false);
}

// The charge is not touched here: MakeReady left it at 0, and Tick counts the emptying up from
// there. Picture and button stay until Reset.
void HintBar::Spend() {
  mState = kSpent;
  Show(mLights[0], false);
  Show(mLights[1], false);
}

void HintBar::MakeReady(bool silent) {
  mCharge = 0;
  SetBarValue(1.0f);
  Show(mReadyPicture, true);
  Show(mButton, true);
  if (silent) {
    mState = kReady;
    return;
  }
  mState = kJustReady;
  Show(mLights[0], true);
  Show(mLights[1], true);
  mPulseClock = 0;
  Pulse();
}

void HintBar::Pulse() {
  if (mReadyPicture == nullptr) return;
  // One turn takes 1500 ms with width and height a quarter turn apart: clock 0 gives 1.0 by 1.1,
  // clock 375 gives 1.1 by 1.0.
  const double angle = 2.0 * std::numbers::pi * (mPulseClock % 1500) / 1500.0;
  mReadyPicture->mBaseTransform.mScale = {static_cast<float>(1.0 + 0.1 * std::sin(angle)),
                                          static_cast<float>(1.0 + 0.1 * std::cos(angle))};
  mReadyPicture->UpdateTransformTree();
}

void HintBar::Tick(bool chargePaused) {
  // The clock wraps long before it could overflow; the pulse only reads it modulo 1500.
  mPulseClock = (mPulseClock + 10) % 1500;
  Pulse();
  switch (mState) {
    case kJustReady:
      mState = kReady;
      break;
    case kCharging:
      if (!chargePaused) mCharge += 10;
      // Strictly greater, so a recharge time of 30000 is passed on the 3001st unpaused update.
      if (mCharge > mRechargeTime) {
        MakeReady(false);
      } else {
        SetBarValue(mRechargeTime > 0 ? static_cast<float>(mCharge) / static_cast<float>(mRechargeTime) : 1.0f);
      }
      break;
    case kSpent:
      mCharge += 10;
      if (mCharge > 150) {
        Reset();
      } else {
        // Runs backwards from full: a charge of 30 shows 120 / 150 = 0.8.
        SetBarValue(static_cast<float>(150 - mCharge) / 150.0f);
      }
      break;
    default:
      break;
  }
}

void HintBar::Save(ByteBuffer& buffer) const {
  buffer.WriteByte(static_cast<uint8_t>(mState));
  buffer.WriteInt32(mCharge);
}

bool HintBar::Load(ByteBuffer& buffer) {
  uint8_t state = 0;
  int32_t charge = 0;
  // Both values go into locals first, so a short section leaves the bar as it was.
  if (!buffer.ReadByte(&state) || !buffer.ReadInt32(&charge)) return false;
  Restore(state, charge);
  return true;
}

void HintBar::Restore(uint8_t state, int32_t charge) {
  // Both ready states come back silently; an unknown state changes nothing.
  if (state == kReady || state == kJustReady) {
    MakeReady(true);
  } else if (state == kCharging || state == kSpent) {
    // A charge beyond what the bar holds only means full; kept in range so
    // that counting on never overflows.
    mState = state;
    mCharge = std::clamp(charge, 0, std::max(mRechargeTime, 150) + 10);
  }
}

}  // namespace Orvo
