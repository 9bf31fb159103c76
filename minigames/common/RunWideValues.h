#pragma once

// The few values of the mini-games that live for the whole program run
// rather than per game object: the music game's button demonstration and
// the spider's win display. A game
// reads and writes them here; nothing in a game resets them, so each happens
// once per run. ResetMiniGameRunValues puts them back to their values at
// program start; SeedMiniGameRandom calls it, so every application started
// in one process begins a new run.

#include <cstdint>

namespace Orvo {

struct MiniGameRunValues {
  // Music: the demonstration of the eight buttons, once per run.
  bool musicDemoStarted = false;
  int32_t musicDemoStep = 0;
  bool musicNoteLit = false;
  // Spider: the cells lit one after another after a win, once per run.
  int32_t spiderWinTicks = 0;
  int32_t spiderNextCell = 0;
  int32_t spiderLastCell = -1;
};

extern MiniGameRunValues gMiniGameRunValues;

void ResetMiniGameRunValues();

}  // namespace Orvo
