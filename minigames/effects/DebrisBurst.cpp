// The debris collapse's spark burst.

#include "minigames/effects/DebrisBurst.h"

#include "scene/particles/ParticlePreset.h"

namespace Orvo {

// Prepares one emitter in the constructor and reuses it for each piece: FireAt moves the position
// shape to the given point and updates the emitter. mReady is set last, so after an early return
// FireAt does nothing.
DebrisBurst::DebrisBurst(float sweepY, cParticleSystem* system) : mSweepY(sweepY), mSystem(system) {
  ParticlePreset* spark = FindParticlePreset("debris_spark");
  if (spark == nullptr || system == nullptr) return;
  ParticleShape where;  // a point, moved onto each piece
  ParticleShape speed;
  speed.SetArc(0.0f, -2.0f, -1.0f, -1.5f, 1.0f, 1.0f);
  mEmitter.Start(0, 20.0f, spark, where, speed, 250, 250, 0);
  for (const char* name : {"debris_body0", "debris_body1", "debris_body2"}) {
    ParticlePreset* body = FindParticlePreset(name);
    // A missing body preset is skipped and the rest still load; the bound keeps the append inside
    // the presets array.
    if (body != nullptr && mEmitter.presetCount < ParticleEmitter::kMaxPresets)
      mEmitter.presets[mEmitter.presetCount++] = body;
  }
  mEmitter.system = system;
  mReady = true;
}

void DebrisBurst::FireAt(float x, float y) {
  if (!mReady) return;
  mEmitter.positionShape.SetArc(x, y, 10.0f, 0.0f, 1.0f, 1.0f);
  mEmitter.Update();
}

}  // namespace Orvo
