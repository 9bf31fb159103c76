// CherryMove: a link lights only under the pointer and within 70 of the
// piece; a click steps toward the lit link; right steps reveal the parts one
// by one and ten win; a wrong step hides them, enters the wrong cell and
// walks home by left and up legs; a skip shows every part on the end cell.
// The saved cell restores the piece, and a cell off the grid or the path
// restores the start with nothing shown.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/routes/CherryMoveMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

// The fixture's cells: 100 px from (262, 234).
ScenePoint Cell(int column, int row) { return ScenePoint(262.0f + 100 * column, 234.0f + 100 * row); }

class CherryMoveTest : public mgtest::ActiveGameTest<CherryMoveMiniGame> {
 protected:
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  void Restart() {
    host.Leave();
    host.State().Clear();
    EnterActive(mgtest::CherryMoveFixture());
  }
  ScenePoint Piece() { return host.Find("movingObject")->mCombinedTransform.mPosition; }
  std::pair<int, int> CellOf() { return {game->GetColumn(), game->GetRow()}; }
  // Points at the middle between the piece's cell and its neighbour in the
  // direction, clicks, and waits until the piece is at rest.
  void Step(int dc, int dr) {
    const ScenePoint a = Cell(game->GetColumn(), game->GetRow());
    const ScenePoint b = Cell(game->GetColumn() + dc, game->GetRow() + dr);
    host.Click((a.mX + b.mX) / 2, (a.mY + b.mY) / 2);
    ASSERT_TRUE(game->IsMoving());
    ASSERT_TRUE(host.RunUntil([&] { return !game->IsMoving(); }, 2000));
  }
  void RightSteps(int count) {
    for (int k = 0; k < count; ++k) {
      const ScenePoint d = CherryMoveMiniGame::PathStep(k);
      Step(static_cast<int>(d.mX), static_cast<int>(d.mY));
    }
  }
  int PartsShown() {
    int shown = 0;
    for (int i = 0; i < 10; ++i) shown += host.Find(FormatString("part%d", i))->IsEffectivelyVisible() ? 1 : 0;
    return shown;
  }
};

TEST_F(CherryMoveTest, FirstStepDownIsRightAcrossIsWrongAndComesStraightBack) {
  EnterActive(mgtest::CherryMoveFixture());
  host.ClearSounds();
  Step(0, 1);
  EXPECT_EQ(CellOf(), std::make_pair(0, 1));
  EXPECT_TRUE(Piece().Equals(Cell(0, 1)));
  EXPECT_EQ(game->GetCorrectSteps(), 1);
  host.Tick(40);
  EXPECT_EQ(PartsShown(), 1);
  EXPECT_EQ(host.Sounds(), (std::vector<std::string>{"once LOC_24_CHERRY"}));

  Restart();
  const ScenePoint start = Piece();
  host.Click(312, 234);
  EXPECT_TRUE(game->IsWalkingBack());
  host.Tick(30);
  EXPECT_TRUE(Piece().Equals(Cell(1, 0)));
  ASSERT_TRUE(host.RunUntil([&] { return !game->IsMoving(); }, 100));
  EXPECT_TRUE(Piece().Equals(start));
  EXPECT_EQ(game->GetCorrectSteps(), 0);
}

TEST_F(CherryMoveTest, WrongStepHidesThePartsAndWalksHomeByLeftAndUpLegs) {
  for (uint32_t seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    Restart();
    host.SetSeeds({seed, 0, 1});
    RightSteps(4);  // on (2, 2)
    host.Tick(40);
    ASSERT_EQ(PartsShown(), 4);
    Step(1, 0);  // the path goes up from here
    EXPECT_EQ(PartsShown(), 0);
    EXPECT_EQ(game->GetCorrectSteps(), 0);
    EXPECT_EQ(CellOf(), std::make_pair(0, 0));
    EXPECT_TRUE(Piece().Equals(Cell(0, 0)));
  }
  // Leg by leg: one cell left or up each time, from (3, 2) to (0, 0).
  Restart();
  RightSteps(4);
  host.Click(512, 434);  // across from (2, 2): wrong
  std::vector<std::pair<int, int>> cells{CellOf()};
  while (game->IsMoving()) {
    host.Tick();
    if (CellOf() != cells.back()) cells.push_back(CellOf());
  }
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells.front(), std::make_pair(3, 2));
  for (size_t i = 1; i < cells.size(); ++i) {
    const int left = cells[i - 1].first - cells[i].first;
    const int up = cells[i - 1].second - cells[i].second;
    EXPECT_EQ(left + up, 1) << i;
    EXPECT_TRUE(left == 0 || up == 0) << i;
  }
  EXPECT_EQ(cells.back(), std::make_pair(0, 0));
}

TEST_F(CherryMoveTest, TenRightStepsWinAndASkipShowsEveryPartOnTheEndCell) {
  EnterActive(mgtest::CherryMoveFixture());
  RightSteps(9);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  Step(1, 0);
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(CellOf(), std::make_pair(5, 1));

  // A skip during a wrong step: the parts that were fading stay.
  Restart();
  RightSteps(3);
  host.Tick(40);
  host.Click(Cell(1, 2).mX, Cell(1, 2).mY - 50);  // up: wrong
  ASSERT_TRUE(game->IsWalkingBack());
  host.Tick(5);
  host.PressButton("btn_skip");
  host.Tick(60);
  EXPECT_EQ(PartsShown(), 10);
  EXPECT_TRUE(Piece().Equals(Cell(5, 1)));
}

TEST_F(CherryMoveTest, LinksLightOnlyUnderThePointerAndNearThePiece) {
  EnterActive(mgtest::CherryMoveFixture());
  SceneObject* near = host.Find("glow0");   // (0,0)-(1,0), 50 from the piece
  SceneObject* far = host.Find("glow1");    // (1,0)-(2,0), 150 away
  host.MouseMove(412, 234);
  EXPECT_FALSE(far->IsEffectivelyVisible());
  host.MouseUp(412, 234);
  EXPECT_FALSE(game->IsMoving());
  host.MouseMove(312, 234);
  EXPECT_TRUE(near->IsEffectivelyVisible());
  // Moving away fades it out; a click then finds no lit link.
  host.MouseMove(600, 600);
  host.Tick(60);
  EXPECT_FALSE(near->IsEffectivelyVisible());
  host.MouseUp(600, 600);
  EXPECT_FALSE(game->IsMoving());
}

TEST_F(CherryMoveTest, RestoreKeepsTheCellAndTheParts) {
  EnterActive(mgtest::CherryMoveFixture());
  RightSteps(3);
  host.Tick(40);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(CellOf(), std::make_pair(1, 2));
  EXPECT_TRUE(Piece().Equals(Cell(1, 2)));
  EXPECT_EQ(game->GetCorrectSteps(), 3);
  host.Tick();
  Step(1, 0);
  EXPECT_EQ(game->GetCorrectSteps(), 4);
}

// A step under way has not shown its part yet, so the piece comes back on
// the cell the shown parts lead to, and the next right step goes on from
// there.
TEST_F(CherryMoveTest, LeftInTheMiddleOfAStepThePieceStandsWhereTheShownPartsLead) {
  EnterActive(mgtest::CherryMoveFixture());
  RightSteps(2);
  host.Tick(40);
  const ScenePoint d = CherryMoveMiniGame::PathStep(2);
  const ScenePoint a = Cell(1, 1);
  const ScenePoint b = Cell(1 + static_cast<int>(d.mX), 1 + static_cast<int>(d.mY));
  host.Click((a.mX + b.mX) / 2, (a.mY + b.mY) / 2);
  host.Tick(5);
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(game->GetCorrectSteps(), 2);
  EXPECT_EQ(CellOf(), std::make_pair(1, 1));
  EXPECT_TRUE(Piece().Equals(Cell(1, 1)));
  host.Tick();
  Step(static_cast<int>(d.mX), static_cast<int>(d.mY));
  EXPECT_EQ(game->GetCorrectSteps(), 3);
}

TEST_F(CherryMoveTest, SavedCellOffTheGridOrThePathRestoresTheStart) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "5"}, {"3", "0"}, {"-1", "0"}, {"1", "6"}, {"x", "1"}, {"1", ""}, {"2", "0"}};
  for (const auto& [row, column] : cases) {
    SCOPED_TRACE(std::string(row) + "," + column);
    Restart();
    RightSteps(2);
    host.Tick(40);
    game->SetProperty("_iCurrentRow", row);
    game->SetProperty("_iCurrentColumn", column);
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
    EXPECT_EQ(CellOf(), std::make_pair(0, 0));
    EXPECT_TRUE(Piece().Equals(Cell(0, 0)));
    EXPECT_EQ(PartsShown(), 0);
    EXPECT_EQ(game->GetCorrectSteps(), 0);
  }
}

TEST_F(CherryMoveTest, NoSavedRowStartsWhereTheSceneHasThePiece) {
  EnterActive(mgtest::CherryMoveFixture());
  EXPECT_TRUE(Piece().Equals(Cell(0, 0)));
  EXPECT_EQ(game->GetCorrectSteps(), 0);
  std::string why;
  EXPECT_TRUE(mgtest::SolveCherryMove(host, &why)) << why;
}

}  // namespace
}  // namespace Orvo
