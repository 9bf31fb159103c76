// The effect scenes and the credits through the mini-game harness: the saved
// stage survives leaving and entering the location and a progress file, and
// a reload shows what the stage says (floating pieces, the hanging cloud, or
// nothing); the credits switch to the empty play mode at every entry and
// send one request, however many clicks come.

#include <gtest/gtest.h>

#include "minigames/credits/CreditsMiniGame.h"
#include "minigames/effects/DebrisMiniGame.h"
#include "minigames/effects/DustMiniGame.h"
#include "minigames/effects/FeatherMiniGame.h"
#include "minigames/effects/SplashMiniGame.h"
#include "scene/state/SceneStateManager.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/MiniGameHost.h"

namespace Orvo::mgeffects_test {
namespace {

using mgtest::MiniGameHost;

// Plays the effect scenes and the credits through the mini-game host and checks what is there
// after a return to the location. Entered installs a fixture, enters it and hands back the game as
// its own type, or null if it is another type. The effect tests then set the fx_stage variable,
// tick the host and call LiveAfterReEnter, which leaves and enters again or goes through a
// progress file. After that the game is fetched from the host again, not through the earlier
// pointer.
template <typename Game>
Game* Entered(MiniGameHost& host, const mgtest::MiniGameFixture& fixture) {
  host.Install(fixture);
  EXPECT_TRUE(host.Enter(fixture.name));
  return dynamic_cast<Game*>(host.Game());
}

// Failures are recorded with EXPECT because gtest's ASSERT macros need a function returning void.
// If the game has the wrong type, the result is 0 and the test has already failed.
template <typename Game>
size_t LiveAfterReEnter(MiniGameHost& host, bool throughProgressFile) {
  EXPECT_TRUE(throughProgressFile ? host.SaveAndReload() : host.ReEnter());
  auto* game = dynamic_cast<Game*>(host.Game());
  EXPECT_NE(game, nullptr);
  return game != nullptr ? game->GetPool().GetLive().size() : 0;
}

// Each case gets a fresh host, so no stage carries over. Once stage 2 has begun, a reload goes
// straight to kDone with no pieces, whether it was left 10 ticks in or saved after 200.
TEST(EffectsSavedState, DebrisReloadsFloatingOrEmptyByItsStage) {
  struct Case {
    const char* name;
    int pauseTicks;  // -1: still scattered
    bool throughFile;
    size_t pieces;
    int32_t state;
  };
  const Case cases[] = {
      {"scattered, left", -1, false, 100, cDebrisMiniGame::kScattered},
      {"scattered, saved", -1, true, 100, cDebrisMiniGame::kScattered},
      {"pause, left", 10, false, 0, cDebrisMiniGame::kDone},
      {"collapse, saved", 200, true, 0, cDebrisMiniGame::kDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MiniGameHost host;
    auto* game = Entered<cDebrisMiniGame>(host, mgtest::DebrisFixture());
    ASSERT_NE(game, nullptr);
    host.State().SetIntVar("fx_stage", 1);
    host.Tick(3);
    // With -1 stage 2 is never set, and the reload sees stage 1.
    if (c.pauseTicks >= 0) {
      host.State().SetIntVar("fx_stage", 2);
      host.Tick(c.pauseTicks);
    }
    // This call has to come first, since the state checked below is that of the game after the
    // reload.
    EXPECT_EQ(LiveAfterReEnter<cDebrisMiniGame>(host, c.throughFile), c.pieces);
    EXPECT_EQ(dynamic_cast<cDebrisMiniGame*>(host.Game())->GetState(), c.state);
  }
}

TEST(EffectsSavedState, FeathersStillFallingAreGoneAfterAReload) {
  MiniGameHost host;
  ASSERT_NE(Entered<cFeatherMiniGame>(host, mgtest::FeatherFixture()), nullptr);
  host.State().SetIntVar("fx_stage", 1);
  host.Tick(20);
  EXPECT_EQ(dynamic_cast<cFeatherMiniGame*>(host.Game())->GetPool().GetLive().size(), 50u);
  EXPECT_EQ(LiveAfterReEnter<cFeatherMiniGame>(host, true), 0u);
  // A few more ticks show that the saved stage does not start the feathers again later.
  host.Tick(5);
  EXPECT_EQ(dynamic_cast<cFeatherMiniGame*>(host.Game())->GetPool().GetLive().size(), 0u);
}

// One host goes through both halves: a plain return during stage 1, then a progress file once
// stage 2 has begun.
TEST(EffectsSavedState, DustHangsAgainWhileSettledAndIsGoneOnceDissolving) {
  MiniGameHost host;
  ASSERT_NE(Entered<cDustMiniGame>(host, mgtest::DustFixture()), nullptr);
  host.State().SetIntVar("fx_stage", 1);
  host.Tick(40);
  EXPECT_EQ(LiveAfterReEnter<cDustMiniGame>(host, false), 105u) << "saved while pouring: the full cloud";
  host.State().SetIntVar("fx_stage", 2);
  // A single tick is enough for the game to notice stage 2 and go to kPause, so the save catches
  // it at the very start of that stage.
  host.Tick(1);
  EXPECT_EQ(dynamic_cast<cDustMiniGame*>(host.Game())->GetState(), cDustMiniGame::kPause);
  EXPECT_EQ(LiveAfterReEnter<cDustMiniGame>(host, true), 0u);
}

TEST(EffectsSavedState, SplashPlayedOnceShowsNothingAfterAReload) {
  MiniGameHost host;
  ASSERT_NE(Entered<cSplashMiniGame>(host, mgtest::SplashFixture()), nullptr);
  host.State().SetIntVar("fx_stage", 1);
  host.Tick(30);
  EXPECT_GT(dynamic_cast<cSplashMiniGame*>(host.Game())->GetPool().GetLive().size(), 0u);
  EXPECT_EQ(LiveAfterReEnter<cSplashMiniGame>(host, true), 0u);
  // The splash is given 60 ticks to reach kDone, while the debris test expects that state right
  // after the reload.
  host.Tick(60);
  EXPECT_EQ(dynamic_cast<cSplashMiniGame*>(host.Game())->GetState(), cSplashMiniGame::kDone);
  EXPECT_EQ(dynamic_cast<cSplashMiniGame*>(host.Game())->GetPool().GetLive().size(), 0u);
}

// The interface list and the request count run on across visits, so the second visit adds to both:
// two INT_EMPTY entries and two requests.
TEST(EffectsSavedState, CreditsEmptyThePlayModeAtEveryEntryAndAskOnce) {
  MiniGameHost host;
  auto* credits = Entered<CreditsMiniGame>(host, mgtest::CreditsFixture());
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(host.Screen().interfaces, (std::vector<std::string>{"INT_EMPTY"}));
  for (int i = 0; i < 4; ++i) {
    host.Click(500, 400);
    host.Tick();
  }
  EXPECT_EQ(host.Screen().saveAndQuitRequests, 1);
  ASSERT_TRUE(host.ReEnter());
  EXPECT_EQ(host.Screen().interfaces, (std::vector<std::string>{"INT_EMPTY", "INT_EMPTY"}));
  host.Click(500, 400);
  // No tick follows this click, so the request must come from the click itself.
  EXPECT_EQ(host.Screen().saveAndQuitRequests, 2) << "a new visit arms it again";
}

}  // namespace
}  // namespace Orvo::mgeffects_test
