// Debris pieces: where the random draws go when a piece is made, and the
// tick that sways, breathes, flickers and zooms it.

#include <cmath>

#include "minigames/effects/EffectMath.h"
#include "minigames/effects/EffectRandom.h"
#include "minigames/effects/EffectSprite.h"
#include "scene/particles/ParticleShape.h"

namespace Orvo {

using namespace effect_math;
namespace rnd = effect_random;

void EffectSprite::InitDebris(ScenePoint position, ScenePoint scale, float angleIn, const RgbaColor& colorIn,
                              Image* imageIn, ScenePoint anchor, bool settled) {
  kind = EffectKind::kDebris;
  x = position.mX;
  y = position.mY;
  angle = angleIn;
  image = imageIn;
  color = colorIn;
  flags |= kEffectAlive;
  debris = DebrisMotion{};
  DebrisMotion& d = debris;
  d.baseScaleX = scale.mX;
  d.baseScaleY = scale.mY;
  d.spreadTime = 500 + rnd::Below(250);
  d.age = settled ? d.spreadTime : 0;
  d.swayPhase = rnd::Below(10000);
  d.swayPeriodX = 15000 + rnd::Below(15000);
  d.swayPeriodY = 15000 + rnd::Below(15000);
  d.swayAmplitudeX = rnd::Span(400.0f, 400.0f);
  d.swayAmplitudeY = rnd::Span(100.0f, 100.0f);
  if (rnd::Coin()) d.swayAmplitudeX = -d.swayAmplitudeX;
  if (rnd::Coin()) d.swayAmplitudeY = -d.swayAmplitudeY;
  d.anchorX = anchor.mX;
  d.anchorY = anchor.mY;
  // pi/200 up to pi/100 a tick, either way round.
  d.spin = rnd::Span(0.015707964f, 0.015707964f);
  if (rnd::Coin()) d.spin = -d.spin;
  d.pulsePeriodX = 5000 + rnd::Below(5000);
  d.pulsePeriodY = 5000 + rnd::Below(5000);
  d.pulsePhase = rnd::Below(10000);
  d.glintPeriod = 1000 + rnd::Below(1000);
  d.glintWidth = 250 + rnd::Below(250);
  d.fallSpeed = 0.0f;
  d.glintCentre = d.glintWidth + (rnd::U() * (d.glintPeriod - 2 * d.glintWidth)) / 32768;
  d.floorY = rnd::Span(600.0f, 100.0f);
  d.zoomPhase = rnd::Below(10000);
  // Placed before it is first drawn.
  StepDebris();
}

void EffectSprite::StepDebris() {
  DebrisMotion& d = debris;
  const float e = EaseIn(d.age, d.spreadTime);
  scaleX = d.baseScaleX * (e + 1.0f) / 2.0f;
  scaleY = d.baseScaleY * (e + 1.0f) / 2.0f;
  // Each axis breathes between 0.2 and 1.0 of its size on its own period.
  if (d.pulsePeriodX > 0) scaleX *= 0.2f + 0.8f * (CycleSine(d.pulsePhase + d.age, d.pulsePeriodX) + 1.0f) / 2.0f;
  if (d.pulsePeriodY > 0) scaleY *= 0.2f + 0.8f * (CycleSine(d.pulsePhase + d.age, d.pulsePeriodY) + 1.0f) / 2.0f;
  // The sway opens from nothing to its full amplitude over the spread time.
  if (d.swayPeriodX > 0) x = d.anchorX + e * d.swayAmplitudeX * CycleSine(d.swayPhase + d.age, d.swayPeriodX);
  if (d.swayPeriodY > 0) y = d.anchorY + e * d.swayAmplitudeY * CycleSine(d.swayPhase + d.age, d.swayPeriodY);
  angle = std::fmod(angle + d.spin + kTwoPi, kTwoPi);
  const int32_t flickerPeriod = d.pulsePeriodX / 2;
  if (flickerPeriod > 0) {
    const float v = (CycleSine(d.pulsePhase + d.age, flickerPeriod) + 1.0f) / 2.0f;
    color.mRed = 255 - RoundHalfToEven(v * 128.0f);
    color.mGreen = 255 - RoundHalfToEven(v * 80.0f);
  }
  // Two seconds of every ten the piece zooms up to five times its size and back.
  const int32_t z = (d.zoomPhase + d.age) % 10000;
  if (z >= 4001 && z <= 5999) {
    const float k =
        1.0f + 4.0f * (std::sin(static_cast<float>(z - 4000) * 0.0005f * kTwoPi - kHalfPi) + 1.0f) / 2.0f;
    scaleX *= k;
    scaleY *= k;
  }
  d.age += 10;
  UpdateTransform();
}

}  // namespace Orvo
