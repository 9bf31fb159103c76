#pragma once

// Game type "game_scales" (type id 89): a balance beam "Laver" hung from the
// node "MainNodeOfRopes" by four ropes (to its ends and to the lock "Lock"
// over its pivot), and five calabashes "Calabash1" .. "Calabash5" in the
// container "Calabashes", each with its weight "_fWeight". A click picks a
// calabash up and it follows the pointer; the next click hangs it on the
// beam, snapped to a whole multiple of 20 px from the pivot, or, off the
// beam, sends it flying back at 10 px a tick to where it was picked up. The
// beam turns under the torque of the hung calabashes, between -0.14 and
// 0.5 rad, while nothing is carried or flying; ropes, lock and calabashes
// follow it, and the valve hiss "LOC3_1_VALVE_OPEN" loops while it turns.
// Won with all five hung and the torque below 0.001; the beam then swings
// back towards level at a constant rate and stops within 0.05 rad of it.
//
// Saves nothing of the play: a location read again has the calabashes where
// the scene file puts them, and those lying on the beam are hung again. The
// win (or skip) writes the board as it will settle, on the game: the
// levelled beam's angle "_fBeamAngle" and for calabash k (1..5) "_bHung<k>"
// with its arm "_fArm<k>", or where it lies, "_fPosX<k>", "_fPosY<k>"; a
// won game comes back so, levelled and silent. A calabash carried at the
// win flies back to where it was taken, so the beam can level.

#include <array>
#include <cstdint>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class ScalesMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameScales;
  static constexpr int32_t kCalabashCount = 5;
  static constexpr int32_t kRopeCount = 4;
  static constexpr float kInertia = 2.0f;
  static constexpr float kUpperLimit = 0.5f;
  static constexpr float kLowerLimit = -0.14f;
  static constexpr float kLineTolerance = 30.0f;
  static constexpr float kPivotClearance = 11.0f;
  static constexpr float kArrivalDistance = 5.0f;
  static constexpr float kStep = 20.0f;
  static constexpr float kReturnSpeed = 10.0f;
  static constexpr float kDistanceScale = 10000.0f;
  static constexpr float kTimeScale = 100.0f;
  static constexpr float kGravity = 9.8f;
  static constexpr float kLevellingFactor = 0.5f;
  // The beam stops levelling this close to level.
  static constexpr float kLevelTolerance = 0.05f;
  static constexpr int32_t kValveSoundMs = 100;

  ScalesMiniGame(AnimationCore* owner, bool init);

  void MouseMove(int32_t x, int32_t y) override;
  bool IsWon() override;

  // ---- Read by the tests ----
  float GetTorque() const { return mTorque; }
  float GetAngularVelocity() const { return mAngularVelocity; }
  bool IsHung(int32_t index) const { return mCalabashes[index].hung; }
  float GetArm(int32_t index) const { return mCalabashes[index].arm; }
  int32_t GetHeld() const { return mHeld; }
  int32_t GetReturning() const { return mReturning; }
  // The beam's angle in (-pi, pi].
  float GetBeamAngle() const;

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  struct CalabashRecord {
    SceneObject* object = nullptr;
    float weight = 0.0f;
    float arm = 0.0f;  // signed distance from the pivot / 10000, negative on the left
    bool hung = false;
  };
  // The four ropes, each a rope turned towards its bind point and a
  // sub-rope stretched to reach it.
  struct Rope {
    SceneObject* rope = nullptr;
    SceneObject* subRope = nullptr;
    SceneObject* bind = nullptr;
    float length = 0.0f;  // the sub-rope's height at load
  };

  float ComputeTorque() const;
  void StepBeam();
  void StepReturn();
  void UpdateRopes();
  void PlaceWeights();
  ScenePoint GetHangPoint(int32_t index) const;
  bool IsOnBeam(const ScenePoint& p) const;
  void HangWeight(int32_t index, const ScenePoint& p);
  // Where a calabash dropped at p hangs on the beam as it stands, and its
  // arm.
  void SnapToBeam(const ScenePoint& p, ScenePoint* at, float* arm) const;
  void PickUpWeight(int32_t x, int32_t y);
  void DropWeight(int32_t x, int32_t y);
  // The carried calabash sent flying back to where it was picked up.
  void DropOffBeam();
  // Whether a flight at this point lands, and where.
  bool Lands(const ScenePoint& at, bool hung, ScenePoint* landed) const;
  // The board as it will settle after the win, written on the game; read
  // back (false when it is not there) by the restore of a won game.
  void WriteSettled();
  bool RestoreSettled();
  // Positions in the game's own space.
  ScenePoint ToGameSpace(int32_t x, int32_t y) const;
  ScenePoint OriginInGameSpace(const SceneObject* object) const;
  static ScenePoint PositionOf(const SceneObject* object);
  void TurnBeamBy(float delta);

  SceneObject* mBeam = nullptr;
  float mHalfLength = 0.0f;
  float mTorque = 0.0f;
  float mAngularAcceleration = 0.0f;
  float mAngularVelocity = 0.0f;  // radians a tick
  std::array<CalabashRecord, kCalabashCount> mCalabashes{};
  SceneObject* mMainNode = nullptr;
  std::array<Rope, kRopeCount> mRopes{};
  SceneObject* mLock = nullptr;
  float mLockAngle = 0.0f;
  int32_t mHeld = -1;
  int32_t mReturning = -1;
  bool mLevelling = false;
  ScenePoint mOrigin;
  ScenePoint mReturnStep;
  SceneObject* mContainer = nullptr;
  int32_t mValveTimerMs = 0;
};

}  // namespace Orvo
