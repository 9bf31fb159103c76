// Splash drops: thrown up, falling back under gravity, shrinking and
// wobbling, and bursting into spray particles once they are 1200 ms old.

#include <cmath>

#include "minigames/effects/EffectMath.h"
#include "minigames/effects/EffectSprite.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/particles/ParticleSystem.h"

namespace Orvo {

namespace {

constexpr int32_t kBurstAge = 1200;  // ms
constexpr int32_t kFadeInTime = 150;  // ms
constexpr int32_t kWobblePeriod = 500;  // ms

// 150 spray particles at once around the drop, leaving with its speed. Like
// every owner of an emitter, nothing happens when the preset is not
// registered.
void Burst(const EffectSprite& drop) {
  const SplashMotion& s = drop.splash;
  ParticlePreset* first = FindParticlePreset("wsplash0");
  if (s.system == nullptr || first == nullptr) return;
  ParticleShape where;
  where.SetArc(drop.x, drop.y, 32.0f, 0.0f, 1.0f, 1.0f);
  ParticleShape speed;
  speed.SetArc(s.speedX, s.speedY, 3.0f, 0.0f, 1.0f, 1.0f);
  ParticleEmitter emitter;
  emitter.Start(0, 150.0f, first, where, speed, 1000, 500, 0);
  ParticlePreset* second = FindParticlePreset("wsplash1");
  if (second != nullptr && emitter.presetCount < ParticleEmitter::kMaxPresets)
    emitter.presets[emitter.presetCount++] = second;
  emitter.system = s.system;
  emitter.Update();
}

}  // namespace

void EffectSprite::InitSplash(ScenePoint position, ScenePoint scale, float angleIn, const RgbaColor& colorIn,
                              Image* imageIn, ScenePoint speed, cParticleSystem* system) {
  kind = EffectKind::kSplash;
  x = position.mX;
  y = position.mY;
  scaleX = scale.mX;
  scaleY = scale.mY;
  angle = angleIn;
  image = imageIn;
  color = colorIn;
  flags |= kEffectAlive;
  UpdateTransform();
  splash = SplashMotion{};
  SplashMotion& s = splash;
  s.age = 0;
  s.system = system;
  s.speedX = speed.mX;
  s.speedY = speed.mY;
  s.baseAlpha = color.mAlpha;
  s.baseScaleX = scaleX;
  s.baseScaleY = scaleY;
  scaleX *= 3.0f;
  scaleY *= 3.0f;
  color.mAlpha = 0;
  StepSplash();
}

void EffectSprite::StepSplash() {
  SplashMotion& s = splash;
  s.age += 10;
  const int32_t t = s.age;
  x += s.speedX;
  y += s.speedY;
  s.speedY += 0.1f;
  color.mAlpha = t < kFadeInTime ? s.baseAlpha * t / kFadeInTime : s.baseAlpha;
  s.speedX *= 1.005f;
  float k = 0.5f;
  if (t < kBurstAge) {
    k = 3.0f - static_cast<float>(t) / static_cast<float>(kBurstAge) * 2.5f;
  } else {
    flags &= static_cast<uint8_t>(~kEffectAlive);
    Burst(*this);
  }
  const float w = 0.1f * k * effect_math::CycleSine(t, kWobblePeriod);
  scaleX = (k + w) * s.baseScaleX;
  scaleY = (k - w) * s.baseScaleY;
  UpdateTransform();
}

}  // namespace Orvo
