#pragma once

// The GoogleTest fixture most mini-game tests start from: a harness host,
// the game's fixture entered and ticked once so the game is active, and the
// game itself found and typed. Only test programs include it; the harness
// library stays free of GoogleTest for the fuzz targets.

#include <gtest/gtest.h>

#include "sceneobjects/minigame/SceneBaseGame.h"
#include "tests/minigames/harness/MiniGameHost.h"

namespace Orvo::mgtest {

template <typename Game>
class ActiveGameTest : public ::testing::Test {
 protected:
  // Installs and enters the fixture's location; the first update activates.
  void EnterActive(const MiniGameFixture& fixture) {
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    Bind();
    host.Tick();  // activates
    ASSERT_EQ(host.Status(), kMiniGameActive);
  }
  // Finds the location's game again, as after a reload.
  void Bind() {
    game = dynamic_cast<Game*>(host.Game());
    ASSERT_NE(game, nullptr);
  }

  MiniGameHost host;
  Game* game = nullptr;
};

}  // namespace Orvo::mgtest
