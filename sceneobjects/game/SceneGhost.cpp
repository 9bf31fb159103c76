// The ghost: its attributes, three clocks and the echoes drawn on the
// turning, breathing ellipse.

#include "sceneobjects/game/SceneGhost.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/util/StringUtils.h"
#include "render/graphics/Graphics.h"
#include "scene/model/SceneRandom.h"
#include "scene/util/ValueParsers.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

namespace {

// Draws copies of one image, evenly spaced on an ellipse around the object's world position.
// Update moves three independent clocks while the object is visible; Draw turns them into the
// start angle, the radii and the alpha and changes none of them. The colour is copied once in
// OnLoaded, so later changes of the effective colour do not reach the echoes. Draw does not call
// the base class, so the highlight glow and the spark flash are not drawn here.
constexpr double kGhostTwoPi = 2.0 * std::numbers::pi;

}  // namespace

SceneGhost::SceneGhost(AnimationCore* owner, bool init) : SceneGameObject(owner, false) {
  if (init) InitObject();
}

SceneGhost::~SceneGhost() = default;

bool SceneGhost::SetAttribute(const std::string& name, const std::string& value) {
  const std::pair<const char*, int32_t*> integers[] = {
      {"_iNum", &mEchoes},
      {"_Period", &mTurnPeriod},
      {"_PeriodAmp", &mRadiusPeriod},
      {"_PeriodOpacity", &mOpacityPeriod},
      {"_OpacityDelta", &mOpacityDelta},
  };
  for (const auto& [attribute, field] : integers) {
    if (name == attribute) {
      // Starts at 0, so the field becomes 0, not its old value, if the parser writes nothing.
      int parsed = 0;
      ParseInt(value, &parsed);
      *field = parsed;
      return true;
    }
  }
  const std::pair<const char*, ScenePoint*> pairs[] = {
      {"_vAmp", &mAmplitude},
      {"_vAmpBase", &mAmplitudeBase},
      {"_vNoise", &mNoise},
  };
  for (const auto& [attribute, field] : pairs) {
    if (name == attribute) {
      // Starts from the present values, so a component the parser does not write is kept.
      float pair[2] = {field->mX, field->mY};
      ParseFloatPair(value, ", ", pair);
      *field = ScenePoint(pair[0], pair[1]);
      return true;
    }
  }
  return SceneGameObject::SetAttribute(name, value);
}

void SceneGhost::OnLoaded() {
  SceneGameObject::OnLoaded();
  mGhostColor = mEffectiveColor;
}

void SceneGhost::Update(float dt) {
  SceneGameObject::Update(dt);
  // Hidden time does not count: the clocks resume where they stopped.
  if (!IsEffectivelyVisible()) return;
  // A negative period is allowed: the remainder stays positive, but the angle in Draw becomes
  // negative and the ellipse turns the other way. The default of 500 makes a turn in 50 updates.
  if (mTurnPeriod != 0) mTurnClock = (mTurnClock + 10) % mTurnPeriod;
  if (mRadiusPeriod != 0) mRadiusClock = (mRadiusClock + 10) % mRadiusPeriod;
  if (mOpacityPeriod > 0) mOpacityClock = (mOpacityClock + 10) % mOpacityPeriod;
}

ScenePoint SceneGhost::CurrentRadii() const {
  if (mRadiusPeriod == 0) return mAmplitude;
  // The swing is 1 at clock 0 and 0 at half the period. With amplitude (20, 10) and base (5, 5)
  // the radii go from (25, 15) down to (5, 5) and back.
  const double swing = (std::cos(mRadiusClock * kGhostTwoPi / mRadiusPeriod) + 1.0) * 0.5;
  return ScenePoint(static_cast<float>(swing * mAmplitude.mX + mAmplitudeBase.mX),
                    static_cast<float>(swing * mAmplitude.mY + mAmplitudeBase.mY));
}

int32_t SceneGhost::CurrentAlpha() const {
  int32_t alpha = mGhostColor.mAlpha;
  if (mOpacityPeriod > 0 && mOpacityDelta != 0) {
    // The wave runs from 0 to 2 and is halved below, so the delta is only ever added in full or in
    // part: alpha 100 with delta 80 swings between 100 and 180. A negative delta dims instead.
    const double wave = std::sin(static_cast<double>(mOpacityClock) / mOpacityPeriod * kGhostTwoPi) + 1.0;
    alpha += static_cast<int32_t>(std::lround(wave * mOpacityDelta * 0.5));
  }
  return std::clamp(alpha, 0, 255);
}

void SceneGhost::Draw(Graphics& g) {
  if (mImage == nullptr || !IsEffectivelyVisible()) return;
  RgbaColor color = mGhostColor;
  color.mAlpha = CurrentAlpha();
  ObjectDrawState state(g, mDrawMode, color, true);
  double angle = mTurnPeriod != 0 ? mTurnClock * kGhostTwoPi / mTurnPeriod : 0.0;
  const int32_t echoes = std::min(mEchoes, kMaxEchoes);
  // Five echoes are 72 degrees apart. With none, the step is 0 to avoid the division and the loop
  // does not run.
  const double step = echoes > 0 ? kGhostTwoPi / echoes : 0.0;
  const ScenePoint radii = CurrentRadii();
  const SceneQuad quad = GetLocalQuad();
  for (int32_t i = 0; i < echoes; ++i) {
    Matrix3x3 matrix = mWorldMatrix;
    // Only the translation column changes, so the radii are in world units and do not scale or
    // turn with the object.
    matrix.m[0][2] += static_cast<float>(std::cos(angle) * radii.mX);
    matrix.m[1][2] += static_cast<float>(std::sin(angle) * radii.mY);
    // Jitter is drawn anew for each echo at each drawing and pushes one way only, from 0 up to the
    // noise value. At 0.1 or less no random number is used up.
    if (mNoise.mX > 0.1f) matrix.m[0][2] += mNoise.mX * static_cast<float>(RandomNext15(gEffectRandomSeed)) / 32768.0f;
    if (mNoise.mY > 0.1f) matrix.m[1][2] += mNoise.mY * static_cast<float>(RandomNext15(gEffectRandomSeed)) / 32768.0f;
    g.DrawImageTransformed(mImage, quad, matrix, mSourceRect);
    angle += step;
  }
}

}  // namespace Orvo
