// The collapse board: drops read from "<L>ball<k>" in decimal, clone ids
// "ball" + deal + row + column, the start sound; clicks ignored while balls
// drop or move and on empty places; a lone ball removing nothing but ending
// a board with no group, which deals the same level again with new
// colours; a vertical group of three letting the balls above fall three
// rows; a column gap closed; the win after the last level, a skip, and a
// reload starting at level 1. Level data that break the rules (a full
// column, a column or colour out of range, a missing drop, a level count
// past 9) are skipped or refused with a log line and never reach outside
// the board.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/util/Format.h"
#include "minigames/boards/CollapseMiniGame.h"
#include "minigames/common/RandomSources.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/mgboards/BoardsTestSupport.h"

namespace Orvo {
namespace {

using Levels = std::vector<std::vector<std::pair<int, int>>>;

class CollapseTest : public mgtest::ActiveGameTest<CollapseMiniGame> {
 protected:
  void Enter(const Levels& levels, const std::string& count, uint32_t crtSeed = 11) {
    host.SetSeeds({1, 1, crtSeed});
    EnterActive(mgtest::CollapseFixtureWithLevels(levels, count));
  }
  const CollapseBall* Ball(int r, int c) { return game->BallAt(r, c); }
  int Colour(int r, int c) { return Ball(r, c) != nullptr ? Ball(r, c)->colour : -1; }
  int BallCount() {
    int n = 0;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 6; ++c) n += Ball(r, c) != nullptr;
    return n;
  }
  // Every ball of the deal dropped and resting on its cell.
  bool Resting() {
    if (game->GetDropped() != game->GetBallsInLevel()) return false;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 6; ++c)
        if (Ball(r, c) != nullptr && !Ball(r, c)->ball->mCombinedTransform.mPosition.Equals(game->CellPosition(r, c)))
          return false;
    return true;
  }
  void WaitForRest() { ASSERT_TRUE(host.RunUntil([&] { return Resting(); }, 3000)); }
  void ClickBall(int r, int c) {
    ASSERT_NE(Ball(r, c), nullptr) << r << ", " << c;
    const ScenePoint at = mgtest::MiniGameHost::CentreOf(*Ball(r, c)->ball);
    host.Click(at.mX, at.mY);
  }
  // Where cell (r, c) is on the screen.
  ScenePoint CellOnScreen(int r, int c) {
    const ScenePoint corner = game->CellPosition(r, c);
    return game->mWorldMatrix.TransformPoint(ScenePoint(corner.mX + 25, corner.mY + 25));
  }

  mgtest::LoggedLines log;
};

TEST_F(CollapseTest, DropsFollowTheListIntoTheirColumnsWithIdsOfDealRowAndColumn) {
  Enter({{{1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {3, 3}, {4, 4}, {4, 4}, {5, 5}, {5, 5}}}, "1");
  EXPECT_EQ(host.CountSound("once LOC_5_GLASS_AND_WOOD"), 1);
  // One ball at a time, from the top row: the first dropped as the game
  // became active.
  ASSERT_EQ(BallCount(), 1);
  EXPECT_TRUE(Ball(7, 0)->ball->mCombinedTransform.mPosition.Equals(game->CellPosition(0, 0)));
  EXPECT_TRUE(Ball(7, 0)->ball->IsEffectivelyVisible());
  host.Tick();
  EXPECT_EQ(BallCount(), 1);
  WaitForRest();
  EXPECT_EQ(BallCount(), 10);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(Colour(7, c), c);
    EXPECT_EQ(Colour(6, c), c);
    EXPECT_EQ(Ball(7, c)->ball->mId, FormatString("ball17%d", c));
    EXPECT_EQ(Ball(6, c)->ball->mId, FormatString("ball16%d", c));
    // The clone looks like the colour's template of this deal.
    EXPECT_EQ(GetProperty(*Ball(7, c)->ball, "texture"), GetProperty(*game->GetColourTemplate(c), "texture"));
  }
  // The tenth drop came from "1ball10".
  EXPECT_EQ(Colour(6, 4), 4);
  EXPECT_EQ(host.CountSound("once LOC_5_GLASS_AND_WOOD"), 1);
}

TEST_F(CollapseTest, ClicksWhileBallsDropOrMoveAndOnEmptyPlacesDoNothing) {
  Enter({{{1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {3, 3}}}, "1");
  host.Tick(20);
  ASSERT_LT(game->GetDropped(), 6);
  ASSERT_NE(Ball(7, 0), nullptr);
  ClickBall(7, 0);
  host.Tick();
  EXPECT_NE(Ball(7, 0), nullptr);
  WaitForRest();
  // Clearing the middle pair opens a gap; column 0 slides right.
  ClickBall(7, 1);
  EXPECT_EQ(host.CountSound("once LOC_5_GLASS_AND_SNAP"), 1);
  host.Tick(2);
  ASSERT_FALSE(Resting());
  ClickBall(7, 1);  // the ball on its way into column 1
  EXPECT_EQ(host.CountSound("once LOC_5_GLASS_AND_SNAP"), 1);
  WaitForRest();
  EXPECT_EQ(Colour(7, 0), -1);
  EXPECT_EQ(Colour(7, 1), 0);
  EXPECT_EQ(Colour(7, 2), 2);
  // An empty place: no removal, and no new look at the groups either.
  const ScenePoint empty = CellOnScreen(3, 4);
  host.Click(empty.mX, empty.mY);
  EXPECT_EQ(BallCount(), 4);
  EXPECT_TRUE(game->GetGroupFlag());
}

TEST_F(CollapseTest, BoardWithNoGroupIsDealtAgainWithNewColoursOnTheFirstClick) {
  Enter({{{1, 1}, {2, 2}, {3, 3}}, {{1, 1}}}, "2", 11);
  WaitForRest();
  // A click on an empty place leaves the board as it is.
  const ScenePoint empty = CellOnScreen(2, 5);
  host.Click(empty.mX, empty.mY);
  host.Tick(5);
  EXPECT_EQ(game->GetDealCount(), 1);
  EXPECT_TRUE(game->GetGroupFlag());
  // The colours of the next deal, from the shuffle of this deal's order.
  std::vector<const SceneObject*> looks;
  for (int k = 0; k < 5; ++k) looks.push_back(game->GetColourTemplate(k));
  std::vector<const SceneObject*> want = looks;
  const MiniGameSeeds seeds = GetMiniGameSeeds();
  CrtShuffle(std::span<const SceneObject*>(want));
  SetMiniGameSeeds(seeds);
  ASSERT_NE(want, looks);
  host.ClearSounds();
  ClickBall(7, 1);
  EXPECT_EQ(BallCount(), 3);
  EXPECT_FALSE(game->GetGroupFlag());
  EXPECT_EQ(host.CountSound("once LOC_5_GLASS_AND_SNAP"), 0);
  host.Tick();
  EXPECT_EQ(game->GetDealCount(), 2);
  EXPECT_EQ(game->GetLevelIndex(), 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(game->GetColourTemplate(k), want[k]) << k;
  WaitForRest();
  EXPECT_EQ(Ball(7, 2)->ball->mId, "ball272");
  EXPECT_EQ(Colour(7, 2), 2);
  EXPECT_EQ(host.CountSound("once LOC_5_GLASS_AND_WOOD"), 1);
}

TEST_F(CollapseTest, LoneBallRemovesNothingSilently) {
  Enter({{{1, 1}, {1, 2}, {2, 1}}}, "1");
  WaitForRest();
  ASSERT_EQ(Colour(6, 0), 1);
  host.ClearSounds();
  ClickBall(6, 0);
  EXPECT_EQ(BallCount(), 3);
  EXPECT_TRUE(host.Sounds().empty());
  EXPECT_TRUE(game->GetGroupFlag());  // the pair below is still a group
  host.Tick(5);
  EXPECT_EQ(game->GetDealCount(), 1);
}

TEST_F(CollapseTest, VerticalGroupOfThreeLetsTheBallsAboveFallThreeRows) {
  Enter({{{1, 1}, {1, 2}, {1, 2}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}}, "1");
  WaitForRest();
  const SceneObject* third = Ball(3, 0)->ball;
  const SceneObject* fourth = Ball(2, 0)->ball;
  ClickBall(5, 0);
  EXPECT_EQ(BallCount(), 4);
  WaitForRest();
  EXPECT_EQ(Colour(7, 0), 0);
  EXPECT_EQ(Ball(6, 0)->ball, third);
  EXPECT_EQ(Colour(6, 0), 2);
  EXPECT_EQ(Ball(5, 0)->ball, fourth);
  EXPECT_EQ(Colour(5, 0), 3);
  EXPECT_EQ(Ball(4, 0), nullptr);
  EXPECT_EQ(Colour(7, 1), 4);
}

TEST_F(CollapseTest, ColumnsZeroOneAndThreeCloseToOneTwoAndThree) {
  Enter({{{1, 1}, {2, 2}, {2, 3}, {4, 4}}}, "1");
  WaitForRest();
  EXPECT_EQ(Colour(7, 0), -1);
  EXPECT_EQ(Colour(7, 1), 0);
  EXPECT_EQ(Colour(7, 2), 1);
  EXPECT_EQ(Colour(6, 2), 2);
  EXPECT_EQ(Colour(7, 3), 3);
  EXPECT_EQ(Colour(7, 4), -1);
  EXPECT_EQ(Colour(7, 5), -1);
  // The balls keep the ids of the cells they landed in.
  EXPECT_EQ(Ball(7, 1)->ball->mId, "ball170");
}

TEST_F(CollapseTest, LevelCountOneWinsOnTheFirstClearedBoard) {
  Enter({{{1, 1}, {1, 1}}, {{1, 1}}}, "1");
  WaitForRest();
  ClickBall(7, 0);
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() != kMiniGameActive; }, 10));
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(game->GetDealCount(), 1);
}

TEST_F(CollapseTest, ReloadInLevelTwoStartsAgainAtLevelOne) {
  Enter({{{1, 1}, {1, 1}}, {{1, 2}, {2, 2}, {3, 3}, {4, 4}}}, "2");
  WaitForRest();
  ClickBall(7, 0);
  ASSERT_TRUE(host.RunUntil([&] { return game->GetLevelIndex() == 1 && game->GetDropped() == 2; }, 500));
  EXPECT_EQ(Ball(7, 0)->ball->mId, "ball270");
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(game->GetLevelIndex(), 0);
  EXPECT_EQ(game->GetDealCount(), 1);
  host.Tick();
  ASSERT_NE(Ball(7, 0), nullptr);
  EXPECT_EQ(Ball(7, 0)->ball->mId, "ball170");
  EXPECT_EQ(host.Status(), kMiniGameActive);
}

TEST_F(CollapseTest, LevelDataThatBreakTheRulesAreSkippedInsideTheBoard) {
  struct Case {
    const char* what;
    std::pair<int, int> drop;
    const char* logged;
  };
  const Case cases[] = {
      {"column 0", {0, 1}, "column \"0\""},
      {"column 7", {7, 1}, "column \"7\""},
      {"column far past", {2000000000, 1}, "column \"2000000000\""},
      {"colour 0", {3, 0}, "color \"0\""},
      {"colour 6", {3, 6}, "color \"6\""},
      {"colour far below", {3, -2000000000}, "color \"-2000000000\""},
      {"a ninth ball into column 1", {1, 2}, "falls into the full column 1"},
  };
  for (const Case& c : cases) {
    mgtest::LoggedLines lines;
    mgtest::MiniGameHost h;
    std::vector<std::pair<int, int>> level(8, {1, 1});
    level.push_back(c.drop);
    level.push_back({2, 3});
    h.Install(mgtest::CollapseFixtureWithLevels({level}, "1"));
    ASSERT_TRUE(h.Enter("mg_collapse_fixture"));
    auto* board = dynamic_cast<CollapseMiniGame*>(h.Game());
    ASSERT_TRUE(h.RunUntil([&] { return board->GetDropped() == 10; }, 3000)) << c.what;
    h.Tick(300);
    EXPECT_TRUE(lines.Contains(c.logged)) << c.what;
    int count = 0;
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 6; ++col) count += board->BallAt(r, col) != nullptr;
    EXPECT_EQ(count, 9) << c.what;
    for (int r = 0; r < 8; ++r) EXPECT_EQ(board->BallAt(r, 4) != nullptr ? board->BallAt(r, 4)->colour : -1, -1);
  }
}

TEST_F(CollapseTest, MissingDropIsSkippedAndALevelCountOutsideOneToNineIsRefused) {
  {
    mgtest::MiniGameFixture f = mgtest::CollapseFixtureWithLevels({{{1, 1}, {1, 1}, {2, 2}}}, "1");
    const std::string drop = "id=\"1ball2\"";
    f.sceneXml.replace(f.sceneXml.find(drop), drop.size(), "id=\"1ball2gone\"");
    host.Install(f);
    ASSERT_TRUE(host.Enter(f.name));
    Bind();
    ASSERT_TRUE(host.RunUntil([&] { return game->GetDropped() == 3; }, 500));
    EXPECT_TRUE(log.Contains("no drop \"1ball2\""));
  }
  for (const char* count : {"10", "0", "-3", "nine"}) {
    mgtest::LoggedLines lines;
    mgtest::MiniGameHost h;
    h.Install(mgtest::CollapseFixtureWithLevels({{{1, 1}, {1, 1}}}, count));
    ASSERT_TRUE(h.Enter("mg_collapse_fixture"));
    h.Tick(100);
    auto* board = dynamic_cast<CollapseMiniGame*>(h.Game());
    EXPECT_TRUE(lines.Contains("is no level count 1..9")) << count;
    EXPECT_EQ(board->GetDropped(), 0) << count;
    EXPECT_EQ(h.Status(), kMiniGameActive) << count;
    h.PressButton("btn_skip");
    EXPECT_EQ(h.Status(), kMiniGameWon) << count;
  }
}

TEST_F(CollapseTest, SolverWinsBothLevelsAndASkipLeavesTheBoardStill) {
  host.SetSeeds({1, 1, 3});
  EnterActive(mgtest::CollapseFixture());
  std::string why;
  EXPECT_TRUE(mgtest::SolveCollapse(host, &why)) << why;
  EXPECT_EQ(game->GetLevelIndex(), 2);
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));

  mgtest::MiniGameHost skipped;
  skipped.Install(mgtest::CollapseFixture());
  ASSERT_TRUE(skipped.Enter("mg_collapse_fixture"));
  auto* board = dynamic_cast<CollapseMiniGame*>(skipped.Game());
  skipped.Tick(30);
  skipped.PressButton("btn_skip");
  ASSERT_EQ(skipped.Status(), kMiniGameWon);
  const int dropped = board->GetDropped();
  std::vector<ScenePoint> where;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c)
      if (board->BallAt(r, c) != nullptr) where.push_back(board->BallAt(r, c)->ball->mCombinedTransform.mPosition);
  skipped.Tick(50);
  EXPECT_EQ(board->GetDropped(), dropped);
  size_t i = 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c)
      if (board->BallAt(r, c) != nullptr) {
        EXPECT_TRUE(board->BallAt(r, c)->ball->mCombinedTransform.mPosition.Equals(where[i++]));
      }
  // Nothing is kept: a reload of the won game shows an empty board.
  ASSERT_TRUE(skipped.SaveAndReload());
  board = dynamic_cast<CollapseMiniGame*>(skipped.Game());
  skipped.Tick(20);
  EXPECT_NE(skipped.Status(), kMiniGameActive);
  EXPECT_EQ(board->GetDropped(), 0);
}

TEST(CollapseDemoRoom, FixedSeedPlaysTheThreeLevelsToTheWin) {
  mgtest::MiniGameHost host(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
  host.SetSeeds({1, 1, 2026});
  ASSERT_TRUE(host.Enter("mg_collapse"));
  auto* game = dynamic_cast<CollapseMiniGame*>(host.Game());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GetLevelCount(), 3);
  std::string why;
  EXPECT_TRUE(mgtest::SolveCollapse(host, &why)) << why;
  EXPECT_EQ(game->GetLevelIndex(), 3);
  // Every level was cleared at its first deal.
  EXPECT_EQ(game->GetDealCount(), 3);
  EXPECT_EQ(host.CountSound("once LOC_5_GLASS_AND_WOOD"), 3);
}

}  // namespace
}  // namespace Orvo

namespace Orvo {
namespace {

// A player clicking fast over the whole board while a level is cleared and
// the next one drops in: clicks that fall during the drop take nothing, and
// the next level is always dealt whole, even when a clone of the id its
// first drop takes was left on the board by a deal whose records are gone
// (it would block that drop and stand there for good).
TEST(CollapseDemoRoom, FastClicksAcrossTheLevelChangeLeaveTheNextLevelWhole) {
  for (const uint32_t seed : {2026u, 7u, 31u}) {
    SCOPED_TRACE(seed);
    mgtest::MiniGameHost host(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
    host.SetSeeds({1, 1, seed});
    ASSERT_TRUE(host.Enter("mg_collapse"));
    auto* game = dynamic_cast<CollapseMiniGame*>(host.Game());
    ASSERT_NE(game, nullptr);
    // Every cell's centre on the screen, clicked one after another, a
    // click an update, until the second level has dropped its last ball.
    std::vector<ScenePoint> cells;
    for (int r = 7; r >= 0; --r)
      for (int c = 0; c < 6; ++c) {
        const ScenePoint corner = game->CellPosition(r, c);
        cells.push_back(game->mWorldMatrix.TransformPoint(ScenePoint(corner.mX + 30, corner.mY + 30)));
      }
    SceneObject* stray = game->FindObject("ball3")->Clone("ball270", game);
    ASSERT_EQ(stray->mParent, game);
    stray->PlaceAt(game->CellPosition(3, 3));
    stray->SetVisible(true);
    size_t next = 0;
    const auto dealtWhole = [&] {
      return game->GetLevelIndex() == 1 && game->GetDropped() == game->GetBallsInLevel();
    };
    // A hand's click: the press, a few updates, the release; and a quick
    // second click on the same place.
    for (int tick = 0; tick < 20000 && !dealtWhole(); ++tick) {
      const ScenePoint at = cells[next];
      next = (next + 1) % cells.size();
      host.MouseDown(at.mX, at.mY);
      host.Tick(tick % 7);
      host.MouseUp(at.mX, at.mY);
      host.Tick();
      host.MouseDown(at.mX, at.mY, 2);
      host.MouseUp(at.mX, at.mY, 2);
    }
    ASSERT_TRUE(dealtWhole());
    ASSERT_TRUE(host.RunUntil([&] { return game->AllArrived(); }, 3000));
    int balls = 0;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 6; ++c) balls += game->BallAt(r, c) != nullptr;
    EXPECT_EQ(balls, game->GetBallsInLevel());
    EXPECT_EQ(game->GetDealCount(), 2);
    // Only the board's balls stand in the game: the stray went.
    int clones = 0;
    for (SceneObject* child = game->FirstChild(); child != nullptr; child = child->NextSibling())
      clones += child->mId.size() >= 7 && child->mId.starts_with("ball") && child->IsEffectivelyVisible();
    EXPECT_EQ(clones, balls);
    ASSERT_NE(game->BallAt(7, 0), nullptr);
    EXPECT_EQ(game->BallAt(7, 0)->ball->mId, "ball270");
  }
}

}  // namespace
}  // namespace Orvo
