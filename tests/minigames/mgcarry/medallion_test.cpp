// The medallions: a drop on a taken place, or on a free place that overlaps
// a taken one listed first, is refused and the medallion stays held;
// "canTake" 0 is never highlighted or taken; a medallion put down off the
// places stays there across saves and visits, and one left partly outside
// the area goes back; one lifted and not put down elsewhere (a save, a
// visit, a drop outside the area) comes back where it was and counts there,
// since only putting it down changes its properties; saved values
// out of range restore a playable panel; all seven home win and show the
// effects.

#include <gtest/gtest.h>

#include <string>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/carry/MedallionMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class MedallionTest : public mgtest::ActiveGameTest<MedallionMiniGame> {
 protected:
  void SetUp() override {
    // Screen points are the scene's own.
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    EnterActive(mgtest::MedallionFixture());
  }
  SceneObject* Medal(int n) { return host.Find(FormatString("m%d", n)); }
  ScenePoint At(int n) { return Medal(n)->GetWorldOrigin(); }
  static ScenePoint Place(int n) { return ScenePoint(112.0f + 100 * n, 250); }
  static ScenePoint Start(int n) { return ScenePoint(112.0f + 100 * n, 550); }
  std::string Ceil(int n) { return GetProperty(*Medal(n), "ceil"); }
  // Two clicks: take what lies under from, put it down at to.
  void Carry(const ScenePoint& from, const ScenePoint& to) {
    host.Click(from.mX, from.mY);
    host.MouseMove(to.mX, to.mY);
    host.Click(to.mX, to.mY);
  }
  static void ExpectAt(const ScenePoint& actual, const ScenePoint& wanted, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.mX, wanted.mX) << what;
    EXPECT_FLOAT_EQ(actual.mY, wanted.mY) << what;
  }
};

TEST_F(MedallionTest, DropOnATakenPlaceIsRefusedAndTheNextClickTriesAgain) {
  Carry(Start(1), Place(2));
  ExpectAt(At(1), Place(2), "m1 on p2");
  EXPECT_EQ(Ceil(1), "1");
  EXPECT_FALSE(game->IsPlaceFree(1));
  Carry(Start(3), Place(2));
  EXPECT_EQ(game->GetHeld(), 2);
  EXPECT_EQ(Ceil(3), "-1");
  ExpectAt(At(3), Place(2), "m3 held over p2");
  host.MouseMove(Place(3).mX, Place(3).mY);
  host.Click(Place(3).mX, Place(3).mY);
  EXPECT_EQ(game->GetHeld(), -1);
  EXPECT_EQ(Ceil(3), "2");
}

TEST_F(MedallionTest, OnlyTheFirstOverlappingPlaceInOrderDecides) {
  // Between p2 and p3 (x 312 and 412) a medallion overlaps both.
  const ScenePoint between(362, 250);
  const struct {
    const char* name;
    int taken;  // place whose medallion is laid first, 0 none
    int held;   // -1: put down
    const char* ceil;
  } cases[] = {{"both free: p2", 0, -1, "1"}, {"p2 taken: refused", 2, 2, "-1"}, {"p3 taken: p2", 3, -1, "1"}};
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    fresh.Install(mgtest::MedallionFixture());
    ASSERT_TRUE(fresh.Enter("mg_medallion_fixture"));
    fresh.Tick();
    auto* g = dynamic_cast<MedallionMiniGame*>(fresh.Game());
    if (c.taken > 0) {
      fresh.Click(Start(1).mX, Start(1).mY);
      fresh.MouseMove(Place(c.taken).mX, Place(c.taken).mY);
      fresh.Click(Place(c.taken).mX, Place(c.taken).mY);
    }
    fresh.Click(Start(3).mX, Start(3).mY);
    fresh.MouseMove(between.mX, between.mY);
    fresh.Click(between.mX, between.mY);
    EXPECT_EQ(g->GetHeld(), c.held) << c.name;
    EXPECT_EQ(GetProperty(*fresh.Find("m3"), "ceil"), c.ceil) << c.name;
  }
}

TEST_F(MedallionTest, CanTakeZeroIsNeverHighlightedNorTaken) {
  Medal(1)->SetProperty("canTake", "0");
  host.MouseMove(Start(1).mX, Start(1).mY);
  EXPECT_FALSE(dynamic_cast<SceneGameObject*>(Medal(1))->mHighlight);
  host.Click(Start(1).mX, Start(1).mY);
  EXPECT_EQ(game->GetHeld(), -1);
  // Over a takeable medallion drawn below it, the takeable one is taken,
  // and the hover lights nothing since the top one cannot be taken.
  Medal(2)->PlaceAt(ScenePoint(Start(1).mX + 10, Start(1).mY));
  Medal(1)->SetIntProperty("_iLayer", 5);
  host.MouseMove(Start(1).mX + 5, Start(1).mY);
  EXPECT_FALSE(dynamic_cast<SceneGameObject*>(Medal(1))->mHighlight);
  EXPECT_FALSE(dynamic_cast<SceneGameObject*>(Medal(2))->mHighlight);
  host.Click(Start(1).mX + 5, Start(1).mY);
  EXPECT_EQ(game->GetHeld(), 1);
  // A takeable one alone is lit.
  host.Click(Start(5).mX, Start(5).mY - 100);
  host.MouseMove(Start(4).mX, Start(4).mY);
  EXPECT_TRUE(dynamic_cast<SceneGameObject*>(Medal(4))->mHighlight);
}

TEST_F(MedallionTest, FreeDropInsideTheAreaStaysThroughASaveAndVisits) {
  const ScenePoint free(600, 420);
  Carry(Start(1), free);
  ExpectAt(At(1), free, "dropped");
  EXPECT_EQ(Ceil(1), "-1");
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  ExpectAt(At(1), free, "after a reload");
  ASSERT_TRUE(host.ReEnter());
  Bind();
  ExpectAt(At(1), free, "after a visit");
}

TEST_F(MedallionTest, DropPartlyOutsideTheAreaGoesBackToWhereItWasLastPutDown) {
  Carry(Start(1), ScenePoint(600, 420));
  // The area ends at x 912: a 60 px medallion at 900 reaches 930.
  Carry(ScenePoint(600, 420), ScenePoint(900, 420));
  EXPECT_EQ(game->GetHeld(), -1);
  ExpectAt(At(1), ScenePoint(600, 420), "back");
  // Fully inside, next to the edge, it stays.
  Carry(ScenePoint(600, 420), ScenePoint(880, 420));
  ExpectAt(At(1), ScenePoint(880, 420), "inside");
}

// A medallion lifted off a place and not put down anywhere else comes back
// on that place counted as there, however the carry ends: a save, leaving
// (which asks the game for its state as a save does), a save and reload,
// or a drop partly outside the area. The panel then wins with the last one.
TEST_F(MedallionTest, ALiftedMedallionNotPutDownComesBackOnItsPlaceAndCounts) {
  const char* const endings[] = {"save", "leave", "save and reload", "drop partly outside"};
  for (const char* ending : endings) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    fresh.Install(mgtest::MedallionFixture());
    ASSERT_TRUE(fresh.Enter("mg_medallion_fixture"));
    fresh.Tick();
    auto* g = dynamic_cast<MedallionMiniGame*>(fresh.Game());
    for (int n = 1; n < MedallionMiniGame::kCount; ++n) {
      fresh.Click(Start(n).mX, Start(n).mY);
      fresh.MouseMove(Place(n).mX, Place(n).mY);
      fresh.Click(Place(n).mX, Place(n).mY);
    }
    fresh.Click(Place(1).mX, Place(1).mY);
    fresh.MouseMove(700, 400);
    ASSERT_EQ(g->GetHeld(), 0) << ending;
    ASSERT_TRUE(g->IsPlaceFree(0)) << ending;
    const std::string e = ending;
    if (e == "save") {
      fresh.SaveGame();
    } else if (e == "leave") {
      ASSERT_TRUE(fresh.ReEnter());
    } else if (e == "save and reload") {
      ASSERT_TRUE(fresh.SaveAndReload());
    } else {
      fresh.MouseMove(900, 420);
      fresh.Click(900, 420);
    }
    g = dynamic_cast<MedallionMiniGame*>(fresh.Game());
    SceneObject* m1 = fresh.Find("m1");
    EXPECT_EQ(g->GetHeld(), -1) << ending;
    ExpectAt(m1->GetWorldOrigin(), Place(1), e + ": m1");
    EXPECT_EQ(GetProperty(*m1, "ceil"), "0") << ending;
    EXPECT_FALSE(g->IsPlaceFree(0)) << ending;
    // Nothing can be put on it while it lies there.
    fresh.Tick();
    fresh.Click(Start(7).mX, Start(7).mY);
    fresh.MouseMove(Place(1).mX, Place(1).mY);
    fresh.Click(Place(1).mX, Place(1).mY);
    EXPECT_EQ(g->GetHeld(), 6) << ending << ": m7 refused on p1";
    fresh.MouseMove(Place(7).mX, Place(7).mY);
    fresh.Click(Place(7).mX, Place(7).mY);
    fresh.Tick();
    EXPECT_EQ(fresh.Status(), kMiniGameWon) << ending;
  }
}

// The properties say where a medallion was last put down: lifting one
// changes nothing there, putting it down free writes it free.
TEST_F(MedallionTest, OnlyPuttingDownChangesWhatIsStored) {
  for (int n = 1; n < MedallionMiniGame::kCount; ++n) Carry(Start(n), Place(n));
  // The last one put home and the first lifted again before the next
  // update: the panel is not won while m1 is in the hand.
  Carry(Start(7), Place(7));
  host.Click(Place(1).mX, Place(1).mY);
  ASSERT_EQ(game->GetHeld(), 0);
  EXPECT_EQ(Ceil(1), "0");
  EXPECT_TRUE(game->IsPlaceFree(0));
  host.Tick(3);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  // Put down free, it is stored free.
  const ScenePoint free(600, 420);
  host.MouseMove(free.mX, free.mY);
  host.Click(free.mX, free.mY);
  EXPECT_EQ(Ceil(1), "-1");
  EXPECT_TRUE(game->IsPlaceFree(0));
  ASSERT_TRUE(host.ReEnter());
  Bind();
  ExpectAt(At(1), free, "after a visit");
  EXPECT_TRUE(game->IsPlaceFree(0));
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameActive);
}

TEST_F(MedallionTest, SavedValuesOutOfRangeRestoreAPlayablePanel) {
  const struct {
    const char* ceil;
    const char* x;
    bool onPlace;
    ScenePoint at;
  } cases[] = {
      {"3", "600.000000", true, Place(4)},  {"7", "600.000000", false, ScenePoint(600, 550)},
      {"-2", "600.000000", false, ScenePoint(600, 550)}, {"x", "600.000000", false, ScenePoint(600, 550)},
      {"-1", "nan", false, Start(1)},       {"-1", "inf", false, Start(1)},
      {"-1", "", false, Start(1)},
  };
  for (const auto& c : cases) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
    fresh.Install(mgtest::MedallionFixture());
    ASSERT_TRUE(fresh.Enter("mg_medallion_fixture"));
    SceneObject* m1 = fresh.Find("m1");
    m1->SetProperty("ceil", c.ceil);
    m1->SetProperty("x", c.x);
    m1->SetProperty("y", "550.000000");
    ASSERT_TRUE(fresh.ReEnter());
    auto* g = dynamic_cast<MedallionMiniGame*>(fresh.Game());
    m1 = fresh.Find("m1");
    const std::string what = std::string("ceil ") + c.ceil + ", x " + c.x;
    ExpectAt(m1->GetWorldOrigin(), c.at, what);
    EXPECT_EQ(!g->IsPlaceFree(3), c.onPlace) << what;
    for (int k = 0; k < MedallionMiniGame::kCount; ++k)
      if (k != 3) {
        EXPECT_TRUE(g->IsPlaceFree(k)) << what;
      }
    std::string why;
    EXPECT_TRUE(mgtest::SolveMedallion(fresh, &why)) << what << ": " << why;
  }
}

TEST_F(MedallionTest, TwoMedallionsSavedOnOnePlaceLeaveTheLaterFree) {
  Medal(2)->SetProperty("ceil", "4");
  Medal(5)->SetProperty("ceil", "4");
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(Ceil(2), "4");
  EXPECT_EQ(Ceil(5), "-1");
  ExpectAt(At(2), Place(5), "m2");
  ExpectAt(At(5), Start(5), "m5");
}

TEST_F(MedallionTest, EachDropDrawsOnTopAlsoAfterAReload) {
  Carry(Start(1), ScenePoint(500, 400));
  Carry(Start(2), ScenePoint(520, 400));
  EXPECT_EQ(Medal(1)->GetIntProperty("_iLayer"), 2);
  EXPECT_EQ(Medal(2)->GetIntProperty("_iLayer"), 3);
  // Where they overlap the later one is taken.
  host.Click(510, 400);
  EXPECT_EQ(game->GetHeld(), 1);
  host.Click(510, 400);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  host.Tick();
  Carry(Start(3), ScenePoint(540, 400));
  EXPECT_GT(Medal(3)->GetIntProperty("_iLayer"), Medal(2)->GetIntProperty("_iLayer"));
  host.Click(530, 400);
  EXPECT_EQ(game->GetHeld(), 2);
}

TEST_F(MedallionTest, AllOnTheirPlacesWinAndShowTheEffects) {
  for (int n = 1; n <= MedallionMiniGame::kCount; ++n)
    EXPECT_FALSE(host.Find(FormatString("m%d_effect", n))->IsEffectivelyVisible()) << n << " before the win";
  std::string why;
  ASSERT_TRUE(mgtest::SolveMedallion(host, &why)) << why;
  for (int n = 1; n <= MedallionMiniGame::kCount; ++n) {
    EXPECT_TRUE(host.Find(FormatString("m%d_effect", n))->IsEffectivelyVisible()) << n;
    EXPECT_FALSE(dynamic_cast<SceneGameObject*>(Medal(n))->mHighlight) << n;
  }
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
}

TEST_F(MedallionTest, SkipShowsTheSolvedPanelAlsoOnTheNextVisit) {
  Carry(Start(1), Place(3));
  host.PressButton("btn_skip");
  for (int n = 1; n <= MedallionMiniGame::kCount; ++n) {
    ExpectAt(At(n), Place(n), FormatString("m%d", n));
    EXPECT_TRUE(host.Find(FormatString("m%d_effect", n))->IsEffectivelyVisible()) << n;
  }
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
  ASSERT_TRUE(host.SaveAndReload());
  for (int n = 1; n <= MedallionMiniGame::kCount; ++n) {
    ExpectAt(At(n), Place(n), FormatString("m%d reloaded", n));
    EXPECT_TRUE(host.Find(FormatString("m%d_effect", n))->IsEffectivelyVisible()) << n << " reloaded";
  }
}

}  // namespace
}  // namespace Orvo
