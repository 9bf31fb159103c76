// The angel: clicks and gusts lean the figure through the pending lean, the
// body turns at most 0.002 rad a tick between -20 and +20 degrees, and the
// game is won at -20 degrees however the angle is stored; played to a win,
// skipped, and restored to its rest pose.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "minigames/common/Placement.h"
#include "minigames/forces/AngelMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The angle as a lean: (-pi, pi].
float Lean(float angle) { return angle > std::numbers::pi_v<float> ? angle - kTwoPi : angle; }

class AngelTest : public ::testing::Test {
 protected:
  // speedUp: the gust loops that many times faster than the fixture's once
  // a second.
  void EnterAngel(bool gustRunning = true, int speedUp = 1) {
    mgtest::MiniGameFixture fixture = mgtest::AngelFixture();
    if (speedUp != 1) {
      const std::string slow = "ftl=\"0.05\"";
      fixture.sceneXml.replace(fixture.sceneXml.find(slow), slow.size(),
                               "ftl=\"" + std::to_string(0.05 / speedUp) + "\"");
    }
    host.Install(fixture);
    ASSERT_TRUE(host.Enter(fixture.name));
    angel = dynamic_cast<AngelMiniGame*>(host.Game());
    ASSERT_NE(angel, nullptr);
    body = host.Find("body");
    ASSERT_NE(body, nullptr);
    if (!gustRunning) host.Find("evil_blow")->StopAnimationTree(false);
    host.Tick();  // activates
    ASSERT_EQ(host.Status(), kMiniGameActive);
  }
  void ClickZone(int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(host.ClickObject("zona_klik"));
  }
  float BodyLean() const { return Lean(GetCombinedAngle(*body)); }

  mgtest::MiniGameHost host;
  AngelMiniGame* angel = nullptr;
  SceneObject* body = nullptr;
};

TEST_F(AngelTest, ThreeClicksLeanFifteenDegreesAtTheTurnStep) {
  EnterAngel(false);
  ClickZone(3);
  EXPECT_NEAR(angel->GetPendingLean(), -3 * AngelMiniGame::kPush, 1e-6f);
  EXPECT_EQ(host.CountSound("once LOC_27_ANGEL"), 3);
  const float cupLeft = GetCombinedAngle(*host.Find("cup_left"));

  float previous = BodyLean();
  float largestStep = 0.0f;
  int turning = 0;
  for (int i = 0; i < 200; ++i) {
    host.Tick();
    const float step = std::fabs(BodyLean() - previous);
    largestStep = std::max(largestStep, step);
    if (step > 1e-6f) ++turning;
    previous = BodyLean();
  }
  EXPECT_LE(largestStep, AngelMiniGame::kTurnStep + 1e-5f);
  // 15 degrees in 0.002 rad steps until no more than one step is left.
  EXPECT_EQ(turning, 130);
  EXPECT_NEAR(BodyLean(), -3 * AngelMiniGame::kPush, AngelMiniGame::kTurnStep);
  EXPECT_LE(std::fabs(angel->GetPendingLean()), AngelMiniGame::kTurnStep);
  // The cups turn back by as much, so they stay level.
  EXPECT_NEAR(Lean(GetCombinedAngle(*host.Find("cup_left"))), Lean(cupLeft) - BodyLean(), 1e-4f);
  EXPECT_EQ(host.Status(), kMiniGameActive);
}

TEST_F(AngelTest, PendingLeanStaysWithinTwentyDegrees) {
  EnterAngel(false);
  ClickZone(10);
  EXPECT_NEAR(angel->GetPendingLean(), AngelMiniGame::kLeanLimit, 1e-6f);
  host.Tick(5);
  ClickZone(3);
  EXPECT_NEAR(angel->GetPendingLean(), AngelMiniGame::kLeanLimit, 1e-6f);
  EXPECT_EQ(host.CountSound("once LOC_27_ANGEL"), 13) << "every click sounds";
}

TEST_F(AngelTest, FastGustsClampAtTwentyAndStopTheBodyThere) {
  // Gusts ten times a second push faster than the body works off.
  EnterAngel(true, 10);
  float most = 0.0f;
  for (int i = 0; i < 600; ++i) {
    host.Tick();
    most = std::max(most, angel->GetPendingLean());
  }
  EXPECT_LE(most, -AngelMiniGame::kLeanLimit + 1e-6f);
  EXPECT_GT(most, -AngelMiniGame::kLeanLimit - AngelMiniGame::kPush);
  // Bounded above at +20 degrees: a further push is used up without a turn.
  EXPECT_LE(BodyLean(), -AngelMiniGame::kLeanLimit + 1e-4f);
  EXPECT_GT(BodyLean(), -AngelMiniGame::kLeanLimit - 2 * AngelMiniGame::kTurnStep);
}

TEST_F(AngelTest, OnePushPerGust) {
  EnterAngel(true);
  SceneObject* gust = host.Find("evil_blow");
  int pushes = 0;
  float previous = angel->GetPendingLean();
  for (int i = 0; i < 300; ++i) {
    host.Tick();
    if (angel->GetPendingLean() > previous + 0.01f) ++pushes;
    previous = angel->GetPendingLean();
  }
  // A gust of one second pushes at 80 % of every cycle.
  EXPECT_EQ(pushes, 3);
  // A gust that stays past 10 % pushes no more.
  host.RunUntil([&] { return gust->mPlayer.GetProgress() > 0.85f; }, 200);
  gust->PauseAnimationTree(false);
  pushes = 0;
  previous = angel->GetPendingLean();
  for (int i = 0; i < 300; ++i) {
    host.Tick();
    if (angel->GetPendingLean() > previous + 0.01f) ++pushes;
    previous = angel->GetPendingLean();
  }
  EXPECT_EQ(pushes, 0);
}

TEST_F(AngelTest, WonAtMinusTwentyDegreesHoweverStored) {
  EnterAngel(false);
  const float limit = AngelMiniGame::kLeanLimit;
  const struct {
    float angle;
    bool won;
  } cases[] = {
      {limit, true},          {limit + kTwoPi, true},  {limit + 0.0059f, true}, {limit - 0.0059f, true},
      {limit + kTwoPi + 0.0059f, true}, {limit + 0.0061f, false}, {limit - 0.0061f, false}, {0.0f, false},
      {-limit, false},        {limit + kTwoPi - 0.0065f, false},
  };
  for (const auto& c : cases) {
    body->mCombinedTransform.mAngle = c.angle;
    EXPECT_EQ(angel->IsWon(), c.won) << c.angle;
  }
}

TEST_F(AngelTest, SolverWinsAndTheGameFinishes) {
  EnterAngel(true);
  std::string why;
  ASSERT_TRUE(mgtest::SolveAngel(host, &why)) << why;
  EXPECT_NEAR(BodyLean(), AngelMiniGame::kLeanLimit, 3 * AngelMiniGame::kTurnStep);
  EXPECT_EQ(host.CountSound("once WINMINIGAME"), 1);
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
}

TEST_F(AngelTest, SkipWinsWithoutLeaning) {
  EnterAngel(true);
  host.PressButton("btn_skip");
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_NEAR(BodyLean(), 0.0f, 1e-6f);
  // Clicks no longer push a won game.
  ClickZone(2);
  EXPECT_EQ(angel->GetPendingLean(), 0.0f);
  EXPECT_EQ(host.CountSound("once LOC_27_ANGEL"), 0);
}

TEST_F(AngelTest, SavingPutsTheFigureBackToItsRestPose) {
  EnterAngel(false);
  ClickZone(2);
  host.Tick(40);
  ASSERT_LT(BodyLean(), -0.05f);
  ASSERT_TRUE(host.SaveAndReload());
  angel = dynamic_cast<AngelMiniGame*>(host.Game());
  body = host.Find("body");
  ASSERT_NE(angel, nullptr);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  EXPECT_EQ(angel->GetPendingLean(), 0.0f);
  // A new object from the scene file: the body at its rest angle, the lean
  // forgotten; the progress file kept the status.
  EXPECT_NEAR(BodyLean(), 0.0f, 1e-6f);
  // Leaving runs the same save: the lean is forgotten the same way.
  ClickZone(1);
  host.Tick(20);
  ASSERT_TRUE(host.ReEnter());
  EXPECT_NEAR(Lean(GetCombinedAngle(*host.Find("body"))), 0.0f, 1e-6f);
  EXPECT_EQ(dynamic_cast<AngelMiniGame*>(host.Game())->GetPendingLean(), 0.0f);
}

TEST_F(AngelTest, SaveStateWritesTheRestAngles) {
  EnterAngel(false);
  ClickZone(2);
  host.Tick(40);
  angel->SaveState();
  EXPECT_NEAR(GetCombinedAngle(*body), 0.0f, 1e-6f);
  EXPECT_NEAR(GetCombinedAngle(*host.Find("cup_left")), 6.279575f, 1e-5f);
  EXPECT_NEAR(GetCombinedAngle(*host.Find("cup_right")), 0.016755f, 1e-5f);
  EXPECT_NEAR(GetCombinedAngle(*host.Find("stuff")), 6.281454f, 1e-5f);
  EXPECT_EQ(angel->GetPendingLean(), 0.0f);
}

}  // namespace
}  // namespace Orvo
