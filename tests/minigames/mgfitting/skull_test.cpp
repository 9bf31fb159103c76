// The skull: a drop on a position of another view never places; piece 1
// places piece 4 with it and one sound, 4 alone places nothing else; a
// drop at the pick-up point ends the return next tick, a longer one slides
// 5 px a tick; the arrows turn the views and react only with nothing held;
// a save while carrying stores the piece not placed and lying again; a
// scene without a lying piece still plays, one without a view is inert.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/fitting/SkullMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class SkullTest : public mgtest::ActiveGameTest<SkullMiniGame> {
 protected:
  // Screen and scene coincide at 1024 x 768.
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  SceneObject* Carried(int i) { return host.Find(FormatString("SkullDetail%d", i)); }
  SceneObject* Lying(int i) { return host.Find(FormatString("SkullLayDetail%d", i)); }
  SceneObject* Position(int i) { return host.Find(FormatString("SkullPosition%d", i)); }
  std::string TextureOf(SceneObject* object) { return dynamic_cast<SceneSprite*>(object)->mTextureName; }
  void ClickAt(const ScenePoint& p) { host.Click(p.mX, p.mY); }
  void ClickObject(SceneObject* object) { ClickAt(mgtest::MiniGameHost::CentreOf(*object)); }
  // Turns with the left arrow (next view) until the view shows.
  void TurnTo(int view) {
    for (int k = 0; k < 4 && game->GetCurrentView() != view; ++k) ClickObject(host.Find("LeftArrow"));
    ASSERT_EQ(game->GetCurrentView(), view);
  }
  // Takes piece i from the table and clicks at the point.
  void CarryTo(int i, const ScenePoint& to) {
    ClickObject(Lying(i));
    ASSERT_EQ(game->GetHeld(), i);
    host.MouseMove(to.mX, to.mY);
    ClickAt(to);
  }
};

TEST_F(SkullTest, PositionOnAnotherViewNeverPlacesAndTheCurrentOneDoes) {
  EnterActive(mgtest::SkullFixture());
  EXPECT_TRUE(host.Find("Skull0")->IsEffectivelyVisible());
  EXPECT_FALSE(host.Find("Skull1")->IsEffectivelyVisible());
  EXPECT_FALSE(Position(5)->mEffectiveVisible);
  // Piece 5 belongs to view 1: dropped exactly on its position while view 0
  // shows, it slides back.
  CarryTo(5, Position(5)->GetWorldOrigin());
  EXPECT_FALSE(game->IsPlaced(5));
  EXPECT_TRUE(game->IsReturning());
  ASSERT_TRUE(host.RunUntil([&] { return !game->IsReturning(); }, 200));
  EXPECT_TRUE(Lying(5)->IsEffectivelyVisible());
  EXPECT_FALSE(Carried(5)->IsEffectivelyVisible());
  TurnTo(1);
  // 45 px off still places; the position shows the piece's picture.
  CarryTo(5, ScenePoint(Position(5)->GetWorldOrigin().mX + 45, Position(5)->GetWorldOrigin().mY));
  EXPECT_TRUE(game->IsPlaced(5));
  EXPECT_EQ(TextureOf(Position(5)), "MG_SKULL_P5");
  EXPECT_FALSE(Lying(5)->IsEffectivelyVisible());
  EXPECT_FALSE(Carried(5)->IsEffectivelyVisible());
  EXPECT_EQ(game->GetHeld(), -1);
}

TEST_F(SkullTest, PieceOnePlacesPieceFourWithOneSoundAndFourAlonePlacesNothingElse) {
  EnterActive(mgtest::SkullFixture());
  TurnTo(0);
  host.ClearSounds();
  CarryTo(4, Position(4)->GetWorldOrigin());
  for (int i = 0; i < SkullMiniGame::kPieces; ++i) EXPECT_EQ(game->IsPlaced(i), i == 4) << i;
  EXPECT_EQ(host.CountSound("once LOC1_1_SKULL_PARTS_SET"), 1);
  // The twins of the table, one way each.
  const struct {
    int piece, twin;
  } twins[] = {{1, 4}, {2, 0}, {3, 11}, {8, 6}, {9, 7}};
  for (const auto& t : twins) {
    mgtest::MiniGameHost fresh;
    SetUp();
    fresh.Install(mgtest::SkullFixture());
    ASSERT_TRUE(fresh.Enter("mg_skull_fixture"));
    fresh.Tick();
    auto* g = dynamic_cast<SkullMiniGame*>(fresh.Game());
    for (int k = 0; k < 4 && g->GetCurrentView() != t.piece % 4; ++k)
      fresh.Click(mgtest::MiniGameHost::CentreOf(*fresh.Find("LeftArrow")).mX, 650);
    const ScenePoint from = mgtest::MiniGameHost::CentreOf(*fresh.Find(FormatString("SkullLayDetail%d", t.piece)));
    fresh.Click(from.mX, from.mY);
    const ScenePoint to = fresh.Find(FormatString("SkullPosition%d", t.piece))->GetWorldOrigin();
    fresh.MouseMove(to.mX, to.mY);
    fresh.ClearSounds();
    fresh.Click(to.mX, to.mY);
    for (int i = 0; i < SkullMiniGame::kPieces; ++i)
      EXPECT_EQ(g->IsPlaced(i), i == t.piece || i == t.twin) << t.piece << ": " << i;
    EXPECT_EQ(fresh.CountSound("once LOC1_1_SKULL_PARTS_SET"), 1) << t.piece;
    EXPECT_EQ(TextureOf(fresh.Find(FormatString("SkullPosition%d", t.twin))), FormatString("MG_SKULL_P%d", t.twin));
    EXPECT_FALSE(fresh.Find(FormatString("SkullLayDetail%d", t.twin))->IsEffectivelyVisible());
  }
}

TEST_F(SkullTest, ReturnSlidesFivePixelsATickAndEndsWithinTwentyOrAtOnceFromThePickUpPoint) {
  EnterActive(mgtest::SkullFixture());
  const ScenePoint home = Carried(6)->GetWorldOrigin();
  // Dropped where it was taken: the return ends on the next tick.
  ClickObject(Lying(6));
  ClickAt(home);
  EXPECT_TRUE(game->IsReturning());
  host.Tick();
  EXPECT_FALSE(game->IsReturning());
  EXPECT_EQ(game->GetHeld(), -1);
  EXPECT_TRUE(Lying(6)->IsEffectivelyVisible());
  // Dropped 100 px away: 5 px a tick until within 20 px.
  CarryTo(6, ScenePoint(home.mX - 100, home.mY));
  int ticks = 0;
  ScenePoint before = Carried(6)->GetWorldOrigin();
  while (game->IsReturning() && ticks < 100) {
    host.Tick();
    ++ticks;
    const ScenePoint now = Carried(6)->GetWorldOrigin();
    if (game->IsReturning()) {
      EXPECT_NEAR(std::hypot(now.mX - before.mX, now.mY - before.mY), 5.0f, 0.05f) << ticks;
    }
    before = now;
  }
  // Sixteen steps leave 20 px, which the engine's length reads as just
  // above 20: one more step, then the tick that ends the return.
  EXPECT_EQ(ticks, 18);
  EXPECT_LE(home.mX - Carried(6)->GetWorldOrigin().mX, 20.5f);
  EXPECT_FALSE(Carried(6)->IsEffectivelyVisible());
  // The next pick-up starts where the carried piece stopped.
  ClickObject(Lying(6));
  EXPECT_NEAR(Carried(6)->GetWorldOrigin().mX, home.mX - 15, 1.0f);
}

TEST_F(SkullTest, ArrowsTurnTheViewsAndReactOnlyWhenNothingIsHeld) {
  EnterActive(mgtest::SkullFixture());
  SceneObject* left = host.Find("LeftArrow");
  SceneObject* right = host.Find("RightArrow");
  EXPECT_FALSE(left->IsEffectivelyVisible());
  host.MouseMove(120, 650);
  EXPECT_TRUE(left->IsEffectivelyVisible());
  EXPECT_FALSE(right->IsEffectivelyVisible());
  host.MouseMove(300, 600);
  EXPECT_FALSE(left->IsEffectivelyVisible());
  // Left is the next view, right the previous one, each wrapping.
  const int expected[] = {1, 2, 3, 0};
  for (int view : expected) {
    ClickObject(left);
    EXPECT_EQ(game->GetCurrentView(), view);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(host.Find(FormatString("Skull%d", v))->IsEffectivelyVisible(), v == view);
  }
  ClickObject(right);
  EXPECT_EQ(game->GetCurrentView(), 3);
  // Holding a piece: hovering keeps the arrows as they were, and a click on
  // an arrow is a drop that turns nothing.
  ClickObject(Lying(2));
  host.MouseMove(120, 650);
  EXPECT_FALSE(left->IsEffectivelyVisible());
  host.Click(120, 650);
  EXPECT_EQ(game->GetCurrentView(), 3);
  EXPECT_TRUE(game->IsReturning());
}

TEST_F(SkullTest, SaveWhileCarryingStoresThePieceNotPlacedAndLyingAgain) {
  EnterActive(mgtest::SkullFixture());
  TurnTo(2);
  CarryTo(10, Position(10)->GetWorldOrigin());
  ASSERT_TRUE(game->IsPlaced(10));
  // Leaving the location keeps the placement.
  ASSERT_TRUE(host.ReEnter());
  Bind();
  host.Tick();
  EXPECT_TRUE(game->IsPlaced(10));
  EXPECT_EQ(TextureOf(Position(10)), "MG_SKULL_P10");
  const ScenePoint home = Carried(3)->GetWorldOrigin();
  ClickObject(Lying(3));
  host.MouseMove(200, 200);
  host.SaveGame();
  EXPECT_EQ(GetProperty(*Carried(3), "_iUsed"), "0");
  EXPECT_EQ(GetProperty(*Carried(10), "_iUsed"), "1");
  EXPECT_EQ(game->GetHeld(), -1);
  EXPECT_TRUE(Lying(3)->IsEffectivelyVisible());
  EXPECT_FALSE(Carried(3)->IsEffectivelyVisible());
  EXPECT_FLOAT_EQ(Carried(3)->GetWorldOrigin().mX, home.mX);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  host.Tick();
  EXPECT_TRUE(game->IsPlaced(10));
  EXPECT_FALSE(game->IsPlaced(3));
  EXPECT_TRUE(Lying(3)->IsEffectivelyVisible());
  EXPECT_TRUE(host.Find("Skull0")->IsEffectivelyVisible());
}

TEST_F(SkullTest, SceneWithoutALyingPieceStillPlaysAndSaves) {
  mgtest::MiniGameFixture fixture = mgtest::SkullFixture();
  const std::string id = "id=\"SkullLayDetail4\"";
  fixture.sceneXml.replace(fixture.sceneXml.find(id), id.size(), "id=\"SkullLayDetail4x\"");
  EnterActive(fixture);
  EXPECT_TRUE(game->IsReady());
  TurnTo(1);
  CarryTo(1, Position(1)->GetWorldOrigin());
  EXPECT_TRUE(game->IsPlaced(4));
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_TRUE(game->IsPlaced(4));
  std::string why;
  EXPECT_TRUE(mgtest::SolveSkull(host, &why)) << why;
}

TEST_F(SkullTest, SolverWinsOnBothWindowSizesAndSkipPlacesEveryPiece) {
  for (int width : {1024, 640}) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = width;
    gApp->mHeight = width * 3 / 4;
    fresh.Install(mgtest::SkullFixture());
    ASSERT_TRUE(fresh.Enter("mg_skull_fixture"));
    std::string why;
    ASSERT_TRUE(mgtest::SolveSkull(fresh, &why)) << width << ": " << why;
    EXPECT_TRUE(fresh.RunUntil([&] { return fresh.Status() == kMiniGameFinished; }, 1000)) << width;
  }
  mgtest::MiniGameHost fresh;
  SetUp();
  fresh.Install(mgtest::SkullFixture());
  ASSERT_TRUE(fresh.Enter("mg_skull_fixture"));
  fresh.Tick();
  fresh.ClearSounds();
  fresh.PressButton("btn_skip");
  ASSERT_EQ(fresh.Status(), kMiniGameWon);
  auto* g = dynamic_cast<SkullMiniGame*>(fresh.Game());
  for (int i = 0; i < SkullMiniGame::kPieces; ++i) {
    EXPECT_TRUE(g->IsPlaced(i)) << i;
    EXPECT_EQ(TextureOf(fresh.Find(FormatString("SkullPosition%d", i))), FormatString("MG_SKULL_P%d", i));
  }
  EXPECT_EQ(fresh.CountSound("once LOC1_1_SKULL_PARTS_SET"), 0);
}

TEST_F(SkullTest, SceneWithoutAViewIsInertButSkips) {
  mgtest::MiniGameFixture fixture = mgtest::SkullFixture();
  const std::string id = "id=\"Skull2\"";
  fixture.sceneXml.replace(fixture.sceneXml.find(id), id.size(), "id=\"Skull2x\"");
  EnterActive(fixture);
  EXPECT_FALSE(game->IsReady());
  ClickObject(Lying(0));
  EXPECT_EQ(game->GetHeld(), -1);
  host.SaveGame();
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

}  // namespace
}  // namespace Orvo
