// Dust puffs: where the random draws go when a puff is made, and the tick
// that drifts, swells, sways and, once set dying, sinks and fades it.

#include <cmath>

#include "minigames/effects/EffectMath.h"
#include "minigames/effects/EffectRandom.h"
#include "minigames/effects/EffectSprite.h"

namespace Orvo {

using namespace effect_math;
namespace rnd = effect_random;

namespace {
constexpr int32_t kGrowTime = 1500;  // ms from 0.5 to 3.0 times the size
constexpr int32_t kFadeTime = 1000;  // ms of a dying puff
constexpr int32_t kAppearTime = 500;  // ms until a new puff is at full alpha
constexpr int32_t kFullAlpha = 64;
}  // namespace

void EffectSprite::InitDust(ScenePoint position, ScenePoint scale, float angleIn, const RgbaColor& colorIn,
                            Image* imageIn, ScenePoint drift, bool settled) {
  kind = EffectKind::kDust;
  x = position.mX;
  y = position.mY;
  angle = angleIn;
  scaleX = scale.mX;
  scaleY = scale.mY;
  image = imageIn;
  color = colorIn;
  flags |= kEffectAlive;
  UpdateTransform();
  dust = DustMotion{};
  DustMotion& d = dust;
  d.age = settled ? kGrowTime : 0;
  d.driftX = drift.mX;
  d.driftY = drift.mY;
  d.originX = x;
  d.originY = y;
  d.swayPhase = rnd::Below(60000);
  const float theta = rnd::Span(0.0f, kTwoPi);
  const float size = rnd::Span(200.0f, 400.0f);
  d.swayPeriodX = 30000 + rnd::Below(30000);
  d.swayAmplitudeX = size * std::cos(theta);
  d.swayPeriodY = 30000 + rnd::Below(30000);
  d.swayAmplitudeY = size * std::sin(theta);
  if (rnd::Coin()) d.swayAmplitudeX = -d.swayAmplitudeX;
  if (rnd::Coin()) d.swayAmplitudeY = -d.swayAmplitudeY;
  // pi/100 up to pi/50 a tick, either way round.
  d.spin = rnd::Span(0.03141593f, 0.03141593f);
  if (rnd::Coin()) d.spin = -d.spin;
  d.fadeTime = 0;
  UpdateTransform();
}

void EffectSprite::StepDust() {
  DustMotion& d = dust;
  const float e = EaseIn(d.age, kGrowTime);
  d.originX += d.driftX;
  d.originY += d.driftY;
  d.driftX *= 0.97f;
  d.driftY *= 0.97f;
  // The size follows the age alone, so a puff dying young keeps growing.
  scaleX = scaleY = 0.5f + 2.5f * e;
  if (flags & kEffectDying) {
    d.driftY += 0.5f;
    d.fadeTime += 10;
    if (d.fadeTime < kFadeTime) {
      color.mAlpha = (kFadeTime - d.fadeTime) * kFullAlpha / kFadeTime;
    } else {
      flags &= static_cast<uint8_t>(~kEffectAlive);
      color.mAlpha = 0;
    }
  } else {
    color.mAlpha = d.age < kAppearTime ? d.age * kFullAlpha / kAppearTime : kFullAlpha;
  }
  if (d.swayPeriodX > 0) x = d.originX + e * d.swayAmplitudeX * CycleSine(d.swayPhase + d.age, d.swayPeriodX);
  if (d.swayPeriodY > 0) y = d.originY + e * d.swayAmplitudeY * CycleSine(d.swayPhase + d.age, d.swayPeriodY);
  // The spin dies away as the puff grows.
  angle = std::fmod(angle + (1.0f - e) * d.spin + kTwoPi, kTwoPi);
  d.age += 10;
  UpdateTransform();
}

}  // namespace Orvo
