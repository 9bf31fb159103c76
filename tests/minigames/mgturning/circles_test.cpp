// The circles: a button turns one circle by a slot, carrying its objects and
// handing them over at the crossings; a turn blocks the buttons; the win
// wants objects 4..7 left to right within 30 px of circle 0's centre line;
// a reload snaps the saved positions onto the slots, and saved values that
// put an object nowhere leave it at its scene-file slot; played to a win,
// skipped and restored.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "minigames/common/Placement.h"
#include "minigames/turning/CirclesMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/controls/SceneButton.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::circles_test {
namespace {

// The fixture's centres are whole pixels, so two circles' slots at a
// crossing lie up to 0.1 px apart: a reload snaps an object onto the later
// circle's slot, a turn leaves it on the turned circle's.
constexpr float kCrossingSlack = 0.25f;

class CirclesTest : public ::testing::Test {
 protected:
  void Enter(const std::string& extraGameAttributes = std::string()) {
    mgtest::MiniGameFixture fixture = mgtest::CirclesFixture();
    if (!extraGameAttributes.empty()) {
      const std::string tag = "game_type=\"game_circles\"";
      fixture.sceneXml.insert(fixture.sceneXml.find(tag) + tag.size(), " " + extraGameAttributes);
    }
    mHost.reset();
    mHost = std::make_unique<mgtest::MiniGameHost>();
    H().Install(fixture);
    ASSERT_TRUE(H().Enter(fixture.name));
    Bind();
  }
  void Bind() {
    circles = dynamic_cast<CirclesMiniGame*>(H().Game());
    ASSERT_NE(circles, nullptr);
  }
  void Activate() {
    H().Tick();
    ASSERT_EQ(H().Status(), kMiniGameActive);
  }
  mgtest::MiniGameHost& H() { return *mHost; }
  SceneObject* Object(int i) { return H().Find("object" + std::to_string(i)); }
  ScenePoint At(int i) { return Object(i)->mCombinedTransform.mPosition; }
  std::string Flags(int i) {
    std::string flags;
    for (int c = 0; c < 3; ++c) flags += GetProperty(*Object(i), "_bCircle" + std::to_string(c));
    return flags;
  }
  void Turn(int button) {
    ASSERT_TRUE(H().ClickObject("gameButton" + std::to_string(button)));
    ASSERT_TRUE(circles->IsTurning());
    ASSERT_TRUE(H().RunUntil([&] { return !circles->IsTurning(); }, 200));
  }
  static float Apart(const ScenePoint& a, const ScenePoint& b) { return std::hypot(a.mX - b.mX, a.mY - b.mY); }

  std::unique_ptr<mgtest::MiniGameHost> mHost;
  CirclesMiniGame* circles = nullptr;
};

TEST_F(CirclesTest, AButtonTurnsItsCircleBySlotAndHandsObjectsOverAtCrossings) {
  Enter();
  Activate();
  // Object 0 stands where circles 0 and 2 cross (circle 1's centre), object
  // 6 on circle 0 alone.
  ASSERT_EQ(Flags(0), "101");
  ASSERT_EQ(Flags(6), "100");
  std::vector<ScenePoint> before;
  for (int i = 0; i < 10; ++i) before.push_back(At(i));
  Turn(0);
  EXPECT_EQ(H().CountSound("once LOC_13_BIG_MECH"), 1);
  for (int i = 0; i < 10; ++i) {
    const bool member = GetProperty(*H().Find("object" + std::to_string(i)), "_fLocalPosX") != "";
    EXPECT_TRUE(member) << "every object's position is written after a turn";
    const ScenePoint centre = circles->CircleCentre(0);
    const bool onZero = std::fabs(Apart(before[i], centre) - 150) < 2;
    if (!onZero) {
      EXPECT_LT(Apart(At(i), before[i]), 1e-3f) << i << " is off circle 0 and stays";
      continue;
    }
    // A sixth of a turn forwards (clockwise on screen) round circle 0.
    const double from = std::atan2(before[i].mY - centre.mY, before[i].mX - centre.mX);
    const ScenePoint expected(centre.mX + 150 * std::cos(from + 3.14159265 / 3), centre.mY + 150 * std::sin(from + 3.14159265 / 3));
    EXPECT_LT(Apart(At(i), expected), 0.05f) << i;
    // Its circles again from where it stands: within 30 px.
    for (int c = 0; c < 3; ++c) {
      const bool on = std::fabs(Apart(At(i), circles->CircleCentre(c)) - 150) <= 30;
      EXPECT_EQ(GetProperty(*Object(i), "_bCircle" + std::to_string(c)), on ? "1" : "0") << i << " " << c;
    }
  }
  // Object 0 went on to the crossing with circle 1, leaving circle 2;
  // object 6 came from circle 0 alone onto the left end of the line.
  EXPECT_EQ(Flags(0), "110");
  EXPECT_EQ(Flags(6), "100");
  EXPECT_LT(Apart(At(6), ScenePoint(287, 450)), 0.05f);
}

TEST_F(CirclesTest, AfterATurnAnObjectBelongsToEveryCircleWithinThirtyPixels) {
  const struct {
    float outside;  // px outside circle 1, where only circle 1 passes
    const char* flags;
  } cases[] = {{0, "010"}, {28, "010"}, {32, "000"}, {-28, "010"}, {-32, "000"}};
  for (const auto& c : cases) {
    Enter();
    Activate();
    // Object 1 on circle 1 alone, off the circle turned.
    ASSERT_EQ(Flags(1), "010");
    const ScenePoint centre = circles->CircleCentre(1);
    const double a = std::atan2(At(1).mY - centre.mY, At(1).mX - centre.mX);
    SetCombinedPosition(*Object(1), ScenePoint(centre.mX + (150 + c.outside) * static_cast<float>(std::cos(a)),
                                               centre.mY + (150 + c.outside) * static_cast<float>(std::sin(a))));
    Turn(0);
    EXPECT_EQ(Flags(1), c.flags) << c.outside;
  }
}

TEST_F(CirclesTest, AButtonDuringATurnDoesNothing) {
  Enter();
  Activate();
  ASSERT_TRUE(H().ClickObject("gameButton1"));
  H().Tick(10);
  for (int b = 0; b < 4; ++b) ASSERT_TRUE(H().ClickObject("gameButton" + std::to_string(b)));
  EXPECT_EQ(H().CountSound("once LOC_13_BIG_MECH"), 1);
  // One sixth of a turn at 0.01 rad a tick: 105 ticks in all.
  ASSERT_TRUE(H().RunUntil([&] { return !circles->IsTurning(); }, 200));
  EXPECT_EQ(H().TicksRun(), 1 + 105);
}

TEST_F(CirclesTest, ACircleWithoutSlotsNeverTurnsAndSnapsNothing) {
  for (const char* slots : {"0", "-6", "six"}) {
    mgtest::MiniGameFixture fixture = mgtest::CirclesFixture();
    const std::string from = "id=\"circle2\" _iObjectsOnCircle=\"6\"";
    fixture.sceneXml.replace(fixture.sceneXml.find(from), from.size(),
                             std::string("id=\"circle2\" _iObjectsOnCircle=\"") + slots + "\"");
    mHost.reset();
    mHost = std::make_unique<mgtest::MiniGameHost>();
    H().Install(fixture);
    ASSERT_TRUE(H().Enter(fixture.name));
    Bind();
    Activate();
    // Objects 4 and 7 lie on circle 2 alone: left where the scene put them.
    EXPECT_LT(Apart(At(4), ScenePoint(587, 190)), 1e-3f) << slots;
    EXPECT_LT(Apart(At(7), ScenePoint(437, 190)), 1e-3f) << slots;
    for (const char* button : {"gameButton1", "gameButton2"}) {
      ASSERT_TRUE(H().ClickObject(button));
      EXPECT_FALSE(circles->IsTurning()) << slots;
    }
    EXPECT_EQ(H().CountSound("once LOC_13_BIG_MECH"), 0);
    Turn(0);
  }
}

TEST_F(CirclesTest, ButtonOneThenTwoTurnsCircleTwoThereAndBack) {
  Enter();
  Activate();
  std::vector<ScenePoint> before;
  std::vector<std::string> flags;
  for (int i = 0; i < 10; ++i) {
    before.push_back(At(i));
    flags.push_back(Flags(i));
  }
  Turn(1);
  int moved = 0;
  for (int i = 0; i < 10; ++i) moved += Apart(At(i), before[i]) > 1 ? 1 : 0;
  EXPECT_GT(moved, 0);
  Turn(2);
  for (int i = 0; i < 10; ++i) {
    EXPECT_LT(Apart(At(i), before[i]), 0.05f) << i;
    EXPECT_EQ(Flags(i), flags[i]) << i;
  }
}

TEST_F(CirclesTest, WonWithObjectsFourToSevenInOrderWithinThirtyOfTheLine) {
  Enter();
  Activate();
  const float line = circles->CircleCentre(0).mY;
  const struct {
    float lift;  // object 6 above the line
    bool swapXs;
    bool won;
  } cases[] = {{0, false, true}, {29, false, true}, {31, false, false}, {-31, false, false}, {0, true, false}};
  for (const auto& c : cases) {
    const float xs[4] = {287, 437, 587, 737};
    for (int i = 4; i <= 7; ++i) {
      float x = xs[i - 4];
      if (c.swapXs && i == 5) x = xs[2];
      if (c.swapXs && i == 6) x = xs[1];
      SetCombinedPosition(*Object(i), ScenePoint(x, i == 6 ? line - c.lift : line));
    }
    EXPECT_EQ(circles->IsWon(), c.won) << c.lift << " " << c.swapXs;
  }
}

TEST_F(CirclesTest, AReloadSnapsSavedPositionsOntoTheSlots) {
  Enter();
  Activate();
  Turn(3);
  const ScenePoint slot = At(1);
  // Saved a little off its slot (as a float written as text may be).
  Object(1)->SetProperty("_fLocalPosX", std::to_string(slot.mX + 9));
  Object(1)->SetProperty("_fLocalPosY", std::to_string(slot.mY - 7));
  std::vector<ScenePoint> turned;
  for (int i = 0; i < 10; ++i) turned.push_back(At(i));
  ASSERT_TRUE(H().ReEnter());
  Bind();
  for (int i = 0; i < 10; ++i) EXPECT_LT(Apart(At(i), turned[i]), kCrossingSlack) << i;
}

TEST_F(CirclesTest, SavedValuesThatPutAnObjectNowhereLeaveItAtItsSceneSlot) {
  const struct {
    const char* flags[3];
    const char* x;
    const char* y;
  } cases[] = {
      {{"0", "0", "0"}, "100", "100"},  // on no circle
      {{"true", "yes", ""}, "100", "100"},  // anything but "1" is no circle
      {{"1", "0", "0"}, "nan", "450"},  // a position that is no number
      {{"1", "0", "0"}, "437", "inf"},
  };
  for (const auto& c : cases) {
    Enter();
    const ScenePoint sceneSlot = At(3);
    const std::string sceneFlags = Flags(3);
    for (int k = 0; k < 3; ++k) Object(3)->SetProperty("_bCircle" + std::to_string(k), c.flags[k]);
    Object(3)->SetProperty("_fLocalPosX", c.x);
    Object(3)->SetProperty("_fLocalPosY", c.y);
    ASSERT_TRUE(H().ReEnter());
    Bind();
    EXPECT_LT(Apart(At(3), sceneSlot), 0.05f) << c.x << " " << c.y;
    EXPECT_EQ(Flags(3), sceneFlags) << c.x << " " << c.y;
    // And it turns with its circles.
    Activate();
    Turn(3);
    Turn(0);
  }
}

// A skip in the middle of a turn lets the turn run out; left before it
// ends, the objects come back where it ends, on the circles they will then
// be on.
TEST_F(CirclesTest, ASkipInTheMiddleOfATurnComesBackWhereTheTurnEnds) {
  for (const int ticks : {0, 30}) {
    SCOPED_TRACE(ticks);
    Enter();
    Activate();
    Turn(3);
    ASSERT_TRUE(H().ClickObject("gameButton0"));
    H().Tick(20);
    ASSERT_TRUE(circles->IsTurning());
    H().PressButton("btn_skip");
    ASSERT_EQ(H().Status(), kMiniGameWon);
    H().Tick(ticks);
    ASSERT_TRUE(circles->IsTurning());
    ASSERT_TRUE(H().ReEnter());
    Bind();
    std::vector<ScenePoint> back;
    std::vector<std::string> flags;
    for (int i = 0; i < 10; ++i) {
      back.push_back(At(i));
      flags.push_back(Flags(i));
    }

    // The same play, staying until the turn ends.
    Enter();
    Activate();
    Turn(3);
    ASSERT_TRUE(H().ClickObject("gameButton0"));
    H().Tick(20);
    H().PressButton("btn_skip");
    ASSERT_TRUE(H().RunUntil([&] { return !circles->IsTurning(); }, 200));
    for (int i = 0; i < 10; ++i) {
      EXPECT_LT(Apart(back[i], At(i)), kCrossingSlack) << i;
      EXPECT_EQ(flags[i], Flags(i)) << i;
    }
  }
}

TEST_F(CirclesTest, ButtonsAreDisabledUntilTheGameIsActive) {
  Enter("_sActivateVar=\"circles_on\" _iActivateValue=\"1\"");
  H().Tick(3);
  ASSERT_EQ(H().Status(), kMiniGameIdle);
  auto* button = dynamic_cast<SceneButton*>(H().Find("gameButton0"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->mState, SceneButton::kDisabled);
  H().ClickObject("gameButton0");
  EXPECT_FALSE(circles->IsTurning());
  // The first update while active enables them, at once.
  H().State().SetIntVar("circles_on", 1);
  H().Tick();
  ASSERT_EQ(H().Status(), kMiniGameActive);
  EXPECT_EQ(button->mState, SceneButton::kNormal);
  Turn(0);
}

TEST_F(CirclesTest, SolverWinsSkipWinsAndTheStateSurvivesAReload) {
  Enter();
  std::string why;
  ASSERT_TRUE(mgtest::SolveCircles(H(), &why)) << why;
  EXPECT_TRUE(H().RunUntil([&] { return H().Status() == kMiniGameFinished; }, 400));
  std::vector<ScenePoint> solved;
  for (int i = 0; i < 10; ++i) solved.push_back(At(i));
  ASSERT_TRUE(H().SaveAndReload());
  Bind();
  for (int i = 0; i < 10; ++i) EXPECT_LT(Apart(At(i), solved[i]), kCrossingSlack) << i;
  auto* button = dynamic_cast<SceneButton*>(H().Find("gameButton0"));
  EXPECT_EQ(button->mState, SceneButton::kDisabled);

  Enter();
  Activate();
  H().PressButton("btn_skip");
  EXPECT_EQ(H().Status(), kMiniGameWon);
}

}  // namespace
}  // namespace Orvo::circles_test
