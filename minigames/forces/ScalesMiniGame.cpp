// The scales: calabashes carried by two clicks and snapped onto the beam,
// the beam turned by the torque they hang on it, and the flight back of a
// calabash dropped off the beam.

#include "minigames/forces/ScalesMiniGame.h"

#include <cmath>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/minigame/GameSavedValues.h"

namespace Orvo {

namespace {

constexpr const char* kValveSound = "LOC3_1_VALVE_OPEN";
// The settled board after a win, on the game (the calabashes and the beam
// are sprites, whose properties the location does not keep); the
// calabashes numbered from 1 as their names.
constexpr const char* kBeamAngleProperty = "_fBeamAngle";
constexpr const char* kHungProperty = "_bHung%i";
constexpr const char* kArmProperty = "_fArm%i";
constexpr const char* kPosXProperty = "_fPosX%i";
constexpr const char* kPosYProperty = "_fPosY%i";

// The ropes in their table order: left bone, right bone, left lock, right
// lock.
constexpr const char* kRopeNames[ScalesMiniGame::kRopeCount][3] = {
    {"RopeLeftBone", "SubRopeLeftBone", "BindRopeLeftBone"},
    {"RopeRightBone", "SubRopeRightBone", "BindRopeRightBone"},
    {"RopeLeftLock", "SubRopeLeftLock", "BindRopeLeftLock"},
    {"RopeRightLock", "SubRopeRightLock", "BindRopeRightLock"},
};
constexpr int32_t kLeftBone = 0;
constexpr int32_t kRightBone = 1;

float ExactLength(const ScenePoint& v) { return std::hypot(v.mX, v.mY); }

}  // namespace

ScalesMiniGame::ScalesMiniGame(AnimationCore* owner, bool init) : SceneBaseGame(owner, init) {
  DebugLog("ScalesMiniGame");
}

void ScalesMiniGame::InitGame() {
  mBeam = FindObject("Laver");
  for (int32_t k = 0; k < kCalabashCount; ++k) mCalabashes[k].object = FindObject(FormatString("Calabash%i", k + 1));
  mMainNode = FindObject("MainNodeOfRopes");
  for (int32_t i = 0; i < kRopeCount; ++i) {
    mRopes[i].rope = FindObject(kRopeNames[i][0]);
    mRopes[i].subRope = FindObject(kRopeNames[i][1]);
    mRopes[i].bind = FindObject(kRopeNames[i][2]);
  }
  mLock = FindObject("Lock");
  mContainer = FindObject("Calabashes");
}

void ScalesMiniGame::RestoreGame() {
  mHeld = -1;
  mReturning = -1;
  mLevelling = false;
  mAngularVelocity = 0.0f;
  mHalfLength = 0.0f;
  if (mBeam != nullptr) {
    const SceneQuad quad = mBeam->GetLocalQuad();
    mHalfLength = (quad.mCorners[1].mX - quad.mCorners[0].mX) * 0.5f;
  }
  for (int32_t k = 0; k < kCalabashCount; ++k) {
    CalabashRecord& calabash = mCalabashes[k];
    calabash.hung = false;
    calabash.arm = 0.0f;
    if (calabash.object == nullptr) continue;
    calabash.weight = calabash.object->GetFloatProperty("_fWeight", 0.0f);
    if (!std::isfinite(calabash.weight)) {
      DebugLog("ScalesMiniGame: %s has no usable weight; it weighs nothing", calabash.object->mId);
      calabash.weight = 0.0f;
    }
    const ScenePoint at = PositionOf(calabash.object);
    if (IsOnBeam(at)) HangWeight(k, at);
  }
  for (Rope& rope : mRopes) {
    rope.length = 0.0f;
    if (rope.subRope == nullptr) continue;
    const SceneQuad quad = rope.subRope->GetLocalQuad();
    rope.length = quad.mCorners[3].mY - quad.mCorners[0].mY;
  }
  mLockAngle = mLock != nullptr ? GetCombinedAngle(*mLock) : 0.0f;
  // A board won or skipped comes back as it settled after the win.
  const bool won = GetStatus() == kMiniGameWon || GetStatus() == kMiniGameFinished;
  if (!won || !RestoreSettled()) {
    if (mBeam != nullptr) SetCombinedAngle(*mBeam, kLowerLimit);
  }
  StepBeam();
}

void ScalesMiniGame::StepGame(float /*dt*/) {
  if (mValveTimerMs > 0) {
    mValveTimerMs -= 10;
    if (mValveTimerMs <= 0) {
      StopLoopingSound(kValveSound);
      mValveTimerMs = 0;
    }
  }
  if (mHeld == -1) StepBeam();
  if (mReturning != -1) StepReturn();
}

float ScalesMiniGame::GetBeamAngle() const {
  if (mBeam == nullptr) return 0.0f;
  float angle = GetCombinedAngle(*mBeam);
  if (angle > 3.14159f) angle -= 6.28318f;
  return angle;
}

ScenePoint ScalesMiniGame::PositionOf(const SceneObject* object) {
  return object != nullptr ? object->mCombinedTransform.mPosition : ScenePoint();
}

ScenePoint ScalesMiniGame::ToGameSpace(int32_t x, int32_t y) const {
  return WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
}

ScenePoint ScalesMiniGame::OriginInGameSpace(const SceneObject* object) const {
  return object != nullptr ? WorldToLocal(object->GetWorldOrigin()) : ScenePoint();
}

float ScalesMiniGame::ComputeTorque() const {
  const float pivotX = PositionOf(mBeam).mX;
  float torque = 0.0f;
  for (const CalabashRecord& calabash : mCalabashes)
    if (calabash.hung && calabash.object != nullptr)
      torque += (PositionOf(calabash.object).mX - pivotX) / kDistanceScale * kGravity * calabash.weight;
  return torque;
}

void ScalesMiniGame::TurnBeamBy(float delta) {
  SetCombinedAngle(*mBeam, GetCombinedAngle(*mBeam) + delta);
  if (mValveTimerMs <= 0) StartLoopingSound(kValveSound, 0.0f);
  mValveTimerMs = kValveSoundMs;
}

void ScalesMiniGame::StepBeam() {
  if (mBeam == nullptr) return;
  if (GetStatus() == kMiniGameActive) {
    mTorque = ComputeTorque();
    mAngularAcceleration = -(mTorque / kInertia / kTimeScale);
    // Also while the limit below holds the beam: the velocity keeps
    // gathering and carries the beam on once the torque turns.
    mAngularVelocity += mAngularAcceleration;
  }
  const float angle = GetBeamAngle();
  if (mLevelling) {
    // After the win the beam only swings back towards level, at the rate
    // set by OnWin, and stops within 0.05 rad of it.
    if (std::fabs(angle) > kLevelTolerance && mAngularVelocity != 0.0f) TurnBeamBy(mAngularVelocity);
  } else {
    if ((angle >= kUpperLimit && mAngularAcceleration > 0.0f) || (angle <= kLowerLimit && mAngularAcceleration < 0.0f))
      return;
    TurnBeamBy(mAngularVelocity);
  }
  if (mLock != nullptr) SetCombinedAngle(*mLock, GetCombinedAngle(*mBeam) + mLockAngle);
  UpdateRopes();
  PlaceWeights();
}

void ScalesMiniGame::UpdateRopes() {
  if (mMainNode == nullptr) return;
  const ScenePoint node = PositionOf(mMainNode);
  for (Rope& rope : mRopes) {
    if (rope.rope == nullptr || rope.bind == nullptr) continue;
    const ScenePoint bind = OriginInGameSpace(rope.bind);
    const ScenePoint d(bind.mX - node.mX, bind.mY - node.mY);
    // The rope hangs from the node towards its bind point.
    const float angle = (d.mX == 0.0f && d.mY == 0.0f) ? 0.0f : std::atan(d.mX / d.mY);
    SetCombinedAngle(*rope.rope, angle);
    if (rope.subRope != nullptr && rope.length > 0.0f) {
      const float animated = rope.subRope->mAnimatedTransform.mScale.mY;
      const float wanted = ExactLength(d) / rope.length;
      rope.subRope->mBaseTransform.mScale = ScenePoint(1.0f, animated != 0.0f ? wanted / animated : wanted);
      rope.subRope->UpdateTransformTree();
    }
  }
}

ScenePoint ScalesMiniGame::GetHangPoint(int32_t index) const {
  const ScenePoint p0 = PositionOf(mBeam);
  ScenePoint direction = OriginInGameSpace(mRopes[kRightBone].bind);
  direction = ScenePoint(direction.mX - p0.mX, direction.mY - p0.mY);
  const float length = ExactLength(direction);
  if (length <= 0.0f) return p0;
  const float along = mCalabashes[index].arm * kDistanceScale / length;
  return ScenePoint(p0.mX + direction.mX * along, p0.mY + direction.mY * along);
}

void ScalesMiniGame::PlaceWeights() {
  for (int32_t k = 0; k < kCalabashCount; ++k)
    if (mCalabashes[k].hung && mCalabashes[k].object != nullptr)
      SetCombinedPosition(*mCalabashes[k].object, GetHangPoint(k));
}

bool ScalesMiniGame::IsOnBeam(const ScenePoint& p) const {
  if (mBeam == nullptr || mRopes[kLeftBone].bind == nullptr || mRopes[kRightBone].bind == nullptr) return false;
  const ScenePoint left = OriginInGameSpace(mRopes[kLeftBone].bind);
  const ScenePoint right = OriginInGameSpace(mRopes[kRightBone].bind);
  const ScenePoint line(right.mX - left.mX, right.mY - left.mY);
  const ScenePoint off(p.mX - left.mX, p.mY - left.mY);
  const float lineLength = ExactLength(line);
  const float fromLine =
      lineLength > 0.0f ? std::fabs(line.mX * off.mY - line.mY * off.mX) / lineLength : ExactLength(off);
  return fromLine <= kLineTolerance && p.Distance(PositionOf(mBeam)) > kPivotClearance &&
         p.mX >= left.mX - kLineTolerance && p.mX <= right.mX + kLineTolerance;
}

void ScalesMiniGame::HangWeight(int32_t index, const ScenePoint& p) {
  CalabashRecord& calabash = mCalabashes[index];
  ScenePoint at;
  SnapToBeam(p, &at, &calabash.arm);
  if (calabash.object != nullptr) SetCombinedPosition(*calabash.object, at);
  calabash.hung = true;
  // After the win the beam keeps levelling at its own rate.
  if (!mLevelling) mAngularVelocity = 0.0f;
  mHeld = -1;
}

void ScalesMiniGame::SnapToBeam(const ScenePoint& p, ScenePoint* at, float* arm) const {
  const ScenePoint p0 = PositionOf(mBeam);
  const ScenePoint r = OriginInGameSpace(mRopes[kRightBone].bind);
  // A drop straight above or below the pivot (or a beam with no width to
  // slope along) hangs at the pivot, arm 0.
  ScenePoint v;
  if (p.mX != p0.mX && r.mX != p0.mX) v = ScenePoint(p.mX - p0.mX, (p.mX - p0.mX) / (r.mX - p0.mX) * (r.mY - p0.mY));
  const float length = ExactLength(v);
  if (length > 0.0f) {
    float n = length / kStep;
    const ScenePoint unit(v.mX / n, v.mY / n);
    // The nearer step; exactly halfway goes towards the pivot.
    float whole = std::floor(n);
    if (n - whole > 0.5f) whole += 1.0f;
    if (ExactLength(ScenePoint(unit.mX * whole, unit.mY * whole)) > mHalfLength) whole -= 1.0f;
    v = ScenePoint(unit.mX * whole, unit.mY * whole);
  }
  *at = ScenePoint(p0.mX + v.mX, p0.mY + v.mY);
  *arm = ExactLength(v) / kDistanceScale;
  if (p0.mX > p.mX) *arm = -*arm;
}

bool ScalesMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (GetStatus() != kMiniGameActive) return false;
  if (mHeld == -1) {
    PickUpWeight(x, y);
  } else {
    DropWeight(x, y);
  }
  return false;
}

void ScalesMiniGame::PickUpWeight(int32_t x, int32_t y) {
  int32_t hit = -1;
  for (int32_t k = 0; k < kCalabashCount && hit < 0; ++k)
    if (mCalabashes[k].object != nullptr && mCalabashes[k].object->HitTest(x, y)) hit = k;
  if (hit < 0) return;
  mCalabashes[hit].hung = false;
  for (int32_t k = 0; k < kCalabashCount; ++k)
    if (mCalabashes[k].object != nullptr) mCalabashes[k].object->SetProperty("_iLayer", k == hit ? "1" : "0");
  if (mContainer != nullptr) mContainer->SortChildrenByLayer();
  mOrigin = PositionOf(mCalabashes[hit].object);
  mHeld = hit;
}

void ScalesMiniGame::DropWeight(int32_t x, int32_t y) {
  const ScenePoint p = ToGameSpace(x, y);
  if (IsOnBeam(p)) {
    HangWeight(mHeld, p);
    return;
  }
  DropOffBeam();
}

void ScalesMiniGame::DropOffBeam() {
  // Off the beam: it flies back, and the beam stays still until it lands.
  mReturning = mHeld;
  const ScenePoint at = PositionOf(mCalabashes[mHeld].object);
  const float distance = at.Distance(mOrigin);
  mReturnStep = distance > 0.0f ? ScenePoint((at.mX - mOrigin.mX) / distance * kReturnSpeed,
                                             (at.mY - mOrigin.mY) / distance * kReturnSpeed)
                                : ScenePoint();
  mCalabashes[mHeld].hung = false;
}

void ScalesMiniGame::StepReturn() {
  CalabashRecord& calabash = mCalabashes[mReturning];
  if (calabash.object == nullptr) {
    mHeld = mReturning = -1;
    return;
  }
  const ScenePoint at = PositionOf(calabash.object);
  ScenePoint landed;
  if (Lands(at, calabash.hung, &landed)) {
    SetCombinedPosition(*calabash.object, landed);
    if (IsOnBeam(landed)) HangWeight(mReturning, landed);
    mHeld = -1;
    mReturning = -1;
    return;
  }
  SetCombinedPosition(*calabash.object, ScenePoint(at.mX - mReturnStep.mX, at.mY - mReturnStep.mY));
}

bool ScalesMiniGame::Lands(const ScenePoint& at, bool hung, ScenePoint* landed) const {
  const ScenePoint rest(at.mX - mOrigin.mX, at.mY - mOrigin.mY);
  const float step2 = mReturnStep.mX * mReturnStep.mX + mReturnStep.mY * mReturnStep.mY;
  // A flight whose next step would carry it past its origin lands there:
  // one that is exactly 5 px away would otherwise step over to 5 px beyond
  // and fly on for ever.
  const bool wouldPass = !hung && step2 > 0.0f && rest.mX * mReturnStep.mX + rest.mY * mReturnStep.mY < step2;
  const bool near = at.Distance(mOrigin) < kArrivalDistance;
  if (!near && !wouldPass) return false;
  *landed = near ? at : mOrigin;
  return true;
}

void ScalesMiniGame::MouseMove(int32_t x, int32_t y) {
  if (GetStatus() != kMiniGameActive || mHeld == -1 || mReturning != -1) return;
  if (SceneObject* carried = mCalabashes[mHeld].object) SetCombinedPosition(*carried, ToGameSpace(x, y));
}

void ScalesMiniGame::OnWin() {
  // A calabash carried at a skip is let go off the beam: it flies back to
  // where it was taken, instead of hanging in the air for good with the
  // beam held still. One already hung again during its flight stays hung.
  if (mHeld != -1 && mReturning == -1) DropOffBeam();
  if (mReturning != -1 && mCalabashes[mReturning].hung) mHeld = mReturning = -1;
  mLevelling = true;
  mAngularVelocity = -(GetBeamAngle() * kLevellingFactor / kTimeScale);
  WriteSettled();
}

void ScalesMiniGame::WriteSettled() {
  // What the board comes to once the flight home and the levelling have
  // run: a visit elsewhere before then comes back to it at once.
  bool hung[kCalabashCount];
  float arm[kCalabashCount];
  ScenePoint at[kCalabashCount];
  for (int32_t k = 0; k < kCalabashCount; ++k) {
    hung[k] = mCalabashes[k].hung;
    arm[k] = mCalabashes[k].arm;
    at[k] = PositionOf(mCalabashes[k].object);
  }
  if (mReturning != -1 && mCalabashes[mReturning].object != nullptr) {
    ScenePoint p = at[mReturning];
    ScenePoint landed;
    // The flight closes in on its origin 10 px a tick; the bound only
    // guards against a step that does not.
    for (int32_t tick = 0; tick < 100000 && !Lands(p, false, &landed); ++tick)
      p = ScenePoint(p.mX - mReturnStep.mX, p.mY - mReturnStep.mY);
    at[mReturning] = landed;
    // The beam stands still during the flight: it lands on the beam as it
    // is now.
    if (IsOnBeam(landed)) {
      SnapToBeam(landed, &at[mReturning], &arm[mReturning]);
      hung[mReturning] = true;
    }
  }
  float angle = GetBeamAngle();
  for (int32_t tick = 0; tick < 100000 && mAngularVelocity != 0.0f && std::fabs(angle) > kLevelTolerance; ++tick)
    angle += mAngularVelocity;
  SetFloatProperty(kBeamAngleProperty, angle);
  for (int32_t k = 0; k < kCalabashCount; ++k) {
    SetProperty(FormatString(kHungProperty, k + 1), hung[k] ? "1" : "0");
    SetFloatProperty(FormatString(kArmProperty, k + 1), arm[k]);
    SetFloatProperty(FormatString(kPosXProperty, k + 1), at[k].mX);
    SetFloatProperty(FormatString(kPosYProperty, k + 1), at[k].mY);
  }
}

bool ScalesMiniGame::RestoreSettled() {
  float angle = 0.0f;
  if (mBeam == nullptr || !ReadSavedFloat(*this, kBeamAngleProperty, &angle)) return false;
  SetCombinedAngle(*mBeam, angle);
  for (int32_t k = 0; k < kCalabashCount; ++k) {
    CalabashRecord& calabash = mCalabashes[k];
    bool hung = false;
    ScenePoint at;
    if (calabash.object == nullptr || !ReadSavedFlag(*this, FormatString(kHungProperty, k + 1), &hung)) continue;
    if (hung && ReadSavedFloat(*this, FormatString(kArmProperty, k + 1), &calabash.arm)) {
      calabash.hung = true;
    } else if (!hung && ReadSavedFloat(*this, FormatString(kPosXProperty, k + 1), &at.mX) &&
               ReadSavedFloat(*this, FormatString(kPosYProperty, k + 1), &at.mY)) {
      calabash.hung = false;
      SetCombinedPosition(*calabash.object, at);
    }
  }
  // Levelled already: the beam stays where it is, and no valve hisses.
  mLevelling = true;
  mAngularVelocity = 0.0f;
  return true;
}

bool ScalesMiniGame::IsWon() {
  if (std::fabs(mTorque) >= 0.001f) return false;
  for (const CalabashRecord& calabash : mCalabashes)
    if (!calabash.hung) return false;
  return true;
}

}  // namespace Orvo
