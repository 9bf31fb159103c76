// The chaplet: a detail let go 45 px from its spot is placed, at 55 px it
// glides home in 10 px steps and rests within 5.5 px; any part picks a
// detail up, a detail without parts never; while one is carried the others
// keep their glow; placed details come back on their spots with ropes
// hidden after a reload; a skip flies the rest onto their spots.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/fitting/ChapletMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class ChapletTest : public mgtest::ActiveGameTest<ChapletMiniGame> {
 protected:
  // Screen and scene coincide at 1024 x 768.
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  SceneObject* Detail(int n) { return host.Find(FormatString("Detail%d", n)); }
  ScenePoint At(int n) { return Detail(n)->GetWorldOrigin(); }
  ScenePoint Spot(int n) { return host.Find(FormatString("Det%dFinish", n))->GetWorldOrigin(); }
  ScenePoint PartAt(int n, int k) {
    return mgtest::MiniGameHost::CentreOf(*host.Find(FormatString("Det%dPart%d", n, k)));
  }
  bool Glows(int n, int k) {
    return dynamic_cast<SceneGameObject*>(host.Find(FormatString("Det%dPart%d", n, k)))->mHighlight;
  }
  float Exact(const ScenePoint& a, const ScenePoint& b) { return std::hypot(a.mX - b.mX, a.mY - b.mY); }
  // Picks detail n up by its first part and lets it go at the point.
  void CarryTo(int n, const ScenePoint& to) {
    const ScenePoint part = PartAt(n, 1);
    host.Click(part.mX, part.mY);
    ASSERT_TRUE(game->IsHeld(n - 1));
    host.MouseMove(to.mX, to.mY);
    host.Click(to.mX, to.mY);
  }
};

TEST_F(ChapletTest, NearTheSpotPlacesFartherGlidesHomeInTenPixelSteps) {
  EnterActive(mgtest::ChapletFixture());
  const struct {
    int detail;
    float dx;
    bool placed;
  } cases[] = {{1, 45, true}, {2, -45, true}, {3, 55, false}, {4, 49, true}, {5, 60, false}};
  for (const auto& c : cases) {
    const ScenePoint home = At(c.detail);
    CarryTo(c.detail, ScenePoint(Spot(c.detail).mX + c.dx, Spot(c.detail).mY));
    EXPECT_FALSE(game->IsHeld(c.detail - 1));
    EXPECT_EQ(game->IsPlaced(c.detail - 1), c.placed) << c.detail;
    if (c.placed) {
      EXPECT_FLOAT_EQ(At(c.detail).mX, Spot(c.detail).mX);
      for (int k = 1; k <= c.detail % 6; ++k)
        EXPECT_FALSE(host.Find(FormatString("Det%dRope%d", c.detail, k))->IsEffectivelyVisible()) << c.detail << " " << k;
      continue;
    }
    ASSERT_TRUE(game->IsReturning(c.detail - 1));
    ScenePoint before = At(c.detail);
    int ticks = 0;
    while (game->IsReturning(c.detail - 1) && ticks < 200) {
      host.Tick();
      ++ticks;
      EXPECT_NEAR(Exact(before, At(c.detail)), 10.0f, 0.1f) << c.detail << " tick " << ticks;
      before = At(c.detail);
    }
    EXPECT_LT(Exact(At(c.detail), home), 5.5f) << c.detail;
    // Resting: further ticks leave it where it stopped.
    const ScenePoint rest = At(c.detail);
    host.Tick(5);
    EXPECT_FLOAT_EQ(At(c.detail).mX, rest.mX);
  }
}

TEST_F(ChapletTest, DropFivePixelsFromHomeStaysEvenWhenPickedUpMidGlide) {
  EnterActive(mgtest::ChapletFixture());
  const ScenePoint home = At(6);
  CarryTo(6, ScenePoint(home.mX - 150, home.mY));
  host.Tick(3);
  ASSERT_TRUE(game->IsReturning(5));
  const ScenePoint near(home.mX + 5, home.mY);
  CarryTo(6, near);
  EXPECT_FALSE(game->IsReturning(5));
  host.Tick(10);
  EXPECT_FLOAT_EQ(At(6).mX, near.mX);
  EXPECT_FLOAT_EQ(At(6).mY, near.mY);
}

TEST_F(ChapletTest, AnyPartPicksTheDetailUpAndItFollowsUntilTheNextRelease) {
  EnterActive(mgtest::ChapletFixture());
  // Detail 3 has four parts: the last one picks it up as well.
  const ScenePoint fourth = PartAt(3, 4);
  host.Click(fourth.mX, fourth.mY);
  EXPECT_TRUE(game->IsHeld(2));
  EXPECT_NEAR(Detail(3)->mCombinedTransform.mScale.mX, 1.1f, 1e-6);
  EXPECT_FALSE(host.Find("Det3Shadow2")->IsEffectivelyVisible());
  host.MouseMove(300, 600);
  EXPECT_FLOAT_EQ(At(3).mX, 300);
  // Hovering another detail while carrying leaves its glow alone.
  const ScenePoint other = PartAt(1, 1);
  host.MouseMove(other.mX, other.mY);
  EXPECT_FALSE(Glows(1, 1));
  // The next release, over detail 1, drops detail 3 and takes nothing.
  host.Click(other.mX, other.mY);
  EXPECT_FALSE(game->IsHeld(2));
  EXPECT_FALSE(game->IsHeld(0));
  EXPECT_TRUE(host.Find("Det3Shadow2")->IsEffectivelyVisible());
  EXPECT_FLOAT_EQ(Detail(3)->mCombinedTransform.mScale.mX, 1.0f);
  // With nothing carried, hovering a part makes every part of its detail glow.
  host.Tick(50);
  host.MouseMove(PartAt(3, 1).mX, PartAt(3, 1).mY);
  const ScenePoint second = PartAt(2, 2);
  host.MouseMove(second.mX, second.mY);
  EXPECT_TRUE(Glows(2, 1));
  EXPECT_TRUE(Glows(2, 3));
  // A release on a shadow's edge or a rope that no part covers takes nothing.
  const ScenePoint rope = mgtest::MiniGameHost::CentreOf(*host.Find("Det2Rope1"));
  host.Click(rope.mX, rope.mY);
  EXPECT_FALSE(game->IsHeld(1));
}

TEST_F(ChapletTest, DetailWithoutPartsIsNeverPickedUp) {
  mgtest::MiniGameFixture fixture = mgtest::ChapletFixture();
  const std::string count = "id=\"Detail3\" _iNumOfDetails=\"4\"";
  const size_t at = fixture.sceneXml.find(count);
  ASSERT_NE(at, std::string::npos);
  fixture.sceneXml.replace(at, count.size(), "id=\"Detail3\" _iNumOfDetails=\"0\"");
  EnterActive(fixture);
  const ScenePoint part = PartAt(3, 1);
  host.Click(part.mX, part.mY);
  EXPECT_FALSE(game->IsHeld(2));
  // Counts past four read four.
  mgtest::MiniGameFixture many = mgtest::ChapletFixture();
  const size_t at2 = many.sceneXml.find(count);
  many.sceneXml.replace(at2, count.size(), "id=\"Detail3\" _iNumOfDetails=\"9\"");
  mgtest::MiniGameHost fresh;
  SetUp();
  fresh.Install(many);
  ASSERT_TRUE(fresh.Enter(many.name));
  fresh.Tick();
  std::string why;
  EXPECT_TRUE(mgtest::SolveChaplet(fresh, &why)) << why;
}

TEST_F(ChapletTest, ReloadShowsPlacedDetailsWithRopesHiddenAndTheRestHome) {
  EnterActive(mgtest::ChapletFixture());
  const ScenePoint home2 = At(2);
  const ScenePoint home9 = At(9);
  CarryTo(5, Spot(5));
  ASSERT_TRUE(game->IsPlaced(4));
  CarryTo(2, ScenePoint(400, 650));  // gliding home at the save
  const ScenePoint part = PartAt(9, 1);
  host.Click(part.mX, part.mY);  // carried at the save
  host.MouseMove(200, 650);
  for (bool progressFile : {false, true}) {
    ASSERT_TRUE(progressFile ? host.SaveAndReload() : host.ReEnter());
    Bind();
    EXPECT_TRUE(game->IsPlaced(4));
    EXPECT_FLOAT_EQ(At(5).mX, Spot(5).mX);
    EXPECT_FLOAT_EQ(At(5).mY, Spot(5).mY);
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(host.Find(FormatString("Det5Rope%d", k))->IsEffectivelyVisible()) << k;
    EXPECT_FALSE(game->IsPlaced(1));
    EXPECT_FLOAT_EQ(At(2).mX, home2.mX);
    EXPECT_FLOAT_EQ(At(9).mX, home9.mX);
    EXPECT_FLOAT_EQ(At(9).mY, home9.mY);
    for (int i = 0; i < ChapletMiniGame::kDetails; ++i) {
      EXPECT_FALSE(game->IsHeld(i)) << i;
      EXPECT_FALSE(game->IsReturning(i)) << i;
    }
    EXPECT_TRUE(host.Find("Det9Shadow1")->IsEffectivelyVisible());
    host.Tick();
    EXPECT_EQ(host.Status(), kMiniGameActive);
  }
}

TEST_F(ChapletTest, SkipFliesTheRestOntoTheirSpots) {
  EnterActive(mgtest::ChapletFixture());
  CarryTo(1, Spot(1));
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  for (int i = 0; i < ChapletMiniGame::kDetails; ++i) EXPECT_TRUE(game->IsPlaced(i)) << i;
  host.Tick(100);
  for (int n = 1; n <= ChapletMiniGame::kDetails; ++n) {
    EXPECT_LT(Exact(At(n), Spot(n)), 5.5f) << n;
    for (int k = 1; k <= n % 6; ++k) EXPECT_FALSE(host.Find(FormatString("Det%dRope%d", n, k))->IsEffectivelyVisible()) << n;
  }
  EXPECT_FLOAT_EQ(At(1).mX, Spot(1).mX);
}

TEST_F(ChapletTest, SolverWinsOnBothWindowSizesAndTheGameFinishes) {
  for (int width : {1024, 640}) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = width;
    gApp->mHeight = width * 3 / 4;
    fresh.Install(mgtest::ChapletFixture());
    ASSERT_TRUE(fresh.Enter("mg_chaplet_fixture"));
    std::string why;
    ASSERT_TRUE(mgtest::SolveChaplet(fresh, &why)) << width << ": " << why;
    EXPECT_TRUE(fresh.RunUntil([&] { return fresh.Status() == kMiniGameFinished; }, 1000)) << width;
    EXPECT_EQ(fresh.CountSound("once WINMINIGAME"), 1) << width;
  }
}

TEST_F(ChapletTest, SceneWithoutAFinishSpotIsInertButSkips) {
  mgtest::MiniGameFixture fixture = mgtest::ChapletFixture();
  const std::string id = "id=\"Det5Finish\"";
  fixture.sceneXml.replace(fixture.sceneXml.find(id), id.size(), "id=\"Det5Elsewhere\"");
  EnterActive(fixture);
  EXPECT_FALSE(game->IsReady());
  const ScenePoint part = PartAt(1, 1);
  host.Click(part.mX, part.mY);
  EXPECT_FALSE(game->IsHeld(0));
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
  host.Tick(50);
}

}  // namespace
}  // namespace Orvo
