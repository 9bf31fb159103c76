// The gun puzzle: a drop within 50 of the piece's own outline replaces it by
// the outline, anywhere else it glides home with the sine ease while clicks
// and moves wait (from the drop on, so the gliding piece is never lit); the
// lowest-numbered piece under the pointer is taken whatever the drawing
// order; a save puts a held piece home; a skip shows every outline; a
// restore keeps exactly one of piece and outline shown.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/carry/GunPuzzleMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

constexpr int kPieces = GunPuzzleMiniGame::kPieces;

class GunPuzzleTest : public mgtest::ActiveGameTest<GunPuzzleMiniGame> {
 protected:
  void SetUp() override {
    // Screen points are the scene's own.
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    EnterActive(mgtest::GunPuzzleFixture());
  }
  SceneObject* Piece(int i) { return host.Find(FormatString("p%d", i)); }
  SceneObject* Outline(int i) { return host.Find(FormatString("ap%d", i)); }
  static ScenePoint Home(int i) { return ScenePoint(152.0f + 90 * i, 600); }
  static ScenePoint OutlineAt(int i) { return ScenePoint(412.0f + 100 * (i % 3), 150.0f + 100 * (i / 3)); }
  // Two clicks: take at from, put down at to.
  void Carry(const ScenePoint& from, const ScenePoint& to) {
    host.Click(from.mX, from.mY);
    host.MouseMove(to.mX, to.mY);
    host.Click(to.mX, to.mY);
  }
  static void ExpectAt(const ScenePoint& actual, const ScenePoint& wanted, const std::string& what) {
    EXPECT_NEAR(actual.mX, wanted.mX, 1e-3) << what;
    EXPECT_NEAR(actual.mY, wanted.mY, 1e-3) << what;
  }
};

TEST_F(GunPuzzleTest, DropNearItsOwnOutlinePlacesItAndElsewhereItGlidesHome) {
  const struct {
    const char* name;
    int piece;
    ScenePoint to;
    bool placed;
  } cases[] = {
      {"on its outline", 0, OutlineAt(0), true},
      {"42 px off its outline", 1, ScenePoint(OutlineAt(1).mX + 30, OutlineAt(1).mY + 30), true},
      {"56 px off its outline", 2, ScenePoint(OutlineAt(2).mX, OutlineAt(2).mY + 56), false},
      {"on another's outline", 3, OutlineAt(5), false},
  };
  for (const auto& c : cases) {
    host.ClearSounds();
    Carry(Home(c.piece), c.to);
    EXPECT_EQ(game->GetHeld(), -1) << c.name;
    EXPECT_EQ(host.CountSound("once LOC_18_TRUE"), c.placed ? 1 : 0) << c.name;
    EXPECT_EQ(host.CountSound("once LOC_18_FALSE"), c.placed ? 0 : 1) << c.name;
    EXPECT_EQ(Outline(c.piece)->IsEffectivelyVisible(), c.placed) << c.name;
    if (c.placed) {
      // Fading out, it is still drawn but no longer taken.
      host.Click(c.to.mX, c.to.mY);
      EXPECT_EQ(game->GetHeld(), -1) << c.name << ", taken while fading out";
    } else {
      host.Tick(25);
      const float s = static_cast<float>(std::sin(25 * 1.5707963267948966 * 0.02));
      ExpectAt(Piece(c.piece)->GetWorldOrigin(),
               ScenePoint(c.to.mX + s * (Home(c.piece).mX - c.to.mX), c.to.mY + s * (Home(c.piece).mY - c.to.mY)),
               std::string(c.name) + ", halfway");
      host.Tick(25);
      ExpectAt(Piece(c.piece)->GetWorldOrigin(), Home(c.piece), std::string(c.name) + ", home");
    }
    host.Tick(40);
    EXPECT_EQ(Piece(c.piece)->IsEffectivelyVisible(), !c.placed) << c.name;
  }
}

TEST_F(GunPuzzleTest, ClicksAndMovesWaitWhileAPieceGlidesHome) {
  Carry(Home(4), ScenePoint(500, 450));
  // From the drop on, before any update: the piece under the pointer is the
  // one about to glide, and a move must not light it for the whole glide.
  ASSERT_TRUE(game->IsBusy());
  host.MouseMove(501, 450);
  EXPECT_FALSE(dynamic_cast<SceneGameObject*>(Piece(4))->mHighlight);
  host.Click(501, 450);
  EXPECT_EQ(game->GetHeld(), -1);
  host.Tick();
  ASSERT_TRUE(game->IsBusy());
  host.Click(Home(6).mX, Home(6).mY);
  EXPECT_EQ(game->GetHeld(), -1);
  host.MouseMove(Home(7).mX, Home(7).mY);
  EXPECT_FALSE(dynamic_cast<SceneGameObject*>(Piece(7))->mHighlight);
  // The tick that ends the glide still holds clicks back; the next one frees them.
  host.Tick(GunPuzzleMiniGame::kSlideTicks - 1);
  EXPECT_TRUE(game->IsBusy());
  host.Tick();
  EXPECT_FALSE(game->IsBusy());
  EXPECT_FALSE(dynamic_cast<SceneGameObject*>(Piece(4))->mHighlight) << "home";
  host.MouseMove(Home(7).mX, Home(7).mY);
  EXPECT_TRUE(dynamic_cast<SceneGameObject*>(Piece(7))->mHighlight);
  host.Click(Home(6).mX, Home(6).mY);
  EXPECT_EQ(game->GetHeld(), 6);
}

TEST_F(GunPuzzleTest, TheLowerNumberedOfTwoOverlappingPiecesIsTaken) {
  // Piece 5 lies over piece 2, drawn above it (later in "puzzle_parts").
  Piece(5)->PlaceAt(ScenePoint(Home(2).mX + 20, Home(2).mY));
  ASSERT_EQ(host.Find("puzzle_parts")->LastChild(), Piece(8));
  host.Click(Home(2).mX + 15, Home(2).mY);
  EXPECT_EQ(game->GetHeld(), 2);
  EXPECT_EQ(Piece(2)->GetIntProperty("_iLayer"), 1);
  EXPECT_EQ(host.Find("puzzle_parts")->LastChild(), Piece(2));
  // The piece keeps where it was taken: 15 px right of its centre.
  host.MouseMove(400, 450);
  ExpectAt(Piece(2)->GetWorldOrigin(), ScenePoint(385, 450), "carried");
}

TEST_F(GunPuzzleTest, SaveWhileHoldingPutsThePieceHome) {
  host.Click(Home(2).mX, Home(2).mY);
  host.MouseMove(500, 450);
  ASSERT_EQ(game->GetHeld(), 2);
  host.SaveGame();
  EXPECT_EQ(game->GetHeld(), -1);
  ExpectAt(Piece(2)->GetWorldOrigin(), Home(2), "p2");
  host.Click(Home(3).mX, Home(3).mY);
  EXPECT_EQ(game->GetHeld(), 3);
}

TEST_F(GunPuzzleTest, SkipShowsEveryOutlineAndHidesEveryPiece) {
  Carry(Home(0), OutlineAt(0));
  host.PressButton("btn_skip");
  for (int i = 0; i < kPieces; ++i) {
    EXPECT_TRUE(Outline(i)->IsEffectivelyVisible()) << i;
    EXPECT_FALSE(Piece(i)->IsEffectivelyVisible()) << i;
  }
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

TEST_F(GunPuzzleTest, RestoreKeepsExactlyOneOfPieceAndOutlineShown) {
  const struct {
    bool piece;
    bool outline;
    bool pieceAfter;
  } cases[] = {{true, false, true}, {false, true, false}, {false, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    fresh.Install(mgtest::GunPuzzleFixture());
    ASSERT_TRUE(fresh.Enter("mg_gun_puzzle_fixture"));
    fresh.Find("p4")->SetVisible(c.piece);
    fresh.Find("ap4")->SetVisible(c.outline);
    ASSERT_TRUE(fresh.ReEnter());
    const std::string what = FormatString("piece %d, outline %d", c.piece, c.outline);
    EXPECT_EQ(fresh.Find("p4")->IsEffectivelyVisible(), c.pieceAfter) << what;
    EXPECT_EQ(fresh.Find("ap4")->IsEffectivelyVisible(), c.outline) << what;
    std::string why;
    EXPECT_TRUE(mgtest::SolveGunPuzzle(fresh, &why)) << what << ": " << why;
  }
}

TEST_F(GunPuzzleTest, PlayedToAWinPlacedPiecesStayPlacedAfterAReload) {
  Carry(Home(8), OutlineAt(8));
  host.Tick(40);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_TRUE(Outline(8)->IsEffectivelyVisible());
  EXPECT_FALSE(Piece(8)->IsEffectivelyVisible());
  std::string why;
  ASSERT_TRUE(mgtest::SolveGunPuzzle(host, &why)) << why;
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
  EXPECT_EQ(host.CountSound("once WINMINIGAME"), 1);
}

}  // namespace
}  // namespace Orvo
