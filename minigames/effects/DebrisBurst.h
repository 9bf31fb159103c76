#pragma once

// The spark burst of one collapse tick of the debris scene: a one-shot
// emitter of "debris_spark" with the three "debris_body" presets, fired once
// at every piece that passes its floor in that tick. Built anew each tick,
// so the presets are looked up when they are used.

#include "scene/particles/ParticleSystem.h"

namespace Orvo {

struct DebrisBurst {
  // Without "debris_spark" or a particle system the burst does nothing.
  DebrisBurst(float sweepY, cParticleSystem* system);

  // round(rate) particles from a disc of radius 10 around (x, y).
  void FireAt(float x, float y);
  bool IsReady() const { return mReady; }

  float mSweepY;
  cParticleSystem* mSystem;  // not owned
  ParticleEmitter mEmitter;

 private:
  bool mReady = false;
};

}  // namespace Orvo
