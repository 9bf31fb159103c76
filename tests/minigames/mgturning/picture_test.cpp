// The picture: a drag turns a part by the angle the pointer sweeps about its
// centre (nothing from or onto the centre itself), the quarters swap along
// half ellipses one pair at a time, the win ignores where the quarters lie
// and the closing motion brings them home; played to a win, skipped, and
// restored from its saved angles and positions.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "minigames/common/Placement.h"
#include "minigames/turning/PictureMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "sceneobjects/controls/SceneButton.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::picture_test {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

class PictureTest : public ::testing::Test {
 protected:
  void Enter(const std::string& extraGameAttributes = std::string()) {
    mgtest::MiniGameFixture fixture = mgtest::PictureFixture();
    if (!extraGameAttributes.empty()) {
      const std::string tag = "game_type=\"game_picture\"";
      fixture.sceneXml.insert(fixture.sceneXml.find(tag) + tag.size(), " " + extraGameAttributes);
    }
    // A new host each time: a location entered again keeps its saved state.
    mHost.reset();  // the harness's singletons go with it
    mHost = std::make_unique<mgtest::MiniGameHost>();
    H().SetSeeds({4242, 1, 1});
    H().Install(fixture);
    ASSERT_TRUE(H().Enter(fixture.name));
    Bind();
  }
  void Bind() {
    picture = dynamic_cast<PictureMiniGame*>(H().Game());
    ASSERT_NE(picture, nullptr);
  }
  void Activate() {
    H().Tick();
    ASSERT_EQ(H().Status(), kMiniGameActive);
  }
  SceneObject* Part(int k) { return H().Find("part" + std::to_string(k)); }
  static float Angle(const SceneObject* part) { return GetCombinedAngle(*part); }
  // A point at the radius and screen angle (y down) about the part's centre.
  static ScenePoint Around(const SceneObject* part, float radius, double screenAngle) {
    const ScenePoint c = part->GetWorldOrigin();
    return ScenePoint(static_cast<float>(std::round(c.mX + radius * std::cos(screenAngle))),
                      static_cast<float>(std::round(c.mY + radius * std::sin(screenAngle))));
  }
  void SetAllAngles(float angle) {
    SetCombinedAngle(*H().Find("main_part"), angle);
    for (int k = 1; k <= 4; ++k) SetCombinedAngle(*Part(k), angle);
  }
  ScenePoint PointAt(int index) { return H().Find("point" + std::to_string(index + 1))->GetWorldOrigin(); }
  // Puts the parts on the points given (0-based, one per part).
  void Arrange(const int (&points)[4]) {
    for (int k = 0; k < 4; ++k) PlaceAtWorld(Part(k + 1), PointAt(points[k]));
  }
  static void PlaceAtWorld(SceneObject* part, const ScenePoint& world) {
    SetCombinedPosition(*part, part->mParent->WorldToLocal(world));
  }
  bool OnOwnPoints() {
    for (int k = 1; k <= 4; ++k)
      if (picture->PointUnder(Part(k)) != k - 1) return false;
    return true;
  }

  mgtest::MiniGameHost& H() { return *mHost; }

  std::unique_ptr<mgtest::MiniGameHost> mHost;
  PictureMiniGame* picture = nullptr;
};

TEST_F(PictureTest, ASweepTurnsThePartByTheSweptAngleKeptInOneTurn) {
  Enter();
  Activate();
  Arrange({0, 1, 2, 3});
  SetAllAngles(0.0f);
  SceneObject* part = Part(1);
  // Screen angles grow clockwise (y down); a clockwise sweep turns the part
  // clockwise, that is by a negative angle.
  const struct {
    float start;
    double from, to;  // screen angles of the pointer
    double turn;      // expected, counter-clockwise positive
  } cases[] = {
      {1.0f, 0.0, 0.5, -0.5},         // clockwise
      {1.0f, 0.5, -0.3, 0.8},         // counter-clockwise
      {0.2f, -1.0, -0.4, -0.6},       // clockwise through 0: wraps below 2 pi
      {6.0f, 2.0, 1.2, 0.8},          // counter-clockwise through 2 pi: wraps above 0
      {3.0f, 0.0, 3.0, -3.0},         // nearly half a turn in one move
  };
  for (const auto& c : cases) {
    SetCombinedAngle(*part, c.start);
    const ScenePoint from = Around(part, 50, c.from);
    const ScenePoint to = Around(part, 50, c.to);
    H().MouseMove(from.mX, from.mY);
    H().MouseDown(from.mX, from.mY);
    ASSERT_EQ(picture->GetHeld(), part);
    H().MouseMove(to.mX, to.mY);
    H().MouseUp(to.mX, to.mY);
    double expected = std::fmod(c.start + c.turn + kTwoPi, kTwoPi);
    const float got = Angle(part);
    EXPECT_GE(got, 0.0f) << c.start << " " << c.turn;
    EXPECT_LT(got, kTwoPi) << c.start << " " << c.turn;
    // Mouse positions are whole pixels: within about 1/50 rad.
    EXPECT_NEAR(std::remainder(got - expected, kTwoPi), 0.0, 0.03) << c.start << " " << c.turn;
  }
}

TEST_F(PictureTest, AMoveOntoOrFromTheCentreTurnsNothing) {
  Enter();
  Activate();
  Arrange({0, 1, 2, 3});
  SetAllAngles(0.0f);
  SceneObject* part = Part(2);
  SetCombinedAngle(*part, 1.0f);
  // A centre on a whole pixel, where the pointer can be.
  const ScenePoint centre(std::round(part->GetWorldOrigin().mX), std::round(part->GetWorldOrigin().mY));
  PlaceAtWorld(part, centre);
  const ScenePoint grip = Around(part, 40, 0.0);
  H().MouseMove(grip.mX, grip.mY);
  H().MouseDown(grip.mX, grip.mY);
  ASSERT_EQ(picture->GetHeld(), part);
  H().MouseMove(centre.mX, centre.mY);  // onto the centre
  EXPECT_FLOAT_EQ(Angle(part), 1.0f);
  const ScenePoint away = Around(part, 40, 1.0);
  H().MouseMove(away.mX, away.mY);  // from the centre
  EXPECT_FLOAT_EQ(Angle(part), 1.0f);
  EXPECT_EQ(H().CountSound("loop LOC_9_ROUND_WOOD_AND_WOOD"), 0);
  // The next move turns again.
  const ScenePoint on = Around(part, 40, 1.5);
  H().MouseMove(on.mX, on.mY);
  EXPECT_NEAR(Angle(part), 0.5f, 0.03f);
  EXPECT_EQ(H().CountSound("loop LOC_9_ROUND_WOOD_AND_WOOD"), 1);
}

TEST_F(PictureTest, TheGrindingStopsTenTicksAfterTheLastMove) {
  Enter();
  Activate();
  Arrange({0, 1, 2, 3});
  SetAllAngles(0.0f);
  SceneObject* part = Part(3);
  const ScenePoint grip = Around(part, 40, 0.0);
  H().MouseMove(grip.mX, grip.mY);
  H().MouseDown(grip.mX, grip.mY);
  for (int i = 1; i <= 6; ++i) {
    const ScenePoint p = Around(part, 40, 0.1 * i);
    H().MouseMove(p.mX, p.mY);
    H().Tick(5);
  }
  // One start for a continuous drag.
  EXPECT_EQ(H().CountSound("loop LOC_9_ROUND_WOOD_AND_WOOD"), 1);
  EXPECT_EQ(H().CountSound("stop LOC_9_ROUND_WOOD_AND_WOOD"), 0);
  H().Tick(4);
  EXPECT_EQ(H().CountSound("stop LOC_9_ROUND_WOOD_AND_WOOD"), 0);
  H().Tick(1);
  EXPECT_EQ(H().CountSound("stop LOC_9_ROUND_WOOD_AND_WOOD"), 1);
  H().Tick(20);
  EXPECT_EQ(H().CountSound("stop LOC_9_ROUND_WOOD_AND_WOOD"), 1);
}

TEST_F(PictureTest, UprightIsWithinMinusOneTenthToTwoTenthsOfAWholeTurn) {
  const struct {
    float angle;
    bool upright;
  } cases[] = {{0.0f, true},  {6.25f, true},  {6.19f, true},  {6.18f, false},
               {0.19f, true}, {0.25f, false}, {3.14f, false}, {-0.05f, true}};
  for (const auto& c : cases) EXPECT_EQ(PictureMiniGame::IsUpright(c.angle), c.upright) << c.angle;
}

TEST_F(PictureTest, UprightWithTwoQuartersExchangedWinsAndTheClosingSwapsThemHome) {
  Enter();
  Activate();
  Arrange({1, 0, 2, 3});
  SetAllAngles(6.25f);
  SetCombinedAngle(*Part(4), 0.15f);
  H().Tick();
  ASSERT_EQ(H().Status(), kMiniGameWon);
  // First the swap of points 1 and 2, and only then the turning upright.
  H().Tick();
  EXPECT_TRUE(picture->IsSwapping());
  EXPECT_EQ(H().CountSound("once LOC_9_KNOCK_KNOCK"), 1);
  EXPECT_NEAR(Angle(Part(4)), 0.15f, 1e-6f);
  ASSERT_TRUE(H().RunUntil([&] { return !picture->IsSwapping(); }, 60));
  EXPECT_TRUE(OnOwnPoints());
  ASSERT_TRUE(H().RunUntil([&] { return Angle(Part(1)) == 0.0f && Angle(Part(4)) == 0.0f; }, 200));
  EXPECT_FLOAT_EQ(Angle(H().Find("main_part")), 0.0f);
  EXPECT_EQ(H().CountSound("once LOC_9_KNOCK_KNOCK"), 1);
}

TEST_F(PictureTest, ClosingMotionSortsEveryArrangementHome) {
  const int arrangements[][4] = {{3, 2, 1, 0}, {2, 3, 0, 1}, {1, 2, 3, 0}, {0, 3, 1, 2}};
  for (const auto& arrangement : arrangements) {
    Enter();
    Activate();
    Arrange(arrangement);
    SetAllAngles(0.0f);
    H().Tick();
    ASSERT_EQ(H().Status(), kMiniGameWon);
    EXPECT_TRUE(H().RunUntil([&] { return OnOwnPoints() && !picture->IsSwapping(); }, 400))
        << arrangement[0] << arrangement[1] << arrangement[2] << arrangement[3];
  }
}

TEST_F(PictureTest, ASwapExchangesTwoQuartersAndBlocksTurnsAndSwapsUntilItEnds) {
  Enter();
  Activate();
  Arrange({0, 1, 2, 3});
  SetAllAngles(1.0f);
  H().PressButton("swap2");
  EXPECT_TRUE(picture->IsSwapping());
  H().PressButton("swap3");  // while swapping: nothing
  H().PressButton("swap2");
  EXPECT_EQ(H().CountSound("once LOC_9_KNOCK_KNOCK"), 1);
  // A press during a swap holds nothing.
  const ScenePoint grip = Around(Part(1), 30, 0.0);
  H().MouseDown(grip.mX, grip.mY);
  EXPECT_EQ(picture->GetHeld(), nullptr);
  H().MouseUp(grip.mX, grip.mY);
  // Half the ellipse at 0.07 rad a tick: 45 ticks.
  H().Tick(44);
  EXPECT_TRUE(picture->IsSwapping());
  H().Tick(1);
  EXPECT_FALSE(picture->IsSwapping());
  EXPECT_EQ(picture->PointUnder(Part(2)), 2);
  EXPECT_EQ(picture->PointUnder(Part(3)), 1);
  EXPECT_NEAR(Part(2)->GetWorldOrigin().mX, PointAt(2).mX, 0.01f);
  EXPECT_NEAR(Part(2)->GetWorldOrigin().mY, PointAt(2).mY, 0.01f);
  EXPECT_EQ(picture->PointUnder(Part(1)), 0);
  // The saved positions follow at once.
  EXPECT_EQ(GetProperty(*Part(2), "position"), "2");
}

TEST_F(PictureTest, ASwapButtonWorksBeforeActivationButNoPartTurns) {
  Enter("_sActivateVar=\"picture_on\" _iActivateValue=\"1\"");
  H().Tick(3);
  ASSERT_EQ(H().Status(), kMiniGameIdle);
  Arrange({0, 1, 2, 3});
  ASSERT_TRUE(H().ClickObject("swap4"));
  EXPECT_TRUE(picture->IsSwapping());
  H().Tick(45);
  EXPECT_EQ(picture->PointUnder(Part(4)), 0);
  EXPECT_EQ(picture->PointUnder(Part(1)), 3);
  const float before = Angle(Part(2));
  const ScenePoint grip = Around(Part(2), 40, 0.0);
  const ScenePoint to = Around(Part(2), 40, 1.0);
  H().MouseDown(grip.mX, grip.mY);
  H().MouseMove(to.mX, to.mY);
  EXPECT_EQ(Angle(Part(2)), before);
}

TEST_F(PictureTest, TheDealTurnsEveryPartAndMixesTheQuartersFromTheGameSeed) {
  Enter();
  // The same seed deals the same picture: angles first, quarters 1..4 then
  // the centre, each a whole number of radians below 256 taken round.
  uint32_t seed = 4242;
  const char* order[] = {"part1", "part2", "part3", "part4", "main_part"};
  for (const char* id : order) {
    const double expected = std::fmod(static_cast<double>(RandomBelow(seed, 256)), kTwoPi);
    EXPECT_NEAR(Angle(H().Find(id)), expected, 1e-5) << id;
  }
  int onPoint[4] = {0, 0, 0, 0};
  for (int k = 1; k <= 4; ++k) {
    const int point = picture->PointUnder(Part(k));
    ASSERT_GE(point, 0);
    ++onPoint[point];
  }
  for (int n : onPoint) EXPECT_EQ(n, 1);
}

TEST_F(PictureTest, SolverWinsAndSkipWinsToo) {
  Enter();
  std::string why;
  ASSERT_TRUE(mgtest::SolvePicture(H(), &why)) << why;
  ASSERT_TRUE(H().RunUntil([&] { return H().Status() == kMiniGameFinished; }, 400));
  EXPECT_TRUE(OnOwnPoints());

  Enter();
  Activate();
  H().PressButton("btn_skip");
  EXPECT_EQ(H().Status(), kMiniGameWon);
  EXPECT_TRUE(H().RunUntil([&] { return OnOwnPoints() && Angle(Part(1)) == 0.0f && Angle(Part(2)) == 0.0f &&
                                         Angle(Part(3)) == 0.0f && Angle(Part(4)) == 0.0f; },
                            800));
}

// The closing motion is not kept: a picture won or skipped comes back with
// every quarter on its own point, every part upright and the swap buttons
// off, however far the motion had come, left or saved.
TEST_F(PictureTest, ASkippedPictureComesBackSolvedWhereverItsClosingWas) {
  const struct {
    const char* when;
    int ticks;
    bool save;
  } cases[] = {
      {"left at once", 0, false},
      {"left in the middle of a closing swap", 20, false},
      {"saved in the middle of a closing swap", 70, true},
      {"left while the parts turn upright", 300, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Enter();
    Activate();
    Arrange({3, 2, 1, 0});
    SetAllAngles(2.0f);
    H().PressButton("btn_skip");
    ASSERT_EQ(H().Status(), kMiniGameWon);
    H().Tick(c.ticks);
    ASSERT_TRUE(c.save ? H().SaveAndReload() : H().ReEnter());
    Bind();
    EXPECT_EQ(H().Status(), kMiniGameWon);
    H().Tick(5);
    EXPECT_FALSE(picture->IsSwapping());
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(picture->PointUnder(Part(k)), k - 1) << k;
      EXPECT_TRUE(Part(k)->GetWorldOrigin().Distance(PointAt(k - 1)) < 0.01f) << k;
      EXPECT_EQ(Angle(Part(k)), 0.0f) << k;
      EXPECT_EQ(dynamic_cast<SceneButton*>(H().Find("swap" + std::to_string(k)))->mState, SceneButton::kDisabled);
    }
    EXPECT_EQ(Angle(H().Find("main_part")), 0.0f);
  }
}

TEST_F(PictureTest, ReloadPutsBackAnglesAndPlaces) {
  Enter();
  Activate();
  Arrange({2, 0, 3, 1});
  SetCombinedAngle(*Part(1), 2.5f);
  SetCombinedAngle(*H().Find("main_part"), 4.0f);
  ASSERT_TRUE(H().SaveAndReload());
  Bind();
  EXPECT_EQ(picture->PointUnder(Part(1)), 2);
  EXPECT_EQ(picture->PointUnder(Part(2)), 0);
  EXPECT_EQ(picture->PointUnder(Part(3)), 3);
  EXPECT_EQ(picture->PointUnder(Part(4)), 1);
  EXPECT_NEAR(Angle(Part(1)), 2.5f, 1e-5f);
  EXPECT_NEAR(Angle(H().Find("main_part")), 4.0f, 1e-5f);
}

TEST_F(PictureTest, ASaveMidSwapLandsTheQuartersFirst) {
  Enter();
  Activate();
  Arrange({0, 1, 2, 3});
  H().PressButton("swap1");
  H().Tick(20);
  ASSERT_TRUE(picture->IsSwapping());
  ASSERT_TRUE(H().SaveAndReload());
  Bind();
  EXPECT_EQ(picture->PointUnder(Part(1)), 1);
  EXPECT_EQ(picture->PointUnder(Part(2)), 0);
  EXPECT_FALSE(picture->IsSwapping());
}

TEST_F(PictureTest, AQuarterOnNoPointStaysWhereItIsOnRestore) {
  Enter();
  Activate();
  Arrange({0, 1, 2, 3});
  // Off every point, above the top two.
  const ScenePoint off((PointAt(0).mX + PointAt(1).mX) / 2, PointAt(0).mY - 60);
  PlaceAtWorld(Part(1), off);
  ASSERT_EQ(picture->PointUnder(Part(1)), -1);
  picture->SaveState();
  EXPECT_EQ(GetProperty(*Part(1), "position"), "");
  // Shown again (as a modal game is): nothing moves it.
  picture->LoadState();
  EXPECT_FLOAT_EQ(Part(1)->GetWorldOrigin().mX, off.mX);
  EXPECT_FLOAT_EQ(Part(1)->GetWorldOrigin().mY, off.mY);
  EXPECT_EQ(picture->PointUnder(Part(2)), 1);
}

TEST_F(PictureTest, BadSavedValuesRestoreAsAbsent) {
  const struct {
    const char* angle;
    const char* position;
  } cases[] = {{"nan", "7"}, {"inf", "-1"}, {"", "2.5"}, {"1e40", "x"}, {"1.5.5", "4"}};
  for (const auto& c : cases) {
    Enter();
    const float dealt = Angle(Part(1));
    const ScenePoint place = Part(1)->GetWorldOrigin();
    Part(1)->SetProperty("angle", c.angle);
    Part(1)->SetProperty("position", c.position);
    picture->LoadState();
    EXPECT_FLOAT_EQ(Angle(Part(1)), dealt) << c.angle;
    EXPECT_EQ(Part(1)->GetWorldOrigin().mX, place.mX) << c.position;
    EXPECT_EQ(Part(1)->GetWorldOrigin().mY, place.mY) << c.position;
  }
}

}  // namespace
}  // namespace Orvo::picture_test
