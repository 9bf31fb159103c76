// The spices: a click opens or closes a pot, the partner of the open pot
// takes the pair away, a pot of another pair closes the open one and becomes
// the open pot; a pair being taken away still takes clicks until its fade
// ends; a save closes the open pot; no win while the game is hidden; after
// a skip the remaining pairs are shown and taken away, 500 ms a step, each
// step put on the win time, and a skipped game left meanwhile comes back
// with every pair gone. Played to a win by the solver, and restored.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/Format.h"
#include "minigames/memory/SpicesMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class SpicesTest : public mgtest::ActiveGameTest<SpicesMiniGame> {
 protected:
  void EnterSpices() { EnterActive(mgtest::SpicesFixture()); }
  SceneObject* Pot(int i) { return host.Find(FormatString("pot%d", i)); }
  SceneObject* Lid(int i) {
    SceneObject* closed = host.Find(FormatString("cover_closed%d", i));
    return closed->IsEffectivelyVisible() ? closed : host.Find(FormatString("cover_opened%d", i));
  }
  void Click(int i) {
    ASSERT_TRUE(host.ClickObject(Lid(i)->mId));
    host.Tick();
  }
  void WaitForFades() {
    host.RunUntil(
        [&] {
          for (int i = 0; i < 14; ++i)
            if (Pot(i)->mCurrentEffect != nullptr) return false;
          return true;
        },
        500);
  }
  // One character a pot: 'c' closed, 'O' open, '.' gone.
  std::string Board() {
    std::string board;
    for (int i = 0; i < 14; ++i) {
      if (!Pot(i)->IsEffectivelyVisible()) {
        board += '.';
      } else {
        board += game->IsOpen(i) ? 'O' : 'c';
      }
    }
    return board;
  }

};

TEST_F(SpicesTest, OpenPotClickedAgainCloses) {
  EnterSpices();
  Click(5);
  EXPECT_EQ(Board(), "cccccOcccccccc");
  EXPECT_EQ(game->GetOpenPot(), 5);
  Click(5);
  EXPECT_EQ(Board(), "cccccccccccccc");
  EXPECT_EQ(game->GetOpenPot(), -1);
  EXPECT_EQ(host.CountSound("once LOC_25_GAME_OPEN"), 2);
}

TEST_F(SpicesTest, PotOfAnotherPairClosesTheFirstAndIsTheNewOpenPot) {
  EnterSpices();
  Click(0);
  Click(3);
  EXPECT_EQ(Board(), "cccOcccccccccc");
  EXPECT_EQ(game->GetOpenPot(), 3);
  // Its partner now takes the pair away; the first pot stays.
  Click(2);
  EXPECT_EQ(game->GetOpenPot(), -1);
  WaitForFades();
  EXPECT_EQ(Board(), "cc..cccccccccc");
  for (const char* id : {"spice2", "spice3", "cover_opened3", "cover_closed2"})
    EXPECT_FALSE(host.Find(id)->IsEffectivelyVisible()) << id;
  EXPECT_EQ(host.CountSound("once LOC_25_GAME_OPEN"), 3);
}

TEST_F(SpicesTest, PairBeingTakenAwayTakesClicksUntilItsFadeEnds) {
  EnterSpices();
  Click(8);
  Click(9);
  ASSERT_NE(Pot(9)->mCurrentEffect, nullptr);
  const ScenePoint lid = mgtest::MiniGameHost::CentreOf(*Lid(9));
  host.Tick(10);
  ASSERT_NE(Pot(9)->mCurrentEffect, nullptr);
  EXPECT_TRUE(Lid(9)->HitTest(static_cast<int32_t>(lid.mX), static_cast<int32_t>(lid.mY)));
  host.ClearSounds();
  host.Click(lid.mX, lid.mY);
  EXPECT_EQ(host.CountSound("once LOC_25_GAME_OPEN"), 1);
  // 300 ms after the match the pot is gone and takes nothing.
  host.RunUntil([&] { return Pot(9)->mCurrentEffect == nullptr; }, 100);
  EXPECT_LE(host.TicksRun(), 1 + 2 + 31);
  EXPECT_FALSE(Pot(9)->IsEffectivelyVisible());
  host.ClearSounds();
  host.Click(lid.mX, lid.mY);
  EXPECT_EQ(host.CountSound("once LOC_25_GAME_OPEN"), 0);
}

TEST_F(SpicesTest, SavedOrLeftWithAPotOpenComesBackClosed) {
  EnterSpices();
  Click(0);
  Click(1);
  WaitForFades();
  Click(6);
  ASSERT_EQ(Board(), "..ccccOccccccc");
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(Board(), "..cccccccccccc");
  EXPECT_EQ(game->GetOpenPot(), -1);
  // Leaving stores the lids as they are; the pot still comes back closed.
  host.Tick();
  Click(11);
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(Board(), "..cccccccccccc");
  host.Tick();
  Click(12);
  Click(13);
  WaitForFades();
  EXPECT_EQ(Board(), "..cccccccccc..");
}

TEST_F(SpicesTest, NotWonWhileTheGameIsHidden) {
  EnterSpices();
  game->SetVisible(false);
  for (int i = 0; i < 14; ++i) Pot(i)->SetVisible(false);
  host.Tick(5);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  game->SetVisible(true);
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

TEST_F(SpicesTest, SkipShowsAndTakesAwayTheRemainingPairsOnTheWinTime) {
  EnterSpices();
  for (int k = 0; k < 4; ++k) {
    Click(2 * k);
    Click(2 * k + 1);
  }
  WaitForFades();
  Click(12);  // open: the skip closes it first
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(Board(), "........cccccc");
  std::vector<std::string> seen;
  int finishedAt = 0;
  for (int tick = 1; tick <= 1000 && finishedAt == 0; ++tick) {
    const std::string before = Board();
    host.Tick();
    if (Board() != before) seen.push_back(std::to_string(tick) + " " + Board());
    if (host.Status() == kMiniGameFinished) finishedAt = tick;
  }
  // Each pair shown open, then faded out 500 ms later (gone 300 ms after).
  EXPECT_EQ(seen, (std::vector<std::string>{"1 ........OOcccc", "81 ..........cccc", "103 ..........OOcc",
                                            "183 ............cc", "205 ............OO", "285 .............."}));
  // 3 x 2 x 500 ms on the plain 3000 ms: the timer passes 6000 at 601.
  EXPECT_EQ(finishedAt, 601);
}

// The reveal is not kept: a game left in the middle of it comes back with
// every pot, lid and spice gone, as the reveal ends.
TEST_F(SpicesTest, SkippedAndLeftDuringTheRevealComesBackWithEveryPairGone) {
  EnterSpices();
  Click(0);
  Click(1);
  WaitForFades();
  Click(6);
  host.PressButton("btn_skip");
  host.Tick(50);  // the first pair left is shown open
  ASSERT_EQ(Board(), "..OOcccccccccc");
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(Board(), "..............");
  for (int i = 0; i < 14; ++i)
    for (const char* part : {"cover_closed%d", "cover_opened%d", "spice%d"})
      EXPECT_FALSE(host.Find(FormatString(part, i))->IsEffectivelyVisible()) << FormatString(part, i);
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 600));
  EXPECT_EQ(Board(), "..............");
}

TEST_F(SpicesTest, SolverWins) {
  EnterSpices();
  Click(4);  // a pot left open
  std::string why;
  ASSERT_TRUE(mgtest::SolveSpices(host, &why)) << why;
  WaitForFades();
  EXPECT_EQ(Board(), "..............");
}

}  // namespace
}  // namespace Orvo
