#pragma once

// The hint bar of the game screen: it charges over the recharge time (30
// seconds, two minutes on hard), then shows its pulsing "ready" picture,
// lights and button until a hint is spent, empties in 150 ms and charges
// again. Its state and charge are saved in the progress file.

#include <cstdint>

namespace Orvo {

class ByteBuffer;
class SceneObject;
class SceneProgress;

class HintBar {
 public:
  enum State : int32_t { kReady = 0, kJustReady = 1, kCharging = 2, kSpent = 3 };

  // Finds the bar, button, lights and ready picture below the interface
  // root, hides them and stores the recharge time.
  void Bind(SceneObject* interfaceRoot, int32_t rechargeMs);
  // Charging from 0, nothing shown.
  void Reset();
  void Spend();
  // Full; silent: ready without the lights (a loaded game).
  void MakeReady(bool silent);
  void Pulse();
  // One 10 ms update; chargePaused: the game screen holds the charge.
  void Tick(bool chargePaused);

  void Save(ByteBuffer& buffer) const;
  // False when the section ends early.
  bool Load(ByteBuffer& buffer);
  // The state and charge as they were read from a progress file.
  void Restore(uint8_t state, int32_t charge);
  // "hint_charge_enable" with tutorials shown: ready after the next update.
  void ChargeNearlyFull() { mCharge = mRechargeTime - 1; }

  int32_t GetState() const { return mState; }
  int32_t GetCharge() const { return mCharge; }
  int32_t GetRechargeTime() const { return mRechargeTime; }
  bool IsReady() const { return mState == kReady; }

 private:
  void SetBarValue(float value);
  static void Show(SceneObject* object, bool shown);

  SceneProgress* mBar = nullptr;
  SceneObject* mLights[2] = {nullptr, nullptr};
  SceneObject* mReadyPicture = nullptr;
  SceneObject* mButton = nullptr;
  int32_t mCharge = 0;
  int32_t mRechargeTime = 30000;
  int32_t mPulseClock = 0;
  int32_t mState = kCharging;
};

}  // namespace Orvo
