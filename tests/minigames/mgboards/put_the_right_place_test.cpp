// Put the right place: the deal from the game generator (object 3 on place
// 3, nothing else there), a select and an exchange along the ellipse with
// the movers drawn on top, a second click on the selected object clearing it
// with the sound, the save of a running exchange, saved places restored
// only as a whole arrangement, and the solver, a skip with its closing
// exchanges and a reload, and a skipped board left at once that comes back
// solved.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/util/Format.h"
#include "minigames/boards/PutTheRightPlaceMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/mgboards/BoardsTestSupport.h"

namespace Orvo {
namespace {

using Places = std::array<int, 10>;

// The place of each object after the deal from the seed.
Places PlacesDealtFrom(uint32_t seed) {
  Places at{};
  for (int i = 0; i < 10; ++i) at[i] = i;
  for (int i = 0; i < 10; ++i) {
    if (i == 3) continue;
    int j = 0;
    do {
      j = RandomBelow(seed, i + 1);
    } while (j == 3);
    std::swap(at[i], at[j]);
  }
  return at;
}

class PutTheRightPlaceTest : public mgtest::ActiveGameTest<PutTheRightPlaceMiniGame> {
 protected:
  void Enter(uint32_t seed = 77) {
    host.SetSeeds({seed, 1, 1});
    EnterActive(mgtest::PutTheRightPlaceFixture());
  }
  SceneObject* Object(int i) { return host.Find(FormatString("shelf_object%d", i)); }
  void ClickObject(int i) { ASSERT_TRUE(host.ClickObject(Object(i)->mId)); }
  Places Now() {
    Places at{};
    for (int i = 0; i < 10; ++i) at[i] = game->PlaceOf(i);
    return at;
  }
  void ReEnterWith(const std::vector<std::pair<int, std::string>>& saved) {
    for (const auto& [object, value] : saved) Object(object)->SetProperty("_iPlaceIndex", value);
    ASSERT_TRUE(host.ReEnter());
    Bind();
  }

  mgtest::LoggedLines log;
};

TEST_F(PutTheRightPlaceTest, DealKeepsObjectThreeOnPlaceThreeAndNothingElseThere) {
  for (uint32_t seed : {1u, 77u, 2024u, 40000u, 123456789u}) {
    mgtest::MiniGameHost fresh;
    fresh.SetSeeds({seed, 1, 1});
    fresh.Install(mgtest::PutTheRightPlaceFixture());
    ASSERT_TRUE(fresh.Enter("mg_put_place_fixture"));
    auto* put = dynamic_cast<PutTheRightPlaceMiniGame*>(fresh.Game());
    const Places want = PlacesDealtFrom(seed);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(put->PlaceOf(i), want[i]) << "seed " << seed << " object " << i;
      if (i != 3) {
        EXPECT_NE(put->PlaceOf(i), 3) << "seed " << seed;
      }
    }
    EXPECT_EQ(put->PlaceOf(3), 3);
    // The places are the scene's layout: two rows of five.
    EXPECT_TRUE(put->GetPlace(6).Equals(ScenePoint(252 + 130, 460))) << seed;
  }
}

TEST_F(PutTheRightPlaceTest, TwoClicksExchangeAlongTheEllipseWithTheMoversOnTop) {
  Enter();
  const Places start = Now();
  ClickObject(0);
  EXPECT_EQ(game->GetSelected(), 0);
  EXPECT_TRUE(dynamic_cast<SceneGameObject*>(Object(0))->mPulse);
  host.ClearSounds();
  ClickObject(8);
  EXPECT_EQ(host.Sounds(), std::vector<std::string>{"once LOC_23_SWAP"});
  EXPECT_TRUE(game->IsSwapping());
  EXPECT_EQ(game->GetSelected(), -1);
  // Object 0 (clicked first) is drawn above object 8, both above the rest.
  const SceneObject* container = host.Find("shelf_objects");
  EXPECT_EQ(container->LastChild(), Object(0));
  EXPECT_EQ(container->LastChild()->PrevSibling(), Object(8));
  // Clicks while it runs do nothing.
  ClickObject(5);
  EXPECT_EQ(game->GetSelected(), -1);
  // Halfway the two stand apart from the line between the places.
  host.Tick(31);
  const ScenePoint& a = Object(0)->mCombinedTransform.mPosition;
  const ScenePoint& b = Object(8)->mCombinedTransform.mPosition;
  EXPECT_GT(a.Distance(b), 20.0f);
  EXPECT_TRUE(host.RunUntil([&] { return !game->IsSwapping(); }, 40));
  Places want = start;
  std::swap(want[0], want[8]);
  EXPECT_EQ(Now(), want);
  EXPECT_TRUE(Object(0)->mCombinedTransform.mPosition.Equals(game->GetPlace(want[0])));
}

TEST_F(PutTheRightPlaceTest, SecondClickOnTheSelectedObjectClearsItWithTheSoundAndMovesNothing) {
  Enter();
  const Places start = Now();
  ClickObject(4);
  host.ClearSounds();
  ClickObject(4);
  EXPECT_EQ(host.Sounds(), std::vector<std::string>{"once LOC_23_SWAP"});
  EXPECT_EQ(game->GetSelected(), -1);
  EXPECT_FALSE(dynamic_cast<SceneGameObject*>(Object(4))->mHighlight);
  host.Tick(2);
  EXPECT_FALSE(game->IsSwapping());
  EXPECT_EQ(Now(), start);
}

TEST_F(PutTheRightPlaceTest, SaveDuringAnExchangeStoresBothMoversOnTheirTargets) {
  Enter();
  const Places start = Now();
  ClickObject(1);
  ClickObject(9);
  host.Tick(20);
  ASSERT_TRUE(game->IsSwapping());
  host.SaveGame();
  EXPECT_FALSE(game->IsSwapping());
  EXPECT_EQ(GetProperty(*Object(1), "_iPlaceIndex"), FormatString("%d", start[9]));
  EXPECT_EQ(GetProperty(*Object(9), "_iPlaceIndex"), FormatString("%d", start[1]));
  Places want = start;
  std::swap(want[1], want[9]);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(Now(), want);
}

TEST_F(PutTheRightPlaceTest, SavedPlacesRestoreOnlyAsAWholeArrangement) {
  const Places dealt = PlacesDealtFrom(77);
  // Home for every object: a whole arrangement, restored.
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> saved;
    bool restored;
  };
  std::vector<std::pair<int, std::string>> home;
  for (int i = 0; i < 10; ++i) home.emplace_back(i, FormatString("%d", i));
  auto with = [&](int object, const std::string& value) {
    auto saved = home;
    saved[object].second = value;
    return saved;
  };
  auto without = [&](int object) {
    auto saved = home;
    saved[object].second.clear();
    return saved;
  };
  const Case cases[] = {
      {"every object home", home, true},
      {"no value on object 0", without(0), false},
      {"no value on object 6", without(6), false},
      {"place 10 (near no place)", with(2, "10"), false},
      {"a place far outside", with(7, "-100000"), false},
      {"no number", with(5, "five"), false},
      {"two objects on one place", with(8, "1"), false},
      {"object 3 off place 3", with(3, "4"), false},
  };
  for (const Case& c : cases) {
    mgtest::MiniGameHost fresh;
    fresh.SetSeeds({77, 1, 1});
    fresh.Install(mgtest::PutTheRightPlaceFixture());
    ASSERT_TRUE(fresh.Enter("mg_put_place_fixture"));
    for (const auto& [object, value] : c.saved) {
      SceneObject* o = fresh.Find(FormatString("shelf_object%d", object));
      if (value.empty()) {
        RemoveProperty(*o, "_iPlaceIndex");
      } else {
        o->SetProperty("_iPlaceIndex", value);
      }
    }
    // The same deal again: the seed put back.
    fresh.SetSeeds({77, 1, 1});
    ASSERT_TRUE(fresh.ReEnterWithValuesAsSet()) << c.what;
    auto* put = dynamic_cast<PutTheRightPlaceMiniGame*>(fresh.Game());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(put->PlaceOf(i), c.restored ? i : dealt[i]) << c.what << ", object " << i;
  }
}

TEST_F(PutTheRightPlaceTest, SolverWinsAndASkipExchangesEveryObjectHome) {
  Enter();
  std::string why;
  EXPECT_TRUE(mgtest::SolvePutTheRightPlace(host, &why)) << why;
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));

  mgtest::MiniGameHost skipped;
  skipped.SetSeeds({77, 1, 1});
  skipped.Install(mgtest::PutTheRightPlaceFixture());
  ASSERT_TRUE(skipped.Enter("mg_put_place_fixture"));
  skipped.Tick();
  auto* put = dynamic_cast<PutTheRightPlaceMiniGame*>(skipped.Game());
  int misplaced = 0;
  for (int i = 0; i < 10; ++i) misplaced += put->PlaceOf(i) != i;
  ASSERT_GT(misplaced, 1);
  skipped.PressButton("btn_skip");
  ASSERT_EQ(skipped.Status(), kMiniGameWon);
  // One exchange at a time brings them home, each lengthening the win time,
  // so the win event waits for the last.
  ASSERT_TRUE(skipped.RunUntil([&] { return skipped.Status() == kMiniGameFinished; }, 3000));
  EXPECT_GT(skipped.TicksRun(), 1 + 300 + 60);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(put->PlaceOf(i), i);
  EXPECT_FALSE(put->IsSwapping());
  // Saved and loaded again: still home, still finished.
  ASSERT_TRUE(skipped.SaveAndReload());
  put = dynamic_cast<PutTheRightPlaceMiniGame*>(skipped.Game());
  EXPECT_EQ(skipped.Status(), kMiniGameFinished);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(put->PlaceOf(i), i);
}

// Left at once after a skip, in the middle of an exchange: won and finished
// visits show every object home.
TEST_F(PutTheRightPlaceTest, SkippedAndLeftComesBackWithEveryObjectHome) {
  Enter();
  ClickObject(1);
  ClickObject(9);
  host.Tick(10);
  ASSERT_TRUE(game->IsSwapping());
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  const Places home = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (MiniGameStatus left : {kMiniGameWon, kMiniGameFinished}) {
    ASSERT_TRUE(host.RunUntil([&] { return host.Status() == left; }, 3000));
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(host.Status(), left);
    EXPECT_EQ(Now(), home) << "left while " << left;
    host.Tick(100);
    EXPECT_EQ(Now(), home) << "left while " << left;
  }
}

}  // namespace
}  // namespace Orvo
