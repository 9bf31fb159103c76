#pragma once

// `cParticleSystem`: a fixed pool of particles and a fixed pool of emitters,
// stepped every 10 ms and drawn as transformed images. Nothing is allocated
// after Init: live particles are linked in place in spawn order, and a spawn
// takes the first free slot of the pool. Owners embed the system by value.

#include <cstdint>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/particles/ParticleShape.h"

namespace Orvo {

class Graphics;
class cParticleSystem;

struct Particle {
  uint16_t flags = 0;  // 0: free
  FloatPoint position;
  FloatPoint velocity;  // pixels per 10 ms step
  float angle = 0.0f;   // radians
  float red = 1.0f, green = 1.0f, blue = 1.0f;
  int32_t age = 0;   // ms
  int32_t life = 0;  // ms
  ParticlePreset* preset = nullptr;
  Particle* next = nullptr;
  Particle* previous = nullptr;
};

struct ParticleEmitter {
  static constexpr int kMaxPresets = 5;

  FloatPoint position;
  FloatPoint velocity;
  float red = 1.0f, green = 1.0f, blue = 1.0f;
  int32_t age = 0;
  // 0: one burst; > 0: emits that long after the delay; < 0: endless.
  int32_t life = 0;
  uint8_t active = 0;  // bit 0 while running
  int32_t startDelay = 0;
  float rate = 0.0f;  // per second; a burst's particle count
  ParticleShape positionShape;
  ParticleShape velocityShape;
  int32_t particleLife = 0;
  int32_t particleLifeSpread = 0;
  int32_t presetCount = 0;
  ParticlePreset* presets[kMaxPresets] = {};
  int32_t spawned = 0;
  cParticleSystem* system = nullptr;
  FloatPoint acceleration;
  float velocityDamping = 1.0f;
  float redSpread = 0.0f, greenSpread = 0.0f, blueSpread = 0.0f;
  float angleBase = 0.0f;
  float angleRange = 0.0f;

  void Start(int life, float rate, ParticlePreset* preset, const ParticleShape& positionShape,
             const ParticleShape& velocityShape, int particleLife, int particleLifeSpread, int startDelay);
  // One 10 ms step: moves, then spawns into the system's pool.
  void Update();
  bool IsActive() const { return (active & 1) != 0; }

 private:
  void InitParticle(Particle& p, ParticlePreset* preset) const;
};

class cParticleSystem {
 public:
  cParticleSystem() = default;
  cParticleSystem(const cParticleSystem&) = delete;
  cParticleSystem& operator=(const cParticleSystem&) = delete;
  virtual ~cParticleSystem() = default;

  // Allocates both pools: every particle free, every emitter inactive and
  // pointing at this system.
  void Init(int particleCount, int emitterCount);
  void Reset();
  // The first inactive emitter, else the first one (the caller restarts it);
  // null only for an empty pool.
  ParticleEmitter* GetFreeEmitter();

  // One step of the live particles of `preset` only.
  virtual void UpdatePreset(ParticlePreset* preset);
  // One step of every live particle, then of every active pool emitter.
  virtual void Update();
  void Draw(Graphics& g);

  // A linear pull towards `point` (no fall-off) on particles with the
  // attractor flag.
  void Attract(const FloatPoint& point, float strength, float radius);
  void AttractDamped(const FloatPoint& point, float strength, float radius, float damping);

  // The first free particle, linked at the end of the live list; null when
  // the pool is full.
  Particle* Spawn();

  int GetParticleCount() const { return static_cast<int>(mParticles.size()); }
  int GetEmitterCount() const { return static_cast<int>(mEmitters.size()); }
  ParticleEmitter* GetEmitter(int i) { return &mEmitters[i]; }
  Particle* GetFirstLive() const { return mFirstLive; }
  int CountLive() const;

  Matrix3x3 mTransform;  // particle space to the screen
  bool mEnabled = false;
  Graphics* mGraphics = nullptr;  // during Draw only
  float mRedMultiplier = 1.0f, mGreenMultiplier = 1.0f, mBlueMultiplier = 1.0f, mAlphaMultiplier = 1.0f;

 private:
  // Returns the particle after p in the live list.
  Particle* StepParticle(Particle* p);
  void Kill(Particle* p);

  std::vector<Particle> mParticles;
  std::vector<ParticleEmitter> mEmitters;
  Particle* mFirstLive = nullptr;
  Particle* mLastLive = nullptr;
  // No slot below this index is free; a spawn scans from here, which finds
  // the same first free slot as a scan from the start.
  size_t mFreeHint = 0;
};

}  // namespace Orvo
