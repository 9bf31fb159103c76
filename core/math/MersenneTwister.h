#pragma once

// The framework's random generator: the standard MT19937. One global
// instance, seeded with 4357 at start and again at start-up or from a demo
// file's header.

#include <cstdint>

namespace Orvo {

class MersenneTwister {
 public:
  static constexpr uint32_t kDefaultSeed = 4357;

  MersenneTwister() { Seed(kDefaultSeed); }

  // A seed of 0 means the default seed.
  void Seed(uint32_t seed);
  // The next number of the standard MT19937 sequence.
  uint32_t Next();

  const uint32_t* GetState() const { return mState; }
  int GetIndex() const { return mIndex; }

 private:
  static constexpr int kSize = 624;
  uint32_t mState[kSize];
  int mIndex = kSize;
};

extern MersenneTwister gMersenneTwister;

// Seeds gMersenneTwister (0 means 4357).
void SeedRandom(uint32_t seed);

}  // namespace Orvo
