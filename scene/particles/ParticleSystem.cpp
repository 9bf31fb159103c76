// Stepping, spawning, attracting and drawing particles.

#include "scene/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "render/graphics/Graphics.h"
#include "render/graphics/GraphicsQuad.h"
#include "render/image/Image.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticleMatrix.h"

namespace Orvo {

namespace {

// Runs pooled particles in fixed 10 ms steps. Init comes first: it sizes the pools, fills the sine
// table and points the emitters at their system. An update steps the live particles and then the
// active emitters, which claim slots through Spawn and fill them in, so a new particle first moves
// on the following step. The live list links slots inside mParticles, so that vector must not be
// resized while particles are live. Draw derives the look from age and preset keys and changes no
// particle.
constexpr int kStepMs = 10;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A key value at fraction t of the life, around the key centre c. A centre of
// 0 (or 1 and beyond) would divide by zero: the start (or finish) value
// stands in for the empty half.
float KeyValue(float t, float c, float start, float center, float finish) {
  // With c = 0.25 and t = 0.625 the second half is 0.375 / 0.75 = 0.5 through, so the result lies
  // midway between centre and finish.
  if (t <= c) return c > 0.0f ? start + (t / c) * (center - start) : start;
  return 1.0f - c > 0.0f ? center + ((t - c) / (1.0f - c)) * (finish - center) : finish;
}

// Fraction of a cycle: (time scale x age mod period) / period when the period
// is positive, else the life fraction t.
float CycleFraction(const Particle& p, int32_t period, float t) {
  if (period <= 0) return t;
  // Widened so that time scale times age cannot overflow. At time scale 1, a period of 400 and an
  // age of 1000 leave 200, giving 0.5. The preset must not be null; Draw skips particles without
  // one beforehand.
  const int64_t scaled = static_cast<int64_t>(p.preset->timeScale) * p.age;
  return static_cast<float>(scaled % period) / static_cast<float>(period);
}


// Rounds before clamping: key 255 at factor 0.5 and multiplier 1 is 127.5, which becomes 128.
int ColorChannel(float key, float factor, float multiplier) {
  return std::clamp(RoundHalfToEven(static_cast<double>(key * factor * multiplier)), 0, 255);
}

}  // namespace

// ---- emitters ----

void ParticleEmitter::Start(int emitterLife, float emitterRate, ParticlePreset* preset,
                            const ParticleShape& positionShapeIn, const ParticleShape& velocityShapeIn,
                            int life0, int lifeSpread, int delay) {
  positionShape = positionShapeIn;
  velocityShape = velocityShapeIn;
  if (positionShape.type == ParticleShape::kBox)
    position = {(positionShape.f1 + positionShape.f3) * 0.5f, (positionShape.f2 + positionShape.f4) * 0.5f};
  else
    position = {positionShape.f1, positionShape.f2};
  velocity = {0.0f, 0.0f};
  red = green = blue = 1.0f;
  age = 0;
  life = emitterLife;
  startDelay = delay;
  rate = emitterRate;
  particleLife = life0;
  particleLifeSpread = lifeSpread;
  // Start resets the list to a single preset, so further ones, up to kMaxPresets, have to be added
  // after it.
  presetCount = 1;
  presets[0] = preset;
  spawned = 0;
  acceleration = {0.0f, 0.0f};
  velocityDamping = 1.0f;
  redSpread = greenSpread = blueSpread = 0.0f;
  angleBase = 0.0f;
  angleRange = 2.0f * 3.14159265358979f;
  active |= 1;
}

void ParticleEmitter::InitParticle(Particle& p, ParticlePreset* preset) const {
  p.flags = static_cast<uint16_t>(preset ? preset->flags : 0);
  p.preset = preset;
  p.age = 0;
  p.life = particleLife + (particleLifeSpread > 0 ? RandomBelow(gEffectRandomSeed, particleLifeSpread) : 0);
  p.velocity = {0.0f, 0.0f};
  // The velocity shape must come first: RandomPoint overwrites the velocity, while RandomPolar
  // below adds to it.
  velocityShape.RandomPoint(&p.velocity);
  if (positionShape.type != ParticleShape::kAlignedArc) {
    positionShape.RandomPoint(&p.position);
    p.angle = angleBase + EffectRandomFraction() * angleRange;
  } else {
    const float emission = positionShape.RandomPolar(&p.position, &p.velocity);
    p.angle = (p.flags & kParticleAngleFromEmission) ? emission : angleBase + EffectRandomFraction() * angleRange;
  }
  // Draw applies the angle only under this flag, so a non-zero start angle turns it on even when
  // the preset does not ask for rotation.
  if (p.angle != 0.0f) p.flags |= kParticleRotate;
}

void ParticleEmitter::Update() {
  age += kStepMs;
  const int32_t elapsed = age - startDelay;
  // During the delay the emitter neither moves nor spawns.
  if (elapsed < 0) return;
  position.mX += velocity.mX;
  position.mY += velocity.mY;
  positionShape.Move(velocity);
  velocity.mX = velocity.mX * velocityDamping + acceleration.mX;
  velocity.mY = velocity.mY * velocityDamping + acceleration.mY;

  // Takes the total due so far minus what was made, so fractions carry over between steps. At 30
  // per second, 10 ms gives 0.3 and no particle, 20 ms gives 0.6 and the first one, 30 ms gives
  // 0.9 and nothing new.
  const int count = life != 0 ? RoundHalfToEven(static_cast<double>(static_cast<float>(elapsed) * rate) * 0.001) - spawned
                              : RoundHalfToEven(rate);
  int made = 0;
  for (int i = 0; i < count && system; ++i) {
    Particle* p = system->Spawn();
    // With a full pool a timed emitter still owes the remainder, because only made particles are
    // counted; a burst loses it, as it ends with this step.
    if (!p) break;
    p->red = Clamp01(red + redSpread * EffectRandomFraction());
    p->green = Clamp01(green + greenSpread * EffectRandomFraction());
    p->blue = Clamp01(blue + blueSpread * EffectRandomFraction());
    const int index = presetCount > 0 ? RandomBelow(gEffectRandomSeed, presetCount) : 0;
    InitParticle(*p, presetCount > 0 ? presets[std::min(index, kMaxPresets - 1)] : nullptr);
    ++made;
  }
  spawned += made;
  // A life of 0 ends on the first step past the delay, which makes it a single burst; a negative
  // life never gets here.
  if (life >= 0 && elapsed >= life) active &= ~1;
}

// ---- the system ----

void cParticleSystem::Init(int particleCount, int emitterCount) {
  FillParticleSineTable();
  mParticles.assign(static_cast<size_t>(std::max(particleCount, 0)), Particle{});
  mEmitters.assign(static_cast<size_t>(std::max(emitterCount, 0)), ParticleEmitter{});
  for (ParticleEmitter& e : mEmitters) e.system = this;
  // The old links pointed into the previous pool storage, so the list has to start empty.
  mFirstLive = mLastLive = nullptr;
  mFreeHint = 0;
  mTransform.SetIdentity();
  mRedMultiplier = mGreenMultiplier = mBlueMultiplier = mAlphaMultiplier = 1.0f;
}

// Keeps the pools, the transform and the colour multipliers; emitters are only switched off and
// retain their settings until the next Start.
void cParticleSystem::Reset() {
  for (Particle& p : mParticles) p = Particle{};
  for (ParticleEmitter& e : mEmitters) e.active = 0;
  mFirstLive = mLastLive = nullptr;
  mFreeHint = 0;
}

ParticleEmitter* cParticleSystem::GetFreeEmitter() {
  if (mEmitters.empty()) return nullptr;
  for (ParticleEmitter& e : mEmitters)
    if (!e.IsActive()) return &e;
  return &mEmitters.front();
}

Particle* cParticleSystem::Spawn() {
  for (size_t i = mFreeHint; i < mParticles.size(); ++i) {
    Particle& p = mParticles[i];
    if (p.flags != 0) continue;
    mFreeHint = i + 1;
    p.flags = kParticleLive;  // holds the slot until the emitter fills it in
    p.next = nullptr;
    p.previous = mLastLive;
    if (mLastLive)
      mLastLive->next = &p;
    else
      mFirstLive = &p;
    mLastLive = &p;
    return &p;
  }
  // Further spawns fail without a scan until Kill lowers the hint.
  mFreeHint = mParticles.size();
  return nullptr;
}

// p must be in the live list; a missing neighbour on either side means that end of the list moves.
void cParticleSystem::Kill(Particle* p) {
  if (p->previous)
    p->previous->next = p->next;
  else
    mFirstLive = p->next;
  if (p->next)
    p->next->previous = p->previous;
  else
    mLastLive = p->previous;
  p->flags = 0;
  p->next = p->previous = nullptr;
  // The hint only drops here: with a hint of 8, freeing slot 3 makes it 3, while freeing slot 10
  // leaves it at 8.
  mFreeHint = std::min(mFreeHint, static_cast<size_t>(p - mParticles.data()));
}

Particle* cParticleSystem::StepParticle(Particle* p) {
  // Read before anything else, because Kill clears the link.
  Particle* next = p->next;
  p->age += kStepMs;
  // Tested before the move, so a life of 100 gives nine moves and ends on the tenth step.
  if (p->age >= p->life) {
    Kill(p);
    return next;
  }
  const ParticlePreset* preset = p->preset;
  p->position.mX += p->velocity.mX;
  p->position.mY += p->velocity.mY;
  if (preset) {
    // A period of 0 has no wobble rather than a division by zero.
    if ((p->flags & kParticleWobble) && preset->sinePeriod != 0) {
      // With a period of 2000, age 500 gives 500 x 1024 / 2000 = 256, the sine's peak. The mask
      // wraps later cycles and relies on the table size being a power of two. The result is added
      // to the velocity, not the position.
      const int64_t index = static_cast<int64_t>(p->age) * kParticleSineSteps / preset->sinePeriod;
      p->velocity.mX += gParticleSineTable[static_cast<size_t>(index & (kParticleSineSteps - 1))] *
                        preset->sineAmplitude;
    }
    if ((p->flags & kParticleBounce) && p->position.mY > preset->floor) {
      p->velocity.mY = -p->velocity.mY;
      p->position.mY = preset->floor;
    }
    // The above-floor test wins when both flags are set. It follows the bounce, so a particle just
    // put back on the floor does not count as below it.
    const bool dies = (p->flags & kParticleDieAboveFloor)   ? preset->floor > p->position.mY
                      : (p->flags & kParticleDieBelowFloor) ? preset->floor < p->position.mY
                                                            : false;
    if (dies) {
      Kill(p);
      return next;
    }
    // Damping also covers the gravity just added, so speed levels off: gravity 0.1 with damping
    // 0.9 settles at 0.9 per step. The new velocity takes effect on the next step.
    p->velocity.mX = (p->velocity.mX + preset->gravity.mX) * preset->damping;
    p->velocity.mY = (p->velocity.mY + preset->gravity.mY) * preset->damping;
  }
  return next;
}

void cParticleSystem::Update() {
  for (Particle* p = mFirstLive; p;) p = StepParticle(p);
  for (ParticleEmitter& e : mEmitters)
    if (e.IsActive()) e.Update();
}

// Emitters do not run here. A null preset selects the particles that have none.
void cParticleSystem::UpdatePreset(ParticlePreset* preset) {
  for (Particle* p = mFirstLive; p;) p = p->preset == preset ? StepParticle(p) : p->next;
}

void cParticleSystem::Attract(const FloatPoint& point, float strength, float radius) {
  AttractDamped(point, strength, radius, 1.0f);
}

void cParticleSystem::AttractDamped(const FloatPoint& point, float strength, float radius, float damping) {
  for (Particle* p = mFirstLive; p; p = p->next) {
    if (!(p->flags & kParticleAttracted)) continue;
    p->velocity.mX *= damping;
    p->velocity.mY *= damping;
    const float dx = point.mX - p->position.mX;
    const float dy = point.mY - p->position.mY;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The pull grows with distance and `radius` only scales it, without cutting it off: strength 2
    // and radius 100 add 1 to the velocity from 50 pixels away. The radius must not be 0.
    const float k = d >= 0.001f ? strength / radius : strength;
    p->velocity.mX += dx * k;
    p->velocity.mY += dy * k;
  }
}

int cParticleSystem::CountLive() const {
  int n = 0;
  for (const Particle* p = mFirstLive; p; p = p->next) ++n;
  return n;
}

void cParticleSystem::Draw(Graphics& g) {
  mGraphics = &g;
  const int32_t oldMode = g.GetDrawMode();
  g.SetColorizeImages(true);
  for (const Particle* p = mFirstLive; p; p = p->next) {
    const ParticlePreset* preset = p->preset;
    if (!preset || preset->flags == 0 || !preset->image) continue;
    // A life of 0 or less has no fraction to speak of: the start keys stand.
    float t = 0.0f;
    if (p->life > 0) {
      // Keeping only the fraction repeats the keys timeScale times per life: scale 2, age 750 and
      // life 1000 give 1.5, so t = 0.5.
      const float x = static_cast<float>(static_cast<int64_t>(preset->timeScale) * p->age) / p->life;
      t = x - std::floor(x);
    }
    const float c = preset->colorCenter;
    const ParticleKey& s = preset->startKey;
    const ParticleKey& m = preset->centerKey;
    const ParticleKey& f = preset->finishKey;

    ParticlePlacement placement;
    if (p->flags & kParticleBaseTransform) placement.baseTransform = &preset->baseTransform;
    if (p->flags & kParticleRotate) {
      const float tr = CycleFraction(*p, preset->rotationPeriod, t);
      placement.rotate = true;
      // The key's rotation is an offset on top of the particle's own start angle.
      placement.angle = KeyValue(tr, preset->rotationCenter, s.rotation, m.rotation, f.rotation) + p->angle;
    }
    if (p->flags & kParticleScaleKeys) {
      const float ts = CycleFraction(*p, preset->scalePeriod, t);
      placement.scale = true;
      placement.scaleX = KeyValue(ts, preset->scaleCenter, s.scaleX, m.scaleX, f.scaleX);
      placement.scaleY = KeyValue(ts, preset->scaleCenter, s.scaleY, m.scaleY, f.scaleY);
    }
    placement.x = p->position.mX;
    placement.y = p->position.mY;
    const Matrix3x3 matrix = ParticleMatrix(placement, mTransform);

    // Set for each particle, since additive and normal ones are mixed in the live list.
    g.SetDrawMode((p->flags & kParticleAdditive) ? 1 : 0);
    g.SetColor(RgbaColor(ColorChannel(KeyValue(t, c, s.red, m.red, f.red), p->red, mRedMultiplier),
                         ColorChannel(KeyValue(t, c, s.green, m.green, f.green), p->green, mGreenMultiplier),
                         ColorChannel(KeyValue(t, c, s.blue, m.blue, f.blue), p->blue, mBlueMultiplier),
                         ColorChannel(KeyValue(t, c, s.alpha, m.alpha, f.alpha), 1.0f, mAlphaMultiplier)));
    // Centred on the origin, so that rotation and scale act about the middle of the image.
    SceneQuad quad;
    quad.SetCentered(static_cast<float>(preset->sourceRect.mWidth), static_cast<float>(preset->sourceRect.mHeight));
    g.DrawImageTransformed(preset->image, quad, matrix, preset->sourceRect);
  }
  g.SetColorizeImages(false);
  g.SetDrawMode(oldMode);
  mGraphics = nullptr;
}

}  // namespace Orvo
