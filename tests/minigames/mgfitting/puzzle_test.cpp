// The jigsaw: a drop within 20 px of the outline snaps and 21 px does not;
// a piece sticking out of the area goes back to its pick-up point even
// after snapping; the piece picked up last is taken where two overlap and
// stays on top after a visit; the gears come one by one and the lock turns half a turn after the last,
// with input ignored meanwhile; saved places restore up to the first
// missing or unreadable one; a skipped jigsaw left at once comes back as
// its sequence ends; a scene short of a piece is inert but skips.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/fitting/PuzzleMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class PuzzleTest : public mgtest::ActiveGameTest<PuzzleMiniGame> {
 protected:
  // Screen and scene coincide at 1024 x 768.
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  SceneObject* Piece(int n) { return host.Find(FormatString("piece%d", n)); }
  SceneObject* Outline(int n) { return host.Find(FormatString("_piece%d", n)); }
  ScenePoint At(int n) { return Piece(n)->GetWorldOrigin(); }
  ScenePoint OutlineAt(int n) { return Outline(n)->GetWorldOrigin(); }
  // Press on the piece's origin, move in steps to the point, release there.
  void DragTo(int n, const ScenePoint& to) {
    const ScenePoint from = At(n);
    host.MouseDown(from.mX, from.mY);
    ASSERT_EQ(game->GetHeld(), n - 1);
    for (int step = 1; step <= 4; ++step)
      host.MouseMove(from.mX + (to.mX - from.mX) * step / 4, from.mY + (to.mY - from.mY) * step / 4);
    host.MouseUp(to.mX, to.mY);
  }
};

TEST_F(PuzzleTest, DropWithinTwentyPixelsSnapsAndFartherStaysWhereDropped) {
  EnterActive(mgtest::PuzzleFixture());
  const struct {
    float dx, dy;
    bool snaps;
  } cases[] = {{20, 0, true}, {12, -16, true}, {0, 20, true}, {-14, 14, true},
               {21, 0, false}, {0, -21, false}, {15, 15, false}};
  int n = 1;
  for (const auto& c : cases) {
    const ScenePoint target(OutlineAt(n).mX + c.dx, OutlineAt(n).mY + c.dy);
    host.ClearSounds();
    DragTo(n, target);
    EXPECT_EQ(game->GetHeld(), -1);
    EXPECT_EQ(host.CountSound("once LOC_7_WOOD_AND_METALL"), 1);
    const ScenePoint expected = c.snaps ? OutlineAt(n) : target;
    EXPECT_FLOAT_EQ(At(n).mX, expected.mX) << c.dx << "," << c.dy;
    EXPECT_FLOAT_EQ(At(n).mY, expected.mY) << c.dx << "," << c.dy;
    ++n;
  }
}

TEST_F(PuzzleTest, CornerOutsideTheAreaReturnsToThePickUpPointEvenAfterSnapping) {
  EnterActive(mgtest::PuzzleFixture());
  const ScenePoint home = At(2);
  // Outline 2 moved so that a piece on it pokes 8 px out on the left (the
  // area starts at x 12, the piece is 40 wide).
  Outline(2)->PlaceAt(ScenePoint(24, 300));
  DragTo(2, ScenePoint(35, 300));
  EXPECT_FLOAT_EQ(At(2).mX, home.mX);
  EXPECT_FLOAT_EQ(At(2).mY, home.mY);
  // Inside, the same snap holds.
  Outline(2)->PlaceAt(ScenePoint(40, 300));
  DragTo(2, ScenePoint(50, 300));
  EXPECT_FLOAT_EQ(At(2).mX, 40);
}

// A visit keeps the stacking: the piece dropped last over another is still
// drawn over it and taken where they overlap, also when a leave has
// numbered nothing anew (a second visit).
TEST_F(PuzzleTest, PiecesLyingOverEachOtherStackAsLeftAfterAVisit) {
  EnterActive(mgtest::PuzzleFixture());
  DragTo(2, ScenePoint(At(1).mX + 20, At(1).mY));
  const ScenePoint overlap(At(1).mX + 10, At(1).mY);
  const auto drawnLater = [&](SceneObject* upper, SceneObject* lower) {
    for (SceneObject* c = lower->NextSibling(); c != nullptr; c = c->NextSibling())
      if (c == upper) return true;
    return false;
  };
  for (const char* visit : {"left", "left again", "saved and reloaded"}) {
    ASSERT_TRUE(std::string(visit) == "saved and reloaded" ? host.SaveAndReload() : host.ReEnter()) << visit;
    Bind();
    EXPECT_TRUE(drawnLater(Piece(2), Piece(1))) << visit;
    host.MouseDown(overlap.mX, overlap.mY);
    EXPECT_EQ(game->GetHeld(), 1) << visit;
    host.MouseUp(overlap.mX, overlap.mY);
  }
}

TEST_F(PuzzleTest, DragStopsAtTheAreaEdge) {
  EnterActive(mgtest::PuzzleFixture());
  host.MouseDown(At(3).mX, At(3).mY);
  host.MouseMove(500, 100);
  host.MouseMove(500, 5);  // above the area: the piece stays
  EXPECT_FLOAT_EQ(At(3).mY, 100);
  host.MouseUp(500, 5);
}

TEST_F(PuzzleTest, PieceWithTheHigherLayerIsTakenWhereTwoOverlap) {
  EnterActive(mgtest::PuzzleFixture());
  // Piece 2 dropped half over piece 1: piece 2 (picked last) is taken in
  // the overlap, piece 1 outside it.
  DragTo(2, ScenePoint(At(1).mX + 20, At(1).mY));
  const ScenePoint overlap(At(1).mX + 10, At(1).mY);
  host.MouseDown(overlap.mX, overlap.mY);
  EXPECT_EQ(game->GetHeld(), 1);
  host.MouseUp(overlap.mX, overlap.mY);
  host.MouseDown(At(1).mX - 15, At(1).mY);
  EXPECT_EQ(game->GetHeld(), 0);
  host.MouseUp(At(1).mX - 15, At(1).mY);
  // Piece 1 has now been picked up last: it wins the overlap.
  host.MouseDown(overlap.mX, overlap.mY);
  EXPECT_EQ(game->GetHeld(), 0);
  host.MouseUp(overlap.mX, overlap.mY);
  // Nothing under the pointer: nothing taken.
  host.MouseDown(500, 700);
  EXPECT_EQ(game->GetHeld(), -1);
}

TEST_F(PuzzleTest, GearsOneByOneThenTheLockTurnsHalfATurnWithInputIgnored) {
  EnterActive(mgtest::PuzzleFixture());
  SceneObject* lock = host.Find("lock");
  const float startAngle = lock->mCombinedTransform.mAngle;
  host.ClearSounds();
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  for (int n = 1; n <= PuzzleMiniGame::kPieces; ++n) {
    EXPECT_FLOAT_EQ(At(n).mX, OutlineAt(n).mX) << n;
    EXPECT_FLOAT_EQ(At(n).mY, OutlineAt(n).mY) << n;
  }
  // The lock is drawn above the pieces.
  EXPECT_EQ(host.Find("pieces")->LastChild(), lock);
  std::vector<int> shownAt;
  int snapTick = -1;
  int lastTurnTick = -1;
  int firstTurnTick = -1;
  float turned = 0.0f;
  float previous = startAngle;
  for (int tick = 1; tick <= 400; ++tick) {
    host.Tick();
    while (static_cast<int>(shownAt.size()) < game->GetNextGear()) shownAt.push_back(tick);
    if (snapTick < 0 && host.CountSound("once LOC_7_SNAP") == 1) snapTick = tick;
    const float angle = lock->mBaseTransform.mAngle;
    if (angle != previous) {
      if (firstTurnTick < 0) firstTurnTick = tick;
      lastTurnTick = tick;
      turned += angle - previous;
      previous = angle;
    }
    if (tick == 100) {
      // A press and a drag on a piece take and move nothing.
      const ScenePoint p = At(5);
      host.MouseDown(p.mX, p.mY);
      EXPECT_EQ(game->GetHeld(), -1);
      host.MouseMove(p.mX + 50, p.mY);
      host.MouseUp(p.mX + 50, p.mY);
      EXPECT_FLOAT_EQ(At(5).mX, p.mX);
    }
  }
  ASSERT_EQ(shownAt.size(), static_cast<size_t>(PuzzleMiniGame::kGears));
  EXPECT_EQ(shownAt[0], 7);
  EXPECT_EQ(shownAt[1], 77);
  for (int g = 2; g < PuzzleMiniGame::kGears; ++g) EXPECT_EQ(shownAt[g] - shownAt[g - 1], 7) << g;
  EXPECT_EQ(snapTick, shownAt.back());
  EXPECT_EQ(host.CountSound("once LOC_7_SNAP"), 1);
  EXPECT_EQ(firstTurnTick, shownAt.back() + 1);
  EXPECT_EQ(lastTurnTick, shownAt.back() + 70);
  EXPECT_NEAR(turned, std::numbers::pi_v<float>, 1e-4);
  EXPECT_EQ(game->GetLockTimer(), 0);
  for (int g = 0; g < PuzzleMiniGame::kGears; ++g)
    EXPECT_TRUE(host.Find(FormatString("g%d", g))->IsEffectivelyVisible()) << g;
}

TEST_F(PuzzleTest, RestoreStopsAtTheFirstPieceWithoutAReadablePlace) {
  const struct {
    const char* name;
    const char* x2;
    const char* y2;
    int restored;  // pieces 1 .. restored take their saved place
  } cases[] = {{"all readable", "410", "620", 3}, {"x missing", nullptr, "620", 1}, {"y missing", "410", nullptr, 1},
               {"x nan", "nan", "620", 1},         {"y inf", "410", "-inf", 1},    {"x no number", "left", "620", 1}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
  SetUp();
    SetUp();
    fresh.Install(mgtest::PuzzleFixture());
    ASSERT_TRUE(fresh.Enter("mg_puzzle_fixture"));
    fresh.Tick();
    const float saved[3][2] = {{400, 600}, {410, 620}, {420, 640}};
    fresh.Find("piece1")->SetProperty("posX", "400.000000");
    fresh.Find("piece1")->SetProperty("posY", "600.000000");
    if (c.x2 != nullptr) fresh.Find("piece2")->SetProperty("posX", c.x2);
    if (c.y2 != nullptr) fresh.Find("piece2")->SetProperty("posY", c.y2);
    fresh.Find("piece3")->SetProperty("posX", "420");
    fresh.Find("piece3")->SetProperty("posY", "640");
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet());
    for (int n = 1; n <= 3; ++n) {
      const ScenePoint p = fresh.Find(FormatString("piece%d", n))->GetWorldOrigin();
      EXPECT_EQ(p.mX == saved[n - 1][0] && p.mY == saved[n - 1][1], n <= c.restored)
          << c.name << " piece " << n << " at " << p.mX << "," << p.mY;
      EXPECT_TRUE(std::isfinite(p.mX) && std::isfinite(p.mY)) << c.name;
    }
  }
}

TEST_F(PuzzleTest, PlacesSurviveLeavingAndSavingAndAHeldPieceIsLetGo) {
  EnterActive(mgtest::PuzzleFixture());
  DragTo(4, OutlineAt(4));
  DragTo(7, ScenePoint(450, 650));
  // Leaving keeps the drops.
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_FLOAT_EQ(At(4).mX, OutlineAt(4).mX);
  EXPECT_FLOAT_EQ(At(7).mX, 450);
  EXPECT_FLOAT_EQ(At(7).mY, 650);
  host.Tick();
  host.MouseDown(At(9).mX, At(9).mY);
  host.MouseMove(300, 680);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  host.Tick();
  EXPECT_EQ(game->GetHeld(), -1);
  EXPECT_FLOAT_EQ(At(4).mX, OutlineAt(4).mX);
  EXPECT_FLOAT_EQ(At(7).mX, 450);
  EXPECT_FLOAT_EQ(At(9).mX, 300);
  EXPECT_EQ(host.Status(), kMiniGameActive);
}

// The closing sequence is not stored, and the places a leave writes are not
// read back for a won game: a skip with a piece dropped off its outline, left in the middle of the gears or
// once finished, comes back as the sequence ends: every piece in its
// outline, every gear shown, the lock turned its half turn.
TEST_F(PuzzleTest, SkippedAndLeftComesBackAsTheSequenceEnds) {
  EnterActive(mgtest::PuzzleFixture());
  DragTo(7, ScenePoint(450, 650));
  const float startAngle = host.Find("lock")->mCombinedTransform.mAngle;
  host.PressButton("btn_skip");
  host.Tick(100);
  ASSERT_GT(game->GetLockTimer(), 0);
  for (MiniGameStatus left : {kMiniGameWon, kMiniGameFinished}) {
    ASSERT_TRUE(host.RunUntil([&] { return host.Status() == left; }, 1000));
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(host.Status(), left);
    host.Tick();
    for (int n = 1; n <= PuzzleMiniGame::kPieces; ++n) {
      EXPECT_FLOAT_EQ(At(n).mX, OutlineAt(n).mX) << n << ", left while " << left;
      EXPECT_FLOAT_EQ(At(n).mY, OutlineAt(n).mY) << n << ", left while " << left;
    }
    for (int g = 0; g < PuzzleMiniGame::kGears; ++g)
      EXPECT_TRUE(host.Find(FormatString("g%d", g))->IsEffectivelyVisible()) << g << ", left while " << left;
    SceneObject* lock = host.Find("lock");
    EXPECT_NEAR(std::remainder(lock->mCombinedTransform.mAngle - startAngle - std::numbers::pi_v<float>,
                               2 * std::numbers::pi_v<float>),
                0.0f, 1e-4)
        << "left while " << left;
    EXPECT_EQ(host.Find("pieces")->LastChild(), lock);
    EXPECT_EQ(game->GetLockTimer(), 0);
  }
}

TEST_F(PuzzleTest, SolverWinsOnBothWindowSizesAndTheGameFinishes) {
  for (int width : {1024, 640}) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = width;
    gApp->mHeight = width * 3 / 4;
    fresh.Install(mgtest::PuzzleFixture());
    ASSERT_TRUE(fresh.Enter("mg_puzzle_fixture"));
    std::string why;
    ASSERT_TRUE(mgtest::SolvePuzzle(fresh, &why)) << width << ": " << why;
    EXPECT_TRUE(fresh.RunUntil([&] { return fresh.Status() == kMiniGameFinished; }, 1000)) << width;
    EXPECT_EQ(fresh.CountSound("once WINMINIGAME"), 1) << width;
  }
}

TEST_F(PuzzleTest, SceneShortOfAPieceIsInertButSkips) {
  mgtest::MiniGameFixture fixture = mgtest::PuzzleFixture();
  const std::string id = "id=\"piece7\"";
  const size_t at = fixture.sceneXml.find(id);
  ASSERT_NE(at, std::string::npos);
  fixture.sceneXml.replace(at, id.size(), "id=\"piece7x\"");
  EnterActive(fixture);
  EXPECT_FALSE(game->IsReady());
  const ScenePoint p = At(1);
  host.MouseDown(p.mX, p.mY);
  host.MouseMove(200, 200);
  host.MouseUp(200, 200);
  EXPECT_EQ(game->GetHeld(), -1);
  EXPECT_FLOAT_EQ(At(1).mX, p.mX);
  host.SaveGame();
  EXPECT_FALSE(Piece(1)->HasProperty("posX"));
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
  host.Tick(300);
}

}  // namespace
}  // namespace Orvo
