#pragma once

// The readings of the effect generator (gEffectRandomSeed) that the effect
// sprites and their scenes draw from. Each call advances the seed once; the
// order of the calls is part of an effect's look, so a seed replays it.

#include <cstdint>

namespace Orvo::effect_random {

// u: bits 16..30 of the advanced seed, 0..32767.
int32_t U();
// R(n) = (u x n) >> 15: an integer 0..n-1.
int32_t Below(int32_t n);
// R(100) < 50.
bool Coin();
// a + u x b / 32768.
float Span(float a, float b);
// s x b / 32768 with s the seed shifted right arithmetically by 16
// (-32768..32767): a float in [-b, b).
float Signed(float b);

}  // namespace Orvo::effect_random
