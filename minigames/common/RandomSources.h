#pragma once

// The three sources of random numbers the mini-games draw from, and the one
// place that seeds them:
//   - RandomBelow on gGameRandomSeed (scene/model/SceneRandom.h): the deals
//     of most games, replayed from demos with the rest of the game;
//   - gEffectRandomSeed: the effect scenes, so that effects never disturb a
//     replay;
//   - our own generator in the manner of the C library's rand() (15 bits of
//     seed x 214013 + 2531011) with its shuffle written out, for the games
//     whose deals come from the standard shuffle of a sequence. glibc's
//     rand() and std::shuffle are never used: their sequences differ between
//     libraries and would deal other games on another machine.
// The program seeds our generator from the framework's random seed, which a
// demo file records and restores, so a replayed demo deals the same shuffles.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace Orvo {

// Starts at 1, as the C library's generator does before it is seeded.
extern uint32_t gCrtRandomSeed;

void SeedCrtRandom(uint32_t seed);
// The next number: bits 16..30 of the advanced seed, 0..32767.
int CrtRandom();

// The shuffle of the C++ library as it is written out for a generator of
// 15 bits: for i = 1 .. n - 1, item i changes places with item
// CrtRandom() mod (i + 1). n - 1 numbers are drawn.
template <typename T>
void CrtShuffle(std::span<T> items) {
  for (size_t i = 1; i < items.size(); ++i) {
    const size_t j = static_cast<size_t>(CrtRandom()) % (i + 1);
    std::swap(items[i], items[j]);
  }
}

// The three seeds at once: what tests and the harness save, set and put back.
struct MiniGameSeeds {
  uint32_t game = 0;    // gGameRandomSeed
  uint32_t effect = 0;  // gEffectRandomSeed
  uint32_t crt = 0;     // gCrtRandomSeed
};

MiniGameSeeds GetMiniGameSeeds();
void SetMiniGameSeeds(const MiniGameSeeds& seeds);

}  // namespace Orvo
