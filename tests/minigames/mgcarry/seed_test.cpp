// The seeds: a carried seed snaps onto its target within 40 px and leaves
// it beyond; a drop beyond 40 px lies at its start again; placed seeds are
// neither lit nor taken and a click takes the first seed hit in index
// order; each take draws on top and a load puts every placed copy on layer
// 0; a save or a skip while carrying lays the seed down, and so does
// leaving with it in the hand; a skip flies the rest home in order within
// about 5 s, and a visit after it shows them all planted; the layout comes
// back from the saved visibility.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/carry/SeedMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class SeedTest : public mgtest::ActiveGameTest<SeedMiniGame> {
 protected:
  void SetUp() override {
    // Screen points are the scene's own.
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    EnterActive(mgtest::SeedFixture());
  }
  SceneObject* Take(int i) { return host.Find(FormatString("object_to_take%d", i)); }
  SceneObject* Put(int i) { return host.Find(FormatString("object_to_put%d", i)); }
  static ScenePoint Start(int i) { return ScenePoint(157.0f + 75 * i, 600); }
  static ScenePoint Target(int i) { return ScenePoint(157.0f + 75 * i, 250); }
  bool Lit(int i) { return dynamic_cast<SceneGameObject*>(Take(i))->mHighlight; }
  void Carry(int i, const ScenePoint& to) {
    host.Click(Start(i).mX, Start(i).mY);
    host.MouseMove(to.mX, to.mY);
    host.Click(to.mX, to.mY);
  }
  void ExpectLying(int i, const std::string& what) {
    EXPECT_TRUE(Take(i)->IsEffectivelyVisible()) << what;
    EXPECT_FALSE(Put(i)->IsEffectivelyVisible()) << what;
    ExpectAt(Take(i)->GetWorldOrigin(), Start(i), what + ": takeable");
  }
  void ExpectPlaced(int i, const std::string& what) {
    EXPECT_FALSE(Take(i)->IsEffectivelyVisible()) << what;
    EXPECT_TRUE(Put(i)->IsEffectivelyVisible()) << what;
    ExpectAt(Put(i)->GetWorldOrigin(), Target(i), what + ": placed");
  }
  static void ExpectAt(const ScenePoint& actual, const ScenePoint& wanted, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.mX, wanted.mX) << what;
    EXPECT_FLOAT_EQ(actual.mY, wanted.mY) << what;
  }
};

// Distances are the engine's fast ones, good to a few hundredths of a pixel
// at 40, so the cases keep a pixel clear of the edge.
TEST_F(SeedTest, CarriedSeedSnapsOntoItsTargetWithin40AndLeavesBeyond) {
  // Taken 10 px right of and 5 px below its centre: the seed keeps that
  // offset from the pointer.
  host.Click(Start(2).mX + 10, Start(2).mY + 5);
  ASSERT_EQ(game->GetCarried(), 2);
  ExpectAt(Put(2)->GetWorldOrigin(), Start(2), "taken where it lay");
  const struct {
    float dx, dy;  // where the seed would be, from its target
    bool snapped;
  } cases[] = {{30, 0, true}, {23, -31, true}, {39, 0, true}, {0, -39, true},
               {41, 0, false}, {25, 33, false}, {-200, 100, false}, {0, 0, true}};
  for (const auto& c : cases) {
    const std::string what = FormatString("offset %g,%g", c.dx, c.dy);
    host.MouseMove(Target(2).mX + c.dx + 10, Target(2).mY + c.dy + 5);
    const ScenePoint wanted = c.snapped ? Target(2) : ScenePoint(Target(2).mX + c.dx, Target(2).mY + c.dy);
    ExpectAt(Put(2)->GetWorldOrigin(), wanted, what);
    EXPECT_EQ(game->GetCarried(), 2) << what;
  }
}

TEST_F(SeedTest, ADropStaysOnlyWithin40OfTheTarget) {
  const struct {
    float dx, dy;
    bool stays;
  } cases[] = {{0, 0, true}, {39, 0, true}, {-23, 31, true}, {41, 0, false}, {0, -41, false}, {300, 300, false}};
  for (const auto& c : cases) {
    const std::string what = FormatString("dropped %g,%g from the target", c.dx, c.dy);
    Carry(4, ScenePoint(Target(4).mX + c.dx, Target(4).mY + c.dy));
    EXPECT_EQ(game->GetCarried(), -1) << what;
    if (c.stays) {
      ExpectPlaced(4, what);
      // Laid again for the next case.
      Put(4)->SetVisible(false);
      Take(4)->SetVisible(true);
    } else {
      ExpectLying(4, what);
    }
  }
}

TEST_F(SeedTest, PlacedSeedsAreNeitherLitNorTakenAndAClickTakesTheFirstHitInOrder) {
  host.MouseMove(Start(0).mX, Start(0).mY);
  EXPECT_TRUE(Lit(0));
  host.MouseMove(Start(1).mX, Start(1).mY);
  EXPECT_FALSE(Lit(0));
  EXPECT_TRUE(Lit(1));
  Carry(0, Target(0));
  ExpectPlaced(0, "seed 0");
  // Its spot is empty now: nothing lights and nothing is taken there, nor
  // on the placed copy.
  host.MouseMove(Start(0).mX, Start(0).mY);
  EXPECT_FALSE(Lit(0));
  host.Click(Start(0).mX, Start(0).mY);
  EXPECT_EQ(game->GetCarried(), -1);
  host.Click(Target(0).mX, Target(0).mY);
  EXPECT_EQ(game->GetCarried(), -1);
  ExpectPlaced(0, "seed 0 clicked on");
  // Seed 7 drawn over seed 3: the click still takes seed 3.
  Take(7)->PlaceAt(ScenePoint(Start(3).mX + 10, Start(3).mY));
  Take(7)->SetIntProperty("_iLayer", 5);
  host.Click(Start(3).mX + 5, Start(3).mY);
  EXPECT_EQ(game->GetCarried(), 3);
}

TEST_F(SeedTest, EachTakeDrawsOnTopAndALoadPutsEveryPlacedCopyOnLayerZero) {
  Carry(5, Target(5));
  Carry(1, Target(1));
  host.Click(Start(8).mX, Start(8).mY);
  EXPECT_EQ(Put(5)->GetIntProperty("_iLayer"), 1);
  EXPECT_EQ(Put(1)->GetIntProperty("_iLayer"), 2);
  EXPECT_EQ(Put(8)->GetIntProperty("_iLayer"), 3);
  // The parent draws the last taken last.
  ASSERT_NE(host.Find("objects_to_put")->LastChild(), nullptr);
  EXPECT_EQ(host.Find("objects_to_put")->LastChild()->mId, "object_to_put8");
  host.Click(Target(8).mX, Target(8).mY);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  for (int i = 0; i < SeedMiniGame::kCount; ++i) EXPECT_EQ(GetProperty(*Put(i), "_iLayer"), "0") << i;
  host.Tick();
  host.Click(Start(9).mX, Start(9).mY);
  EXPECT_EQ(Put(9)->GetIntProperty("_iLayer"), 1);
}

TEST_F(SeedTest, PlacedSeedsComeBackFromTheSavedVisibilityAndTheRestCanBePlayed) {
  Carry(0, Target(0));
  Carry(6, ScenePoint(Target(6).mX + 30, Target(6).mY + 20));
  Carry(3, ScenePoint(Target(3).mX + 60, Target(3).mY));
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  ExpectPlaced(0, "reloaded 0");
  ExpectPlaced(6, "reloaded 6");
  ExpectLying(3, "reloaded 3");
  ASSERT_TRUE(host.ReEnter());
  Bind();
  ExpectPlaced(6, "visited 6");
  std::string why;
  EXPECT_TRUE(mgtest::SolveSeed(host, &why)) << why;
}

TEST_F(SeedTest, ASaveWhileCarryingLaysTheSeedAtItsStart) {
  // Without it the placed copy is saved shown and a reload puts the seed
  // home, though it was never dropped there.
  host.Click(Start(2).mX, Start(2).mY);
  host.MouseMove(600, 450);
  ASSERT_EQ(game->GetCarried(), 2);
  host.SaveGame();
  EXPECT_EQ(game->GetCarried(), -1);
  ExpectLying(2, "after the save");
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  ExpectLying(2, "reloaded");
  EXPECT_FALSE(game->IsWon());
}

// Leaving runs the game's save, which lays a seed in the hand at its start:
// what is stored while a seed is in the hand brings it back lying there,
// never planted, and never the seed that wins the game on entry.
TEST_F(SeedTest, LeavingWhileCarryingBringsTheSeedBackAtItsStart) {
  const struct {
    const char* name;
    int planted;        // seeds 0.. dropped on their targets first
    ScenePoint pointer;  // where the carried seed was when the player left
  } cases[] = {
      {"one seed, away from its target", 0, ScenePoint(600, 450)},
      {"one seed, snapped over its target", 0, Target(9)},
      {"the last seed, nine planted", 9, Target(9)},
  };
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    fresh.Install(mgtest::SeedFixture());
    ASSERT_TRUE(fresh.Enter("mg_seed_fixture"));
    fresh.Tick();
    for (int i = 0; i < c.planted; ++i) {
      fresh.Click(Start(i).mX, Start(i).mY);
      fresh.MouseMove(Target(i).mX, Target(i).mY);
      fresh.Click(Target(i).mX, Target(i).mY);
    }
    fresh.Click(Start(9).mX, Start(9).mY);
    fresh.MouseMove(c.pointer.mX, c.pointer.mY);
    ASSERT_EQ(dynamic_cast<SeedMiniGame*>(fresh.Game())->GetCarried(), 9) << c.name;
    for (int visit = 0; visit < 2; ++visit) {
      // A second visit stores again what the first one restored.
      ASSERT_TRUE(fresh.ReEnter()) << c.name;
      fresh.Tick(5);
      const std::string what = FormatString("%s, visit %d", c.name, visit + 1);
      EXPECT_EQ(fresh.Status(), kMiniGameActive) << what;
      EXPECT_EQ(dynamic_cast<SeedMiniGame*>(fresh.Game())->GetCarried(), -1) << what;
      EXPECT_TRUE(fresh.Find("object_to_take9")->IsEffectivelyVisible()) << what;
      EXPECT_FALSE(fresh.Find("object_to_put9")->IsEffectivelyVisible()) << what;
      ExpectAt(fresh.Find("object_to_take9")->GetWorldOrigin(), Start(9), what);
      for (int i = 0; i < c.planted; ++i)
        EXPECT_TRUE(fresh.Find(FormatString("object_to_put%d", i))->IsEffectivelyVisible()) << what << ", seed " << i;
    }
    // The seed left in the hand can be planted after all, and stays so.
    fresh.Click(Start(9).mX, Start(9).mY);
    fresh.MouseMove(Target(9).mX, Target(9).mY);
    fresh.Click(Target(9).mX, Target(9).mY);
    EXPECT_TRUE(fresh.Find("object_to_put9")->IsEffectivelyVisible()) << c.name;
    if (c.planted == 0) {
      ASSERT_TRUE(fresh.ReEnter()) << c.name;
      EXPECT_TRUE(fresh.Find("object_to_put9")->IsEffectivelyVisible()) << c.name << ", planted, visited";
      EXPECT_FALSE(fresh.Find("object_to_take9")->IsEffectivelyVisible()) << c.name << ", planted, visited";
    } else {
      fresh.Tick();
      EXPECT_EQ(fresh.Status(), kMiniGameWon) << c.name;
    }
  }
}

TEST_F(SeedTest, ASkipFliesEverySeedHomeInOrderWithinAbout5Seconds) {
  Carry(4, Target(4));
  // Seed 7 in the hand at the skip lies down and flies in its turn.
  host.Click(Start(7).mX, Start(7).mY);
  host.MouseMove(700, 450);
  host.PressButton("btn_skip");
  EXPECT_EQ(game->GetCarried(), -1);
  std::vector<int> order;
  int ticks = 0;
  while (order.size() < 9 && ticks < 600) {
    host.Tick();
    ++ticks;
    for (int i = 0; i < SeedMiniGame::kCount; ++i)
      if (i != 4 && Put(i)->IsEffectivelyVisible() && std::find(order.begin(), order.end(), i) == order.end())
        order.push_back(i);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 9}));
  // Each flight starts where its seed lay and takes 50 ticks.
  ExpectAt(Put(9)->GetWorldOrigin(), Start(9), "seed 9 setting off");
  host.Tick(25);
  const ScenePoint midway = Put(9)->GetWorldOrigin();
  EXPECT_LT(midway.mY, Start(9).mY - 0.5f * (Start(9).mY - Target(9).mY));  // slows towards the end
  host.Tick(25);
  EXPECT_LE(ticks + 50, 500);
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_FALSE(game->IsFlying());
  for (int i = 0; i < SeedMiniGame::kCount; ++i) ExpectPlaced(i, FormatString("seed %d", i));
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
}

// The flights home are not stored: left at once after a skip (a seed in
// the hand, another in flight, most still lying), or left once finished,
// the visit shows every seed planted.
TEST_F(SeedTest, SkippedAndLeftWithoutASaveComesBackWithEverySeedPlanted) {
  Carry(4, Target(4));
  host.Click(Start(7).mX, Start(7).mY);
  host.MouseMove(700, 450);
  host.PressButton("btn_skip");
  host.Tick(60);
  ASSERT_TRUE(game->IsFlying());
  for (MiniGameStatus left : {kMiniGameWon, kMiniGameFinished}) {
    ASSERT_TRUE(host.RunUntil([&] { return host.Status() == left; }, 1000));
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(host.Status(), left);
    for (int i = 0; i < SeedMiniGame::kCount; ++i) ExpectPlaced(i, FormatString("seed %d, left while %d", i, left));
    host.Tick(100);
    EXPECT_FALSE(game->IsFlying());
    for (int i = 0; i < SeedMiniGame::kCount; ++i) ExpectPlaced(i, FormatString("seed %d, a second later", i));
  }
}

TEST_F(SeedTest, PlayedToTheWinAndFinished) {
  std::string why;
  ASSERT_TRUE(mgtest::SolveSeed(host, &why)) << why;
  for (int i = 0; i < SeedMiniGame::kCount; ++i) ExpectPlaced(i, FormatString("seed %d", i));
  ASSERT_TRUE(host.SaveAndReload());
  for (int i = 0; i < SeedMiniGame::kCount; ++i) ExpectPlaced(i, FormatString("reloaded %d", i));
}

TEST(SeedScene, AMissingCopyLeavesTheGameStillWithoutACrash) {
  mgtest::MiniGameFixture fixture = mgtest::SeedFixture();
  const std::string gone = "id=\"object_to_put9\"";
  fixture.sceneXml.replace(fixture.sceneXml.find(gone), gone.size(), "id=\"something_else\"");
  mgtest::MiniGameHost host;
  gApp->mWidth = 1024;
  gApp->mHeight = 768;
  host.Install(fixture);
  ASSERT_TRUE(host.Enter(fixture.name));
  host.Tick();
  host.Click(157, 600);
  host.MouseMove(157, 250);
  host.Click(157, 250);
  host.Tick(10);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  EXPECT_TRUE(host.Find("object_to_take0")->IsEffectivelyVisible());
  host.PressButton("btn_skip");
  host.Tick(100);
  EXPECT_NE(host.Status(), kMiniGameActive);
}

}  // namespace
}  // namespace Orvo
