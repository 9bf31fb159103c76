/*
 * Produces 32-bit pseudo-random numbers from a 624-word state that Seed fills from one number and
 * Next renews in a batch whenever all its words are used.
 */
#include "core/math/MersenneTwister.h"

namespace Orvo {

MersenneTwister gMersenneTwister;

void MersenneTwister::Seed(uint32_t seed) {
  if (seed == 0) seed = kDefaultSeed;
  mState[0] = seed;
  for (int i = 1; i < kSize; ++i) {
    mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
  }
  // Marks the state as used up, so the first Next renews it before returning a number.
  mIndex = kSize;
}

uint32_t MersenneTwister::Next() {
  constexpr int kShift = 397;
  constexpr uint32_t kMatrix = 0x9908B0DFu;
  if (mIndex >= kSize) {
    for (int i = 0; i < kSize; ++i) {
      const uint32_t y = (mState[i] & 0x80000000u) | (mState[(i + 1) % kSize] & 0x7FFFFFFFu);
      // Renewal is in place and in order: from i = 227 on, (i + 397) % 624 picks words already
      // renewed in this pass.
      mState[i] = mState[(i + kShift) % kSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    mIndex = 0;
  }
  uint32_t y = mState[mIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

void SeedRandom(uint32_t seed) { gMersenneTwister.Seed(seed); }

}  // namespace Orvo
