// The clock: hands 2 and 3 dragged round their pivots turn hand 1 through
// the gears, releases snap to quarter turns, glows follow the hands in
// place, and the solving animation always ends with every hand home and
// every glow lit; played to a win, skipped, and restored from the saved
// angles.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "minigames/common/Placement.h"
#include "minigames/turning/ClockMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"
#include "tests/minigames/harness/solvers/turning/TurningMoves.h"

namespace Orvo::clock_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The difference of two angles as a turn: (-pi, pi].
double TurnBetween(double from, double to) { return std::remainder(to - from, kTwoPi); }

// Each test builds its world through Enter, because mHost is empty until then and H() dereferences
// it. The host owns the game; clock is only a borrowed pointer into it, so it has to be bound
// again whenever the scene is entered anew.
class ClockTest : public ::testing::Test {
 protected:
  // Starts from a fresh fixture and host, so a test can call it once per table row without one
  // case leaking into the next. Extra attributes are spliced into the scene XML straight after the
  // game_type attribute, so that text has to be present in the fixture.
  void Enter(const std::string& extraGameAttributes = std::string()) {
    mgtest::MiniGameFixture fixture = mgtest::ClockFixture();
    if (!extraGameAttributes.empty()) {
      const std::string tag = "game_type=\"game_clock\"";
      fixture.sceneXml.insert(fixture.sceneXml.find(tag) + tag.size(), " " + extraGameAttributes);
    }
    // Destroys the old host before the next is constructed; assigning the new one directly would
    // have both alive for a moment.
    mHost.reset();
    mHost = std::make_unique<mgtest::MiniGameHost>();
    H().Install(fixture);
    ASSERT_TRUE(H().Enter(fixture.name));
    Bind();
  }
  // Call this after every reload as well: the pointer taken before it refers to the former game
  // object.
  void Bind() {
    clock = dynamic_cast<ClockMiniGame*>(H().Game());
    ASSERT_NE(clock, nullptr);
  }
  // Without activation attributes one tick is enough to make the game active. Tests that pass
  // _sActivateVar to Enter do not call this.
  void Activate() {
    H().Tick();
    ASSERT_EQ(H().Status(), kMiniGameActive);
  }
  mgtest::MiniGameHost& H() { return *mHost; }
  SceneObject* Hand(int n) { return clock->Hand(n); }
  float Angle(int n) { return GetCombinedAngle(*Hand(n)); }
  bool GlowShown(int n) { return H().Find("_glow" + std::to_string(n))->mBaseTransform.mVisible; }
  // Where a hand is taken: along it, away from the pivot.
  ScenePoint Grip(int n) {
    // The point goes through the hand's world matrix, so it turns with the hand. Ask for it again
    // after the hand has moved rather than keeping an old one.
    const SceneObject* hand = Hand(n);
    const ScenePoint local(0, -100);
    return ScenePoint(hand->mWorldMatrix.TransformPoint(local));
  }
  // Leaves the button down; the test ends the drag itself with MouseUp.
  void Press(int n) {
    const ScenePoint p = Grip(n);
    H().MouseMove(p.mX, p.mY);
    H().MouseDown(p.mX, p.mY);
  }

  std::unique_ptr<mgtest::MiniGameHost> mHost;
  ClockMiniGame* clock = nullptr;
};

TEST_F(ClockTest, DraggingHandsTwoAndThreeTurnsHandOneThroughTheGears) {
  const struct {
    int hand;
    double turn;         // counter-clockwise positive
    double hand1Change;  // expected, modulo a whole turn
  } cases[] = {
      {2, kPi / 2, -kPi / 2},     // a quarter of hand 2: a quarter of hand 1 the other way
      {2, -kPi / 2, kPi / 2},
      {3, 3 * kPi / 2, kPi},      // three quarters of hand 3: half a turn of hand 1 the same way
      {3, -kPi / 2, -kPi / 3},
  };
  // The turns are whole quarters, so a hand that starts on a quarter ends on one and the snap at
  // release adds nothing. The gear ratios are -1 for hand 2 and 2/3 for hand 3: 3 * pi/2 * 2/3 =
  // pi.
  for (const auto& c : cases) {
    Enter();
    Activate();
    const double hand1 = Angle(1), moved = Angle(c.hand);
    mgtest::DragRound(H(), Hand(c.hand)->GetWorldOrigin(), Grip(c.hand), c.turn);
    // Compared as turns, since an angle may come back wrapped: 3 * pi/2 plus pi/2 against 0
    // differs by a whole turn, which TurnBetween reduces to 0.
    EXPECT_NEAR(TurnBetween(moved + c.turn, Angle(c.hand)), 0.0, 1e-5) << c.hand << " " << c.turn;
    EXPECT_NEAR(TurnBetween(hand1 + c.hand1Change, Angle(1)), 0.0, 1e-5) << c.hand << " " << c.turn;
    EXPECT_EQ(clock->GetHeld(), nullptr);
  }
}

TEST_F(ClockTest, HandOneCannotBeTakenAndTheThirdHandWinsAnOverlap) {
  Enter();
  Activate();
  for (int n = 1; n <= 3; ++n) SetCombinedAngle(*Hand(n), 0.0f);
  Press(1);
  EXPECT_EQ(clock->GetHeld(), nullptr);
  H().MouseUp(0, 0);
  // Hand 3 over hand 2: a press where both lie takes hand 3.
  SetCombinedPosition(*Hand(3), Hand(2)->mCombinedTransform.mPosition);
  // With position and angle both equal, the grip point of hand 2 lies along hand 3 too, so only
  // the order of precedence decides which is taken.
  SetCombinedAngle(*Hand(3), Angle(2));
  Press(2);
  EXPECT_EQ(clock->GetHeld(), Hand(3));
}

TEST_F(ClockTest, AReleaseSnapsToTheNearestQuarterAndHandOneFollows) {
  const struct {
    float at;
    double snapped;
  } cases[] = {{1.0f, kPi / 2}, {0.7f, 0.0},        {0.8f, kPi / 2},
               {2.4f, kPi},     {3.9f, kPi},        {4.4f, 3 * kPi / 2},
               {5.6f, kTwoPi}};  // forward to the whole turn, hand 1 with it
  // The values sit close to the borders between quarters: pi/4 is about 0.785, so 0.7 falls back
  // to 0 and 0.8 goes on to pi/2; 5 * pi/4 is about 3.927, so 3.9 still snaps to pi.
  for (const auto& c : cases) {
    Enter();
    Activate();
    SetCombinedAngle(*Hand(3), c.at);
    const double hand1 = Angle(1);
    Press(3);
    ASSERT_EQ(clock->GetHeld(), Hand(3));
    // The mouse has not moved since the press, so the whole change in both hands comes from the
    // snap.
    H().MouseUp(0, 0);
    EXPECT_NEAR(TurnBetween(c.snapped, Angle(3)), 0.0, 1e-6) << c.at;
    // This check tells a whole turn from zero, which the one above cannot. From 5.6 forward to 2 *
    // pi, hand 1 gains 2/3 * 0.683 = 0.455 rad; going back to 0 would take 3.73 rad off it
    // instead.
    EXPECT_NEAR(TurnBetween(hand1 + 2.0 / 3.0 * (c.snapped - c.at), Angle(1)), 0.0, 1e-5) << c.at;
  }
}

TEST_F(ClockTest, AHandIsInPlaceWithinATenthOfAWholeTurn) {
  Enter();
  const struct {
    float angle;
    bool inPlace;
  } cases[] = {{0.0f, true}, {6.2f, true}, {0.09f, true}, {0.15f, false}, {6.17f, false}, {3.14f, false}};
  // The tenth is in radians, not a tenth of a turn, and counts on both sides of zero: 6.2 is 0.083
  // short of 2 * pi and passes, 6.17 is 0.113 short and fails.
  for (const auto& c : cases) EXPECT_EQ(clock->IsInPlace(c.angle), c.inPlace) << c.angle;
}

TEST_F(ClockTest, WhileHandTwoIsHeldItsGlowAndHandOnesStayOffAndNothingWins) {
  Enter();
  Activate();
  Press(2);
  ASSERT_EQ(clock->GetHeld(), Hand(2));
  // All three hands are now home, so the held hand is the only thing that keeps the win back. Hand
  // 1 is geared to hand 2, which is why its glow waits too, while that of hand 3 lights.
  for (int n = 1; n <= 3; ++n) SetCombinedAngle(*Hand(n), 0.0f);
  H().Tick(3);
  EXPECT_EQ(H().Status(), kMiniGameActive);
  EXPECT_FALSE(GlowShown(1));
  EXPECT_FALSE(GlowShown(2));
  EXPECT_TRUE(GlowShown(3));
  H().MouseUp(0, 0);
  H().Tick();
  EXPECT_EQ(H().Status(), kMiniGameWon);
}

TEST_F(ClockTest, NothingMovesWhileInactiveAndTheReleasePutsThePressAnglesBack) {
  Enter("_sActivateVar=\"clock_on\" _iActivateValue=\"1\"");
  H().Tick(2);
  ASSERT_EQ(H().Status(), kMiniGameIdle);
  const float before[3] = {Angle(1), Angle(2), Angle(3)};
  Press(2);
  // Nothing is held, yet the press must still have noted the angles, since the release below
  // restores them.
  EXPECT_EQ(clock->GetHeld(), nullptr);
  const ScenePoint p = Grip(2);
  H().MouseMove(p.mX + 30, p.mY + 20);
  // Exact equality is meant: the hands may not move even by a rounding error.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Angle(n), before[n - 1]);
  // Whatever turned the hands in between, the release puts them back.
  SetCombinedAngle(*Hand(2), 2.0f);
  SetCombinedAngle(*Hand(1), 1.0f);
  H().MouseUp(p.mX, p.mY);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Angle(n), before[n - 1]) << n;
}

TEST_F(ClockTest, ADragStepOnThePivotTurnsNothing) {
  Enter();
  Activate();
  const ScenePoint pivot(std::round(Hand(2)->GetWorldOrigin().mX), std::round(Hand(2)->GetWorldOrigin().mY));
  // Puts the pivot on a whole pixel, so that the mouse can land on it exactly. The conversion is
  // needed because the hand's position is relative to its parent.
  SetCombinedPosition(*Hand(2), Hand(2)->mParent->WorldToLocal(pivot));
  const float hand1 = Angle(1), hand2 = Angle(2);
  Press(2);
  ASSERT_EQ(clock->GetHeld(), Hand(2));
  // On the pivot the mouse has no direction from it, so neither the step onto it nor the step away
  // from it defines an angle to turn by.
  H().MouseMove(pivot.mX, pivot.mY);
  H().MouseMove(pivot.mX + 40, pivot.mY);
  EXPECT_EQ(Angle(1), hand1);
  EXPECT_EQ(Angle(2), hand2);
  EXPECT_EQ(H().CountSound("loop LOC_8_SPINING_HANDS_CRACK"), 0);
}

TEST_F(ClockTest, TheCrackLoopsThroughADragAndStopsTenTicksAfterIt) {
  Enter();
  Activate();
  const ScenePoint pivot = Hand(3)->GetWorldOrigin();
  const ScenePoint grip = Grip(3);
  Press(3);
  const double radius = std::hypot(grip.mX - pivot.mX, grip.mY - pivot.mY);
  const double start = std::atan2(grip.mY - pivot.mY, grip.mX - pivot.mX);
  // Eight steps of about 0.1 rad, five ticks apart. Each step comes before the ten ticks of
  // silence are up, so the loop starts once and is not stopped in between.
  for (int i = 1; i <= 8; ++i) {
    H().MouseMove(static_cast<float>(std::round(pivot.mX + radius * std::cos(start + 0.1 * i))),
                  static_cast<float>(std::round(pivot.mY + radius * std::sin(start + 0.1 * i))));
    H().Tick(5);
  }
  EXPECT_EQ(H().CountSound("loop LOC_8_SPINING_HANDS_CRACK"), 1);
  EXPECT_EQ(H().CountSound("stop LOC_8_SPINING_HANDS_CRACK"), 0);
  // Five ticks have already passed since the last step inside the loop; these four make nine, and
  // the next one makes the tenth, which stops the sound.
  H().Tick(4);
  EXPECT_EQ(H().CountSound("stop LOC_8_SPINING_HANDS_CRACK"), 0);
  H().Tick(1);
  EXPECT_EQ(H().CountSound("stop LOC_8_SPINING_HANDS_CRACK"), 1);
}

TEST_F(ClockTest, TheSolvingAnimationEndsWithEveryHandHomeWhateverTheAngles) {
  const struct {
    float hand1, hand2, hand3;
    bool skip;  // else won by the hands as they stand
  } cases[] = {
      {6.25f, 6.2f, 6.22f, false},  // in place just below a whole turn
      {0.05f, 6.28f, 6.2f, false},
      {6.2f, 0.08f, 0.0f, false},
      {1.0f, 2.0f, 3.0f, true},  // skipped from anywhere
      {4.0f, 5.5f, 0.3f, true},
      {0.0f, 3.1416f, 0.0f, true},
  };
  for (const auto& c : cases) {
    Enter();
    Activate();
    SetCombinedAngle(*Hand(1), c.hand1);
    SetCombinedAngle(*Hand(2), c.hand2);
    SetCombinedAngle(*Hand(3), c.hand3);
    if (c.skip) H().PressButton("btn_skip");
    H().Tick();
    ASSERT_EQ(H().Status(), kMiniGameWon) << c.hand1 << " " << c.hand2 << " " << c.hand3;
    // At 0.05 rad a tick, hand 2 needs about 86 ticks from 2.0 and hand 3 about 66 from 3.0, well
    // within the limit.
    EXPECT_TRUE(H().RunUntil([&] { return clock->IsSolved(); }, 400)) << c.hand1 << " " << c.hand2 << " " << c.hand3;
    for (int n = 1; n <= 3; ++n) {
      // The comparison is exact, so a hand has to finish at 0 itself. Steps of 0.05 from 6.2 pass
      // 2 * pi without hitting it, and a hand left there would fail.
      EXPECT_EQ(Angle(n), 0.0f) << n;
      EXPECT_TRUE(GlowShown(n)) << n;
    }
    // Done: nothing moves any more.
    H().Tick(20);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Angle(n), 0.0f) << n;
  }
}

TEST_F(ClockTest, TheSolvingAnimationTurnsHandTwoFirstThenHandsThreeAndOne) {
  Enter();
  Activate();
  SetCombinedAngle(*Hand(2), 5.0f);
  SetCombinedAngle(*Hand(3), 5.5f);
  SetCombinedAngle(*Hand(1), 2.0f);
  H().PressButton("btn_skip");
  H().Tick();
  // Hand 2 runs forward to the whole turn and hand 1 goes back by the same amount, as the gears
  // have it; hand 3 waits.
  EXPECT_NEAR(Angle(2), 5.05f, 1e-5f);
  EXPECT_NEAR(Angle(1), 1.95f, 1e-5f);
  EXPECT_NEAR(Angle(3), 5.5f, 1e-6f);
  ASSERT_TRUE(H().RunUntil([&] { return Angle(2) == 0.0f; }, 60));
  EXPECT_TRUE(GlowShown(2));
  H().Tick();
  // Exactly one step from 5.5: hand 3 did not move yet in the tick that brought hand 2 home, or it
  // would stand at 5.6 here.
  EXPECT_NEAR(Angle(3), 5.55f, 1e-5f);
}

// The solving animation is not kept: a clock won or skipped comes back
// solved however far the animation had come, left or saved.
TEST_F(ClockTest, ASkippedClockComesBackSolvedWhereverItsAnimationWas) {
  const struct {
    const char* when;
    int ticks;
    bool save;
  } cases[] = {
      {"left at once", 0, false},
      {"left while hand 2 turns home", 20, false},
      {"saved while hands 3 and 1 turn home", 60, true},
      {"left once solved", 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Enter();
    Activate();
    // Moves the hands away from home first, so that restoring their plain angles could not pass
    // for a solved clock.
    mgtest::DragRound(H(), Hand(2)->GetWorldOrigin(), Grip(2), kPi / 2);
    SetCombinedAngle(*Hand(3), 4.0f);
    H().PressButton("btn_skip");
    H().Tick(c.ticks);
    ASSERT_TRUE(c.save ? H().SaveAndReload() : H().ReEnter());
    Bind();
    EXPECT_EQ(H().Status(), kMiniGameWon);
    // Checked before any tick: the clock has to be solved on entry, not by playing the animation
    // again.
    EXPECT_TRUE(clock->IsSolved());
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(Angle(n), 0.0f) << n;
      EXPECT_TRUE(GlowShown(n)) << n;
    }
    H().Tick(20);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Angle(n), 0.0f) << n;
  }
}

TEST_F(ClockTest, SolverWinsAndTheGameFinishes) {
  Enter();
  std::string why;
  ASSERT_TRUE(mgtest::SolveClock(H(), &why)) << why;
  // Winning and finishing are separate states, so the test allows time for the solving animation
  // in between.
  EXPECT_TRUE(H().RunUntil([&] { return H().Status() == kMiniGameFinished; }, 400));
  EXPECT_TRUE(clock->IsSolved());
}

TEST_F(ClockTest, ReloadPutsBackTheHandsAndBadAnglesKeepTheScenes) {
  Enter();
  Activate();
  mgtest::DragRound(H(), Hand(2)->GetWorldOrigin(), Grip(2), kPi / 2);
  const float turned[3] = {Angle(1), Angle(2), Angle(3)};
  // A location left without a progress save keeps them too.
  ASSERT_TRUE(H().ReEnter());
  Bind();
  for (int n = 1; n <= 3; ++n) EXPECT_NEAR(Angle(n), turned[n - 1], 1e-5f) << n;

  const struct {
    const char* hand1;
    const char* hand2;
    bool restored1, restored2;
  } cases[] = {{"nan", "1.5", false, true}, {"2.5", "inf", true, false}, {"", "1.5", false, false},
               {"1e39", "x", false, false}};
  // Each hand's text is judged by itself in the first two rows: "nan" for hand 1 does not keep
  // hand 2 from taking 1.5. "1e39" is a number but exceeds the range of a float, so it counts as
  // unreadable.
  for (const auto& c : cases) {
    Enter();
    // The scene's own angles have to be read before the properties are overwritten, as they are
    // the expected fallback.
    const float scene1 = Angle(1), scene2 = Angle(2);
    Hand(1)->SetProperty("angle", c.hand1);
    Hand(2)->SetProperty("angle", c.hand2);
    Hand(3)->SetProperty("angle", "0.5");
    ASSERT_TRUE(H().ReEnterWithValuesAsSet());
    Bind();
    EXPECT_NEAR(Angle(1), c.restored1 ? 2.5f : scene1, 1e-5f) << c.hand1;
    EXPECT_NEAR(Angle(2), c.restored2 ? 1.5f : scene2, 1e-5f) << c.hand2;
  }
}

}  // namespace
}  // namespace Orvo::clock_test
