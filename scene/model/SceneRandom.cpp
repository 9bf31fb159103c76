// The game's random generator and the start-up tables that sit beside it.

#include "scene/model/SceneRandom.h"

#include <cmath>
#include <numbers>

namespace Orvo {

uint32_t gGameRandomSeed = kInitialRandomSeed;
uint32_t gEffectRandomSeed = kInitialRandomSeed;
uint32_t gStoredRandomSeed = 0;
std::array<float, kSinCosSteps + 1> gCosTable{};
std::array<float, kSinCosSteps + 1> gSinTable{};

int RandomNext15(uint32_t& seed) {
  seed = seed * 214013u + 2531011u;
  return static_cast<int>((seed >> 16) & 0x7FFF);
}

int RandomBelow(uint32_t& seed, int limit) {
  const int64_t r = RandomNext15(seed);
  return static_cast<int>(static_cast<int64_t>(limit) * r / 32768);
}

void StoreRandomSeed(uint32_t value) { gStoredRandomSeed = value; }

void FillSinCosTables() {
  // The tables hold both ends of the turn, so the last index is in range.
  for (int i = 0; i <= kSinCosSteps; ++i) {
    const double a = i * 2.0 * std::numbers::pi / kSinCosSteps;
    gCosTable[static_cast<size_t>(i)] = static_cast<float>(std::cos(a));
    gSinTable[static_cast<size_t>(i)] = static_cast<float>(std::sin(a));
  }
}

}  // namespace Orvo
