#pragma once

// The game's linear congruential generator and its two seeds: one for the
// games and play modes (replayed from demos), one for effects, so that
// effects never disturb a replay.

#include <array>
#include <cstdint>

namespace Orvo {

// Both start at 125423.
inline constexpr uint32_t kInitialRandomSeed = 125423;
extern uint32_t gGameRandomSeed;
extern uint32_t gEffectRandomSeed;

// Advances the seed (seed x 214013 + 2531011, wrapping) and returns bits
// 16..30 of the new seed: 0..32767.
int RandomNext15(uint32_t& seed);
// limit x r / 32768 for the next r, truncated toward zero: 0 .. limit - 1 for
// any positive limit. The product is wide, so large limits are sound too.
int RandomBelow(uint32_t& seed, int limit);

// Kept for the camera set-up of the game's start; nothing reads them.
void StoreRandomSeed(uint32_t value);
extern uint32_t gStoredRandomSeed;

// Cosines and sines of i x 2 pi / 1024 for i = 0 .. 1024 (both ends).
inline constexpr int kSinCosSteps = 1024;
extern std::array<float, kSinCosSteps + 1> gCosTable;
extern std::array<float, kSinCosSteps + 1> gSinTable;
void FillSinCosTables();

}  // namespace Orvo
