#pragma once

// The start-up of the mini-games: their classes installed in the scene
// engine's object factory (type ids 56..100, one line per game), and our
// shuffle generator seeded from the framework's random seed. The game
// application calls both once at start-up, after the demo file's header was
// read (it carries the seed of a recorded run) and before any scene loads.
// A game not registered yet is made as the plain mini-game base carrying its
// own type id.

#include <cstdint>

namespace Orvo {

void RegisterMiniGames();
// frameworkSeed: the seed the framework's generator got at start-up, or
// the one a played demo recorded. Also starts a new run of the mini-games'
// run-wide values (RunWideValues.h).
void SeedMiniGameRandom(uint32_t frameworkSeed);

}  // namespace Orvo
