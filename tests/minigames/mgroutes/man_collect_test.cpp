// Man collect: every trip runs through the hub; only the figure's trip to
// the next station collects, any other goes and comes back; the hub and
// collected stations are never hovered; after station 3 the figure walks on
// by itself and station 4 wins; a skip wins at once, waits for a running
// trip, then walks the rest. Restores put the figure with what it carries on the last
// station collected; bad "movetime", "count" and saved marks are mended.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/routes/ManCollectMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/SceneText.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

using mgtest::kManCollectStations;

ScenePoint Home(int station) {
  return ScenePoint(static_cast<float>(kManCollectStations[station][0]),
                    static_cast<float>(kManCollectStations[station][1]));
}

class ManCollectTest : public mgtest::ActiveGameTest<ManCollectMiniGame> {
 protected:
  // Screen and scene pixels are one.
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  // A new game from the fixture: nothing kept of the last one.
  void Restart(const mgtest::MiniGameFixture& fixture) {
    host.Leave();
    host.State().Clear();
    EnterActive(fixture);
  }
  ScenePoint At(int station) { return host.Find(FormatString("object%d", station))->mCombinedTransform.mPosition; }
  void ClickStation(int station) { host.Click(At(station).mX, At(station).mY); }
  // Selects one station, sends it to another, and waits until it is at rest.
  void Trip(int from, int to) {
    ClickStation(from);
    ClickStation(to);
    ASSERT_TRUE(game->IsTravelling());
    ASSERT_TRUE(host.RunUntil([&] { return !game->IsTravelling(); }, 500));
  }
  // Every point the station's object stood on, a tick at a time, until the
  // trip ends.
  std::vector<ScenePoint> Follow(int station) {
    std::vector<ScenePoint> points;
    while (game->IsTravelling() && points.size() < 500) {
      host.Tick();
      points.push_back(At(station));
    }
    return points;
  }
  static bool Passes(const std::vector<ScenePoint>& points, const ScenePoint& p) {
    for (const ScenePoint& q : points)
      if (q.Equals(p)) return true;
    return false;
  }
};

TEST_F(ManCollectTest, AnotherStationsTripGoesThroughTheHubAndComesBack) {
  EnterActive(mgtest::ManCollectFixture());
  host.ClearSounds();
  ClickStation(2);
  ClickStation(0);
  const std::vector<ScenePoint> points = Follow(2);
  EXPECT_TRUE(Passes(points, Home(5)));
  EXPECT_TRUE(Passes(points, Home(0)));
  // Two segments there and two back, 10 ticks each.
  EXPECT_EQ(points.size(), 40u);
  EXPECT_TRUE(At(2).Equals(Home(2)));
  EXPECT_TRUE(At(0).Equals(Home(0)));
  EXPECT_EQ(game->GetStep(), -1);
  EXPECT_EQ(game->GetSelected(), -1);
  EXPECT_EQ(host.CountSound("once LOC_24_MOTION"), 2);
}

TEST_F(ManCollectTest, FigureToAFarStationReturnsToTheNextCollects) {
  EnterActive(mgtest::ManCollectFixture());
  ClickStation(0);
  EXPECT_EQ(game->GetStep(), 0);
  ClickStation(2);
  const std::vector<ScenePoint> there = Follow(0);
  EXPECT_TRUE(Passes(there, Home(2)));
  EXPECT_TRUE(At(0).Equals(Home(0)));
  EXPECT_EQ(game->GetStep(), 0);
  EXPECT_FALSE(game->IsAttached(2));

  Trip(0, 1);
  EXPECT_EQ(game->GetStep(), 1);
  EXPECT_TRUE(game->IsAttached(1));
  EXPECT_TRUE(At(0).Equals(Home(1)));
  EXPECT_EQ(GetProperty(*host.Find("object1"), "_currentObject"), "1");
  EXPECT_EQ(GetProperty(*host.Find("object1"), "_isAttach"), "1");
  EXPECT_EQ(GetProperty(*host.Find("object1"), "_attachID"), "0");
  // What is collected travels with the figure.
  Trip(0, 2);
  EXPECT_TRUE(At(1).Equals(Home(2)));
  EXPECT_TRUE(At(0).Equals(Home(2)));
}

TEST_F(ManCollectTest, SelectedStationClickedAgainDoesNothing) {
  EnterActive(mgtest::ManCollectFixture());
  ClickStation(3);
  ClickStation(3);
  EXPECT_FALSE(game->IsTravelling());
  EXPECT_EQ(game->GetSelected(), 3);
  host.Tick(30);
  EXPECT_TRUE(At(3).Equals(Home(3)));
}

TEST_F(ManCollectTest, HubAndCollectedStationsAreNeverHovered) {
  EnterActive(mgtest::ManCollectFixture());
  host.MouseMove(Home(5).mX, Home(5).mY);
  EXPECT_EQ(game->GetHovered(), -1);
  host.MouseMove(Home(1).mX, Home(1).mY);
  EXPECT_EQ(game->GetHovered(), 1);
  ClickStation(0);
  ClickStation(1);
  ASSERT_TRUE(host.RunUntil([&] { return !game->IsTravelling(); }, 500));
  // The figure stands on station 1 now and is hovered; the object under it
  // is not.
  host.MouseMove(Home(1).mX, Home(1).mY);
  EXPECT_EQ(game->GetHovered(), 0);
  ClickStation(0);
  ClickStation(5);
  EXPECT_FALSE(game->IsTravelling());
}

TEST_F(ManCollectTest, MoveTimeBelowOneCrossesEachSegmentInOneTick) {
  for (const char* moveTime : {"0", "-5", "1"}) {
    SCOPED_TRACE(moveTime);
    Restart(mgtest::ManCollectFixture("6", moveTime));
    EXPECT_EQ(game->GetMoveTime(), std::stoi(moveTime));
    ClickStation(0);
    ClickStation(1);
    host.Tick();
    EXPECT_TRUE(At(0).Equals(Home(5)));
    host.Tick();
    EXPECT_TRUE(At(0).Equals(Home(1)));
    EXPECT_FALSE(game->IsTravelling());
    EXPECT_EQ(game->GetStep(), 1);
  }
}

TEST_F(ManCollectTest, AfterStationThreeTheFigureWalksOnAndWins) {
  EnterActive(mgtest::ManCollectFixture());
  Trip(0, 1);
  Trip(0, 2);
  host.ClearSounds();
  ClickStation(0);
  ClickStation(3);
  // The trip is judged before the win check of the same update.
  ASSERT_TRUE(host.RunUntil([&] { return game->GetStep() == 4; }, 200));
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_TRUE(At(0).Equals(Home(4)));
  EXPECT_TRUE(At(3).Equals(Home(4)));
  EXPECT_EQ(host.Sounds(), (std::vector<std::string>{"once LOC_24_MOTION", "once LOC_24_MOTION",
                                                     "once LOC_24_WIN_GAME", "once WINMINIGAME"}));
}

TEST_F(ManCollectTest, SkipDuringAWrongTripLetsItReturnThenWalksTheRest) {
  EnterActive(mgtest::ManCollectFixture());
  ClickStation(0);
  ClickStation(3);
  host.Tick(15);
  host.PressButton("btn_skip");
  host.PressButton("btn_skip");
  // The skip wins at once; the walk is the closing motion.
  EXPECT_EQ(host.Status(), kMiniGameWon);
  // The wrong trip comes home first.
  const std::vector<ScenePoint> back = Follow(0);
  EXPECT_TRUE(back.back().Equals(Home(0)));
  EXPECT_EQ(game->GetStep(), 0);
  host.Tick();
  EXPECT_TRUE(game->IsTravelling());
  // Hover is off while the skip walks.
  host.MouseMove(Home(2).mX, Home(2).mY);
  EXPECT_EQ(game->GetHovered(), -1);
  ASSERT_TRUE(host.RunUntil([&] { return game->GetStep() == 4; }, 1000));
  for (int s = 0; s <= 4; ++s) EXPECT_TRUE(At(s).Equals(Home(4))) << s;
  EXPECT_EQ(host.CountSound("once LOC_24_WIN_GAME"), 1);
  EXPECT_EQ(host.CountSound("once WINMINIGAME"), 1);
}

// The skip marks every station collected at once: left before the walk
// ends, the game comes back won with the figure and everything on station
// 4 and the door open; and the game closes only once the walk can have
// ended.
TEST_F(ManCollectTest, ASkipLeftBeforeTheWalkEndsComesBackWonOnTheLastStation) {
  mgtest::MiniGameFixture fixture = mgtest::ManCollectFixture();
  // A door that swings aside, so that its being open shows.
  const std::string still = mgtest::StillKey(874, 480, 60, 60);
  const size_t door = fixture.sceneXml.find(still);
  ASSERT_NE(door, std::string::npos);
  fixture.sceneXml.replace(
      door, still.size(),
      R"(<animation id="open"><key frame="0" position="874;480" quad="-30;-30;30;-30;30;30;-30;30"/>)"
      R"(<key frame="5" position="940;480" quad="-30;-30;30;-30;30;30;-30;30"/></animation>)");
  for (const int ticksAfterSkip : {0, 25, 200}) {
    SCOPED_TRACE(ticksAfterSkip);
    Restart(fixture);
    Trip(0, 1);
    host.PressButton("btn_skip");
    host.Tick(ticksAfterSkip);
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(host.Status(), kMiniGameWon);
    EXPECT_EQ(game->GetStep(), 4);
    for (int s = 0; s <= 4; ++s) EXPECT_TRUE(At(s).Equals(Home(4))) << s;
    EXPECT_TRUE(At(5).Equals(Home(5)));
    EXPECT_FALSE(host.Find("door_open")->mPlayer.IsRunning());
    host.Tick();  // a restored pose shows at the next update
    EXPECT_TRUE(host.Find("door_open")->mCombinedTransform.mPosition.Equals(ScenePoint(940, 480)));
    for (int s = 0; s <= 4; ++s) EXPECT_TRUE(At(s).Equals(Home(4))) << s;
  }
  // Staying, the figure reaches station 4 before the game finishes.
  Restart(fixture);
  host.PressButton("btn_skip");
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 2000));
  EXPECT_TRUE(At(0).Equals(Home(4)));
}

TEST_F(ManCollectTest, RestoreAfterTwoStationsStandsOnTheSecond) {
  EnterActive(mgtest::ManCollectFixture());
  Trip(0, 1);
  Trip(0, 2);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(game->GetStep(), 2);
  for (int s : {0, 1, 2}) EXPECT_TRUE(At(s).Equals(Home(2))) << s;
  EXPECT_TRUE(At(3).Equals(Home(3)));
  // The next right trip is to station 3.
  host.ClearSounds();
  ClickStation(0);
  ClickStation(3);
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameWon; }, 200));
}

TEST_F(ManCollectTest, RestoreAfterStationThreeWaitsForTheLastTripByHand) {
  EnterActive(mgtest::ManCollectFixture());
  Trip(0, 1);
  Trip(0, 2);
  ClickStation(0);
  ClickStation(3);
  ASSERT_TRUE(host.RunUntil([&] { return game->GetStep() == 3; }, 200));
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(game->GetStep(), 3);
  EXPECT_TRUE(At(0).Equals(Home(3)));
  host.Tick(100);
  EXPECT_FALSE(game->IsTravelling());
  EXPECT_EQ(host.Status(), kMiniGameActive);
  ClickStation(0);
  ClickStation(4);
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameWon; }, 200));
  EXPECT_TRUE(At(0).Equals(Home(4)));
}

TEST_F(ManCollectTest, TooFewStationsLeaveTheGameStillUntilASkip) {
  for (const char* count : {"5", "0", "-3", "abc"}) {
    SCOPED_TRACE(count);
    Restart(mgtest::ManCollectFixture(count, "10"));
    EXPECT_FALSE(game->IsPlayable());
    ClickStation(0);
    ClickStation(1);
    host.Tick(50);
    EXPECT_FALSE(game->IsTravelling());
    EXPECT_TRUE(At(0).Equals(Home(0)));
    host.PressButton("btn_skip");
    host.Tick();
    EXPECT_EQ(host.Status(), kMiniGameWon);
  }
}

TEST_F(ManCollectTest, SavedMarksNamingNoStationRestoreTheFigureHome) {
  struct Case {
    const char* station;
    const char* attachId;
  };
  // "_currentObject" on the hub or past it, an "_attachID" outside the
  // stations, not a number, or the station itself.
  for (const Case c : {Case{"object5", "0"}, Case{"object1", "6"}, Case{"object1", "-1"},
                       Case{"object1", "4000000000"}, Case{"object1", "x"}, Case{"object1", "1"}}) {
    SCOPED_TRACE(std::string(c.station) + " " + c.attachId);
    Restart(mgtest::ManCollectFixture());
    Trip(0, 1);
    SceneObject* marked = host.Find(c.station);
    marked->SetProperty("_currentObject", "1");
    marked->SetProperty("_isAttach", "1");
    marked->SetProperty("_attachID", c.attachId);
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(game->GetStep(), -1);
    for (int s = 0; s < 6; ++s) {
      EXPECT_TRUE(At(s).Equals(Home(s))) << s;
      EXPECT_FALSE(game->IsAttached(s)) << s;
    }
    // And it plays from the start.
    host.Tick();
    Trip(0, 1);
    EXPECT_EQ(game->GetStep(), 1);
  }
}

TEST_F(ManCollectTest, SolverWinsAndSkipWinsFromTheStart) {
  EnterActive(mgtest::ManCollectFixture());
  std::string why;
  EXPECT_TRUE(mgtest::SolveManCollect(host, &why)) << why;
  Restart(mgtest::ManCollectFixture());
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
  ASSERT_TRUE(host.RunUntil([&] { return game->GetStep() == 4; }, 1000));
  EXPECT_TRUE(At(0).Equals(Home(4)));
}

}  // namespace
}  // namespace Orvo
