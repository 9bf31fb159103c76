// The tile-swap puzzle: the first tile never reacts, a second click on a
// selected tile deselects it, two selected tiles exchange at once and stop
// pulsing on the next tick, a tile selected when the room is left is
// selected when it comes back (none from a save without a selection, or
// with one no player could make); saved positions restored, a saved
// set outside 0..15 or with two tiles on one position putting every tile
// on the scene's start, a true position outside 0..15 leaving only a skip;
// the solver, a skip and a reload, and a skipped board left at once that
// comes back solved.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/util/Format.h"
#include "minigames/boards/Puzzle2MiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/mgboards/BoardsTestSupport.h"

namespace Orvo {
namespace {

using Arrangement = std::array<int, 16>;

class Puzzle2Test : public mgtest::ActiveGameTest<Puzzle2MiniGame> {
 protected:
  SceneObject* Tile(int i) { return host.Find(FormatString("Detail%d", i + 1)); }
  ScenePoint PositionPoint(int k) { return host.Find(FormatString("Position%d", k + 1))->mCombinedTransform.mPosition; }
  void ClickTile(int i) { ASSERT_TRUE(host.ClickObject(Tile(i)->mId)); }
  // The arrangement the scene file starts with.
  Arrangement SceneStart() {
    Arrangement start{};
    for (int i = 0; i < 16; ++i) start[i] = Tile(i)->GetIntProperty("_iCurrentPosition");
    return start;
  }
  // The game's positions, each checked against where its tile is drawn.
  Arrangement Current() {
    Arrangement now{};
    for (int i = 0; i < 16; ++i) {
      now[i] = game->GetTile(i).currentPosition;
      EXPECT_TRUE(Tile(i)->mCombinedTransform.mPosition.Equals(PositionPoint(now[i]))) << "tile " << i;
    }
    return now;
  }
  // The values stored as saved state, then the location entered again.
  void ReEnterWith(const std::vector<std::pair<int, std::string>>& saved) {
    for (const auto& [tile, value] : saved) Tile(tile)->SetProperty("_iCurrentPosition", value);
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
  }
  bool Pulsing(int i) {
    auto* tile = dynamic_cast<SceneGameObject*>(Tile(i));
    return tile->mHighlight && tile->mPulse;
  }

  mgtest::LoggedLines log;
};

TEST_F(Puzzle2Test, FirstTileNeverReactsAndASecondClickDeselects) {
  EnterActive(mgtest::Puzzle2Fixture());
  const Arrangement start = Current();
  ClickTile(0);
  EXPECT_FALSE(game->GetTile(0).selected);
  EXPECT_EQ(game->GetSelectedCount(), 0);
  ClickTile(5);
  host.Tick();
  EXPECT_TRUE(Pulsing(5));
  EXPECT_EQ(game->GetSelectedCount(), 1);
  ClickTile(0);  // still nothing: tile 5 stays alone
  ClickTile(5);
  EXPECT_EQ(game->GetSelectedCount(), 0);
  host.Tick();
  EXPECT_FALSE(Pulsing(5));
  EXPECT_EQ(Current(), start);
}

TEST_F(Puzzle2Test, TwoSelectedTilesExchangeAtOnceAndStopPulsing) {
  EnterActive(mgtest::Puzzle2Fixture());
  const Arrangement start = Current();
  ClickTile(3);
  host.Tick();
  ASSERT_TRUE(Pulsing(3));
  host.ClearSounds();
  ClickTile(9);
  Arrangement want = start;
  std::swap(want[3], want[9]);
  EXPECT_EQ(Current(), want);
  EXPECT_EQ(game->GetSelectedCount(), 0);
  EXPECT_TRUE(host.Sounds().empty());
  host.Tick();
  EXPECT_FALSE(Pulsing(3));
  EXPECT_FALSE(Pulsing(9));
}

// A room comes back as it was left: the tile selected then is selected
// and pulsing again, and the next click exchanges it.
TEST_F(Puzzle2Test, ATileSelectedWhenLeftIsSelectedWhenEnteredAgain) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "saved and read back" : "left and entered again");
    EnterActive(mgtest::Puzzle2Fixture());
    const Arrangement start = Current();
    ClickTile(4);
    host.SaveGame();
    EXPECT_TRUE(game->GetTile(4).selected) << "the save let the selection go";
    ASSERT_TRUE(restart ? host.SaveAndReload() : host.ReEnter());
    Bind();
    host.Tick();
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(game->GetTile(i).selected, i == 4) << "tile " << i;
      EXPECT_EQ(Pulsing(i), i == 4) << "tile " << i;
    }
    EXPECT_EQ(game->GetSelectedCount(), 1);
    EXPECT_EQ(Current(), start);
    ClickTile(7);
    Arrangement want = start;
    std::swap(want[4], want[7]);
    EXPECT_EQ(Current(), want);
    EXPECT_EQ(game->GetSelectedCount(), 0);
  }
}

// A save written before selections were kept, or one whose selection no
// player could make, comes back with no tile selected.
TEST_F(Puzzle2Test, SavedSelectionNoPlayerCouldMakeSelectsNothing) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> selected;
    int kept;  // the tile that comes back selected, -1 none
  };
  const Case cases[] = {
      {"no selection saved", {}, -1},
      {"one tile", {{9, "1"}}, 9},
      {"the first tile, which takes no click", {{0, "1"}}, -1},
      {"two tiles, which would have been exchanged", {{3, "1"}, {9, "1"}}, -1},
      {"not a flag", {{9, "yes"}}, -1},
      {"an unselected tile beside a selected one", {{3, "0"}, {9, "1"}}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mgtest::MiniGameHost fresh;
    fresh.Install(mgtest::Puzzle2Fixture());
    ASSERT_TRUE(fresh.Enter("mg_puzzle2_fixture"));
    ASSERT_TRUE(fresh.RunUntil([&] { return fresh.Status() == kMiniGameActive; }, 100));
    fresh.SaveGame();
    for (int i = 0; i < 16; ++i) RemoveProperty(*fresh.Find(FormatString("Detail%d", i + 1)), "_bSelected");
    for (const auto& [tile, value] : c.selected) fresh.Find(FormatString("Detail%d", tile + 1))->SetProperty("_bSelected", value);
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet());
    auto* puzzle = dynamic_cast<Puzzle2MiniGame*>(fresh.Game());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(puzzle->GetTile(i).selected, i == c.kept) << "tile " << i;
    EXPECT_EQ(puzzle->GetSelectedCount(), c.kept >= 0 ? 1 : 0);
  }
}

TEST_F(Puzzle2Test, ReloadPutsEveryTileOnItsSavedPosition) {
  EnterActive(mgtest::Puzzle2Fixture());
  ClickTile(2);
  ClickTile(14);
  ClickTile(6);
  const Arrangement played = Current();
  ASSERT_NE(played, SceneStart());
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(Current(), played);
  // The third click's tile waits for its partner.
  EXPECT_EQ(game->GetSelectedCount(), 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(game->GetTile(i).selected, i == 6) << "tile " << i;
  // Values written by hand as a saved game would hold them.
  Arrangement reversed{};
  std::vector<std::pair<int, std::string>> saved;
  for (int i = 0; i < 16; ++i) {
    reversed[i] = 15 - i;
    saved.emplace_back(i, FormatString("%d", 15 - i));
  }
  ReEnterWith(saved);
  EXPECT_EQ(Current(), reversed);
}

TEST_F(Puzzle2Test, SavedSetThatIsNoArrangementPutsEveryTileOnTheScenesStart) {
  struct Case {
    const char* what;
    int tile;
    std::string value;
  };
  const Case cases[] = {
      {"a position past the table", 6, "16"},
      {"a position far past the table", 2, "400000"},
      {"a negative position", 11, "-1"},
      {"no number", 0, "x"},
      {"two tiles on one position", 5, "0"},  // tile 1 stands on 0
  };
  for (const Case& c : cases) {
    mgtest::MiniGameHost fresh;
    fresh.Install(mgtest::Puzzle2Fixture());
    ASSERT_TRUE(fresh.Enter("mg_puzzle2_fixture"));
    Arrangement start{};
    for (int i = 0; i < 16; ++i) start[i] = fresh.Find(FormatString("Detail%d", i + 1))->GetIntProperty("_iCurrentPosition");
    // Every other tile saved somewhere else than at the start.
    for (int i = 1; i < 16; ++i)
      fresh.Find(FormatString("Detail%d", i + 1))->SetProperty("_iCurrentPosition", FormatString("%d", i == 1 ? start[2] : i == 2 ? start[1] : start[i]));
    fresh.Find(FormatString("Detail%d", c.tile + 1))->SetProperty("_iCurrentPosition", c.value);
    ASSERT_TRUE(fresh.ReEnter()) << c.what;
    auto* puzzle = dynamic_cast<Puzzle2MiniGame*>(fresh.Game());
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(puzzle->GetTile(i).currentPosition, start[i]) << c.what << ", tile " << i;
      const ScenePoint at = fresh.Find(FormatString("Position%d", start[i] + 1))->mCombinedTransform.mPosition;
      EXPECT_TRUE(fresh.Find(FormatString("Detail%d", i + 1))->mCombinedTransform.mPosition.Equals(at)) << c.what;
    }
  }
}

TEST_F(Puzzle2Test, TruePositionOutsideTheTableIsLoggedAndOnlyASkipWins) {
  mgtest::MiniGameFixture fixture = mgtest::Puzzle2Fixture();
  // Tile 2's true position becomes 16; tile 5's (true 20 - 16 = 4) is left.
  const std::string from = "id=\"Detail2\" texture=\"MG_TILE\" _iTruePosition=\"5\"";
  ASSERT_NE(fixture.sceneXml.find(from), std::string::npos);
  fixture.sceneXml.replace(fixture.sceneXml.find(from), from.size(), "id=\"Detail2\" texture=\"MG_TILE\" _iTruePosition=\"16\"");
  EnterActive(fixture);
  EXPECT_TRUE(log.Contains("Detail2 has no \"_iTruePosition\" 0..15"));
  std::string why;
  EXPECT_FALSE(mgtest::SolvePuzzle2(host, &why));
  host.Tick(5);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
  // The tile with no true position stays where it was, the others go home.
  for (int i = 0; i < 16; ++i) {
    if (i == 1) continue;
    EXPECT_EQ(game->GetTile(i).currentPosition, (5 * i) % 16) << i;
  }
}

TEST_F(Puzzle2Test, SolverWinsAndSkipPutsEveryTileHome) {
  EnterActive(mgtest::Puzzle2Fixture());
  std::string why;
  EXPECT_TRUE(mgtest::SolvePuzzle2(host, &why)) << why;
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));

  mgtest::MiniGameHost skipped;
  skipped.Install(mgtest::Puzzle2Fixture());
  ASSERT_TRUE(skipped.Enter("mg_puzzle2_fixture"));
  skipped.Tick();
  skipped.PressButton("btn_skip");
  ASSERT_EQ(skipped.Status(), kMiniGameWon);
  auto* puzzle = dynamic_cast<Puzzle2MiniGame*>(skipped.Game());
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(puzzle->GetTile(i).currentPosition, (5 * i) % 16);
    const ScenePoint home = skipped.Find(FormatString("Position%d", (5 * i) % 16 + 1))->mCombinedTransform.mPosition;
    EXPECT_TRUE(skipped.Find(FormatString("Detail%d", i + 1))->mCombinedTransform.mPosition.Equals(home));
  }
  // A reload of the finished game keeps it finished and the tiles home.
  skipped.RunUntil([&] { return skipped.Status() == kMiniGameFinished; }, 1000);
  ASSERT_TRUE(skipped.SaveAndReload());
  EXPECT_EQ(skipped.Status(), kMiniGameFinished);
  puzzle = dynamic_cast<Puzzle2MiniGame*>(skipped.Game());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(puzzle->GetTile(i).currentPosition, (5 * i) % 16);
}

// The visits after a skip, while won and once finished, show every tile
// home.
TEST_F(Puzzle2Test, SkippedAndLeftComesBackWithEveryTileHome) {
  EnterActive(mgtest::Puzzle2Fixture());
  ClickTile(1);
  ClickTile(2);
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  Arrangement home{};
  for (int i = 0; i < 16; ++i) home[i] = game->GetTile(i).truePosition;
  for (MiniGameStatus left : {kMiniGameWon, kMiniGameFinished}) {
    ASSERT_TRUE(host.RunUntil([&] { return host.Status() == left; }, 1000));
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(host.Status(), left);
    EXPECT_EQ(Current(), home) << "left while " << left;
  }
}

}  // namespace
}  // namespace Orvo
