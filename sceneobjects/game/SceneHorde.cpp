// The horde and its control: attributes, the flock's set-up over the quad,
// its steps while visible, and the control overruling speeds and home.

#include "sceneobjects/game/SceneHorde.h"

#include <cmath>
#include <numbers>

#include "core/util/StringUtils.h"
#include "scene/util/ValueParsers.h"
#include "sceneobjects/game/SceneLookup.h"

namespace Orvo {

namespace {

// Feeds a HordeFlock from a game object and lets a second object, the control, steer it. While
// visible, the horde's Update passes its colour and matrix to the flock and then steps it. A
// visible control calls ApplyControl at each of its updates, which writes straight into the flock
// and sets mUpdateCount back to 0. The horde writes its own speeds, turn limit and home only once
// that count is above 2, so the two do not fight over the same fields, whichever updates first.
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// The true means that the attribute was recognised, not that the number was good. A value of 9
// gives 0.15708, the default turn limit.
bool ParseDegrees(const std::string& value, float* radians) {
  float degrees = 0.0f;
  ParseFloat(value, &degrees);
  *radians = degrees * kRadiansPerDegree;
  return true;
}

// Parses straight into the field, so the old value stays if the parser writes nothing; ParseWhole
// below would store 0.
bool ParseNumber(const std::string& value, float* number) {
  ParseFloat(value, number);
  return true;
}

bool ParseWhole(const std::string& value, int32_t* number) {
  int parsed = 0;
  ParseInt(value, &parsed);
  *number = parsed;
  return true;
}

ScenePoint LocalQuadCentre(const SceneObject& object) {
  // Corners 0 and 2 are opposite each other, so their midpoint is the centre: (0, 0) and (100, 40)
  // give (50, 20).
  const SceneQuad quad = object.GetLocalQuad();
  return ScenePoint((quad.mCorners[0].mX + quad.mCorners[2].mX) * 0.5f,
                    (quad.mCorners[0].mY + quad.mCorners[2].mY) * 0.5f);
}

}  // namespace

SceneHorde::SceneHorde(AnimationCore* owner, bool init) : SceneGameObject(owner, false) {
  if (init) InitObject();
}

SceneHorde::~SceneHorde() = default;

// The speeds and the turn limit are copied to the flock again during updates. The element count,
// both periods and the element scale are read only in OnLoaded, so setting them later does not
// change a loaded flock.
bool SceneHorde::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "part_num") return ParseWhole(value, &mElementCount);
  if (name == "target_period") return ParseWhole(value, &mLeaderPeriod);
  if (name == "speed_min") return ParseNumber(value, &mSpeedMin);
  if (name == "speed_max") return ParseNumber(value, &mSpeedMax);
  if (name == "speed_period") return ParseWhole(value, &mSpeedPeriod);
  if (name == "angle_max") return ParseDegrees(value, &mTurnLimit);
  if (name == "scale_elem") return ParseNumber(value, &mElementScale);
  return SceneGameObject::SetAttribute(name, value);
}

void SceneHorde::OnLoaded() {
  SceneGameObject::OnLoaded();
  const SceneQuad quad = GetLocalQuad();
  const ScenePoint centre = LocalQuadCentre(*this);
  // A quad of 100 by 40 gives half sizes 50 and 20 and an aspect of 0.4.
  const float halfWidth = std::fabs(quad.mCorners[2].mX - quad.mCorners[0].mX) / 2;
  const float halfHeight = std::fabs(quad.mCorners[2].mY - quad.mCorners[0].mY) / 2;
  // A quad without width spreads nothing sideways and nothing up and down.
  const float aspect = halfWidth > 0.0f ? halfHeight / halfWidth : 0.0f;
  mFlock.Init(centre, halfWidth, aspect, mElementCount, mTurnLimit, mImage, mLeaderPeriod, mSpeedMin, mSpeedMax,
              mSpeedPeriod);
  mFlock.mTransform = mWorldMatrix;
  mFlock.mHome = centre;
  mFlock.mScaleX = mFlock.mScaleY = mElementScale;
  const RgbaColor& color = mEffectiveColor;
  mFlock.mColor[0] = color.mRed;
  mFlock.mColor[1] = color.mGreen;
  mFlock.mColor[2] = color.mBlue;
  mFlock.mColor[3] = color.mAlpha;
}

void SceneHorde::Update(float dt) {
  SceneGameObject::Update(dt);
  // While hidden, the flock stands still and the count does not advance, so a control's hold is
  // not used up.
  if (!IsEffectivelyVisible()) return;
  // After a control's last call the count is 0, 1 and 2 in the next three updates; the fourth
  // restores the horde's own values.
  if (mUpdateCount > 2) {
    mFlock.mSpeedMin = mSpeedMin;
    // The flock keeps a minimum and a range: speeds 0.5 to 2.5 become 0.5 and 2.0.
    mFlock.mSpeedRange = mSpeedMax - mSpeedMin;
    mFlock.mTurnLimit = mTurnLimit;
    mFlock.mHome = LocalQuadCentre(*this);
  }
  const RgbaColor& color = mEffectiveColor;
  mFlock.mColor[0] = color.mRed;
  mFlock.mColor[1] = color.mGreen;
  mFlock.mColor[2] = color.mBlue;
  mFlock.mColor[3] = color.mAlpha;
  mFlock.mTransform = mWorldMatrix;
  mFlock.Update();
  ++mUpdateCount;
}

void SceneHorde::Draw(Graphics& g) { mFlock.Draw(g); }

void SceneHorde::ApplyControl(const std::string& /*parameters*/, SceneObject* controller) {
  // Any controller of another type is ignored.
  const auto* control = dynamic_cast<const SceneHordeControl*>(controller);
  if (control == nullptr) return;
  mFlock.mSpeedMin = control->mSpeedMin;
  mFlock.mSpeedRange = control->mSpeedMax - control->mSpeedMin;
  mFlock.mTurnLimit = control->mTurnLimit;
  // The home point is in the horde's local space, like the quad centre it replaces, so the
  // control's world position is converted.
  mFlock.mHome = WorldToLocal(control->GetWorldOrigin());
  mUpdateCount = 0;
}

SceneHordeControl::SceneHordeControl(AnimationCore* owner, bool init) : SceneGameObject(owner, false) {
  if (init) InitObject();
}

SceneHordeControl::~SceneHordeControl() = default;

bool SceneHordeControl::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "speed_min") return ParseNumber(value, &mSpeedMin);
  if (name == "speed_max") return ParseNumber(value, &mSpeedMax);
  if (name == "angle_max") return ParseDegrees(value, &mTurnLimit);
  return SceneGameObject::SetAttribute(name, value);
}

void SceneHordeControl::OnLoaded() {
  SceneGameObject::OnLoaded();
  mHordeName = GetProperty(*this, "_sObjName");
  // Cleared first, so that loading again without finding a target leaves no old binding.
  mHorde = nullptr;
  mHordeLife.reset();
  SceneObject* named = FindInScene(*this, mHordeName);
  if (named == nullptr || !named->IsGameObject())
    named = mParent != nullptr && mParent->IsGameObject() ? mParent : nullptr;
  // Any game object is accepted, not just a horde; what the control does to it is up to its
  // ApplyControl.
  if (auto* horde = dynamic_cast<SceneGameObject*>(named)) {
    mHorde = horde;
    mHordeLife = horde->GetLifeToken();
  }
}

// The pointer is not owned and may outlive its object, so the token decides. An unbound control
// has an empty token, which counts as expired too.
SceneObject* SceneHordeControl::GetHorde() const { return mHordeLife.expired() ? nullptr : mHorde; }

void SceneHordeControl::Update(float dt) {
  SceneGameObject::Update(dt);
  if (!IsEffectivelyVisible()) return;
  // Repeated at every visible update to keep the horde's count low; once the control is hidden,
  // the horde takes over again by itself.
  if (SceneObject* horde = GetHorde()) horde->ApplyControl(std::string(), this);
}

}  // namespace Orvo
