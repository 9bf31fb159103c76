// The effect generator's readings: one advance of gEffectRandomSeed each.

#include "minigames/effects/EffectRandom.h"

#include "scene/model/SceneRandom.h"

namespace Orvo::effect_random {

int32_t U() { return RandomNext15(gEffectRandomSeed); }

int32_t Below(int32_t n) { return static_cast<int32_t>((static_cast<int64_t>(U()) * n) >> 15); }

bool Coin() { return Below(100) < 50; }

float Span(float a, float b) { return a + static_cast<float>(U()) * b / 32768.0f; }

float Signed(float b) {
  RandomNext15(gEffectRandomSeed);
  // The whole seed as a signed value: its top 16 bits, sign included.
  const int32_t s = static_cast<int32_t>(gEffectRandomSeed) >> 16;
  return static_cast<float>(s) * b / 32768.0f;
}

}  // namespace Orvo::effect_random
