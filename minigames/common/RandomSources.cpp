// Our generator in the manner of the C library's rand(), and the seeds of
// the three random sources taken and set together.

#include "minigames/common/RandomSources.h"

#include "scene/model/SceneRandom.h"

namespace Orvo {

uint32_t gCrtRandomSeed = 1;

void SeedCrtRandom(uint32_t seed) { gCrtRandomSeed = seed; }

int CrtRandom() { return RandomNext15(gCrtRandomSeed); }

MiniGameSeeds GetMiniGameSeeds() { return MiniGameSeeds{gGameRandomSeed, gEffectRandomSeed, gCrtRandomSeed}; }

void SetMiniGameSeeds(const MiniGameSeeds& seeds) {
  gGameRandomSeed = seeds.game;
  gEffectRandomSeed = seeds.effect;
  gCrtRandomSeed = seeds.crt;
}

}  // namespace Orvo
