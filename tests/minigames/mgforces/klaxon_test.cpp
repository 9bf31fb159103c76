// The klaxon: the magnet dragged about the hand's pivot turns magnet, hand
// and klaxon alike, never into the top zone; the pointer's change of angle
// is wrapped to a quarter turn; the honk has a cooldown; a click with the
// klaxon upside down (within 0.3 rad) wins, also before activation. Played
// to a win, skipped, and kept won over a re-enter.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "minigames/common/Placement.h"
#include "minigames/forces/KlaxonMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

constexpr float kPi = KlaxonMiniGame::kPi;
constexpr float kTwoPi = 2.0f * kPi;

// An angle brought into (-pi, pi], for comparing turns however stored.
float Signed(float a) {
  a = std::fmod(a, kTwoPi);
  if (a > kPi) a -= kTwoPi;
  if (a <= -kPi) a += kTwoPi;
  return a;
}

class KlaxonTest : public ::testing::Test {
 protected:
  // replace: a text of the fixture's scene and what it becomes.
  void Enter(const std::string& from = {}, const std::string& to = {}, bool activate = true) {
    mgtest::MiniGameFixture fixture = mgtest::KlaxonFixture();
    if (!from.empty()) fixture.sceneXml.replace(fixture.sceneXml.find(from), from.size(), to);
    host.reset();  // the old host puts its globals back first
    host = std::make_unique<mgtest::MiniGameHost>();
    host->Install(fixture);
    ASSERT_TRUE(host->Enter(fixture.name));
    Bind();
    if (activate) {
      host->Tick();
      ASSERT_EQ(host->Status(), kMiniGameActive);
    }
  }
  void Bind() {
    game = dynamic_cast<KlaxonMiniGame*>(host->Game());
    ASSERT_NE(game, nullptr);
    magnet = host->Find("magnet");
    hand = host->Find("hand");
    klaxon = host->Find("klaxon");
    ASSERT_TRUE(magnet != nullptr && hand != nullptr && klaxon != nullptr);
  }
  // The pointer on a circle of 2000 px about the pivot, at a screen angle:
  // far out, so whole pixels give the angle closely.
  ScenePoint OnCircle(float angle) const {
    const ScenePoint pivot = hand->GetWorldOrigin();
    return ScenePoint(pivot.mX + 2000.0f * std::cos(angle), pivot.mY + 2000.0f * std::sin(angle));
  }
  // Presses the magnet at its centre; returns the pointer's screen angle.
  float Grab() {
    const ScenePoint grip = mgtest::MiniGameHost::CentreOf(*magnet);
    const ScenePoint pivot = hand->GetWorldOrigin();
    host->MouseDown(grip.mX, grip.mY);
    EXPECT_TRUE(game->IsDragging());
    // Out along the same ray: no turn.
    const float angle = std::atan2(grip.mY - pivot.mY, grip.mX - pivot.mX);
    const ScenePoint far = OnCircle(angle);
    host->MouseMove(far.mX, far.mY);
    return angle;
  }
  // The pointer moves from the last angle through the steps.
  float MoveBy(float pointer, float step, int count = 1) {
    for (int i = 0; i < count; ++i) {
      pointer += step;
      const ScenePoint p = OnCircle(pointer);
      host->MouseMove(p.mX, p.mY);
    }
    return pointer;
  }
  struct Angles {
    float magnet, hand, klaxon;
  };
  Angles Now() const { return {GetCombinedAngle(*magnet), GetCombinedAngle(*hand), GetCombinedAngle(*klaxon)}; }
  void ExpectTurnedBy(const Angles& before, float turn) const {
    const Angles now = Now();
    // The pointer arrives in whole pixels: 2000 px from the pivot that is
    // within 0.001 rad at each end.
    EXPECT_NEAR(Signed(now.magnet - before.magnet - turn), 0.0f, 1.5e-3f);
    EXPECT_NEAR(Signed(now.hand - before.hand - turn), 0.0f, 1.5e-3f);
    EXPECT_NEAR(Signed(now.klaxon - before.klaxon - turn), 0.0f, 1.5e-3f);
  }
  void ClickKlaxon() { ASSERT_TRUE(host->ClickObject("klaxon")); }

  // A fresh host for every Enter: a location left keeps its stored state.
  std::unique_ptr<mgtest::MiniGameHost> host;
  KlaxonMiniGame* game = nullptr;
  SceneObject* magnet = nullptr;
  SceneObject* hand = nullptr;
  SceneObject* klaxon = nullptr;
};

TEST_F(KlaxonTest, PointerTurnsAllThreeAgainstItsAngleAndFollowsOnScreen) {
  Enter();
  EXPECT_FLOAT_EQ(game->GetBorderAngle(), 0.8f);
  const Angles before = Now();
  const ScenePoint tipBefore = mgtest::MiniGameHost::CentreOf(*magnet);
  float pointer = Grab();
  pointer = MoveBy(pointer, 0.1f, 5);
  ExpectTurnedBy(before, -0.5f);
  // The magnet's middle went the pointer's way round the pivot.
  const ScenePoint pivot = hand->GetWorldOrigin();
  const ScenePoint tip = mgtest::MiniGameHost::CentreOf(*magnet);
  const float swung = std::atan2(tip.mY - pivot.mY, tip.mX - pivot.mX) -
                      std::atan2(tipBefore.mY - pivot.mY, tipBefore.mX - pivot.mX);
  EXPECT_NEAR(swung, 0.5f, 1e-3f);
  // A release ends the drag: further moves turn nothing.
  host->MouseUp(0, 0);
  const Angles released = Now();
  MoveBy(pointer, 0.1f, 3);
  ExpectTurnedBy(released, 0.0f);
}

// The pointer's change of angle about the pivot is wrapped into a quarter
// turn either way before it turns the pieces.
TEST_F(KlaxonTest, ALargeCircleBetweenMovesTurnsByTheWrappedAmount) {
  const struct {
    float pointerTurn;
    float piecesTurn;
  } cases[] = {
      {0.3f, -0.3f},
      {-0.3f, 0.3f},
      {1.745f, kPi - 1.745f},   // 100 degrees on: 80 degrees back
      {-1.745f, 1.745f - kPi},  // 100 degrees back: 80 degrees on
      {1.5f, -1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointerTurn);
    Enter("borderAngle=\"0.8\"", "");
    const Angles before = Now();
    const float pointer = Grab();
    MoveBy(pointer, c.pointerTurn);
    ExpectTurnedBy(before, c.piecesTurn);
  }
}

TEST_F(KlaxonTest, TurnIntoTheTopZoneIsRefusedAndThatMotionLost) {
  Enter();
  // The magnet hangs at 0; the zone is (pi - 0.8, pi + 0.8). Pointer steps
  // of -0.1 turn the pieces by +0.1.
  float pointer = Grab();
  pointer = MoveBy(pointer, -0.1f, 23);
  ASSERT_NEAR(GetCombinedAngle(*magnet), 2.3f, 1e-3f);
  const Angles atEdge = Now();
  // The next three steps would reach 2.4, 2.5 and 2.6: inside the zone.
  pointer = MoveBy(pointer, -0.1f, 3);
  ExpectTurnedBy(atEdge, 0.0f);
  // Back by 0.1: the refused motion is lost, the magnet goes to 2.2 (not 2.5).
  pointer = MoveBy(pointer, 0.1f);
  ExpectTurnedBy(atEdge, -0.1f);
  // And on towards the zone again it turns while outside.
  MoveBy(pointer, -0.05f);
  EXPECT_NEAR(GetCombinedAngle(*magnet), 2.25f, 1e-3f);
}

TEST_F(KlaxonTest, TheZoneIsEmptyWithoutABorderAngle) {
  for (const char* border : {"", "borderAngle=\"nan\""}) {
    SCOPED_TRACE(border);
    Enter("borderAngle=\"0.8\"", border);
    EXPECT_EQ(game->GetBorderAngle(), 0.0f);
    const Angles before = Now();
    float pointer = Grab();
    // A whole turn in steps of 0.1 passes the top.
    bool passedTop = false;
    for (int i = 0; i < 63; ++i) {
      pointer = MoveBy(pointer, -0.1f);
      passedTop = passedTop || std::fabs(GetCombinedAngle(*magnet) - kPi) < 0.06f;
    }
    EXPECT_TRUE(passedTop);
    ExpectTurnedBy(before, 6.3f);
  }
}

TEST_F(KlaxonTest, MagnetSoundLoopsWhileTurningAndStops100msAfter) {
  Enter();
  float pointer = Grab();
  for (int i = 0; i < 5; ++i) {
    pointer = MoveBy(pointer, 0.05f);
    host->Tick(5);
  }
  EXPECT_EQ(host->CountSound("loop LOC_5_MAGNET"), 1);
  EXPECT_EQ(host->CountSound("stop LOC_5_MAGNET"), 0);
  host->Tick(4);  // nine ticks since the last turn
  EXPECT_EQ(host->CountSound("stop LOC_5_MAGNET"), 0);
  host->Tick();
  EXPECT_EQ(host->CountSound("stop LOC_5_MAGNET"), 1);
  MoveBy(pointer, 0.05f);
  EXPECT_EQ(host->CountSound("loop LOC_5_MAGNET"), 2);
}

TEST_F(KlaxonTest, TwoClicksWithin700msHonkOnce) {
  Enter();
  ClickKlaxon();
  host->Tick(30);
  ClickKlaxon();
  EXPECT_EQ(host->CountSound("once LOC_5_CLAXON"), 1);
  host->Tick(40);  // 700 ms after the first honk
  ClickKlaxon();
  EXPECT_EQ(host->CountSound("once LOC_5_CLAXON"), 2);
  EXPECT_EQ(host->CountSound("once LOC_5_PAPER_FLY_AWAY"), 0);
  EXPECT_EQ(host->Status(), kMiniGameActive);
}

TEST_F(KlaxonTest, UpsideDownWithinThreeTenthsWins) {
  const struct {
    float angle;
    bool wins;
  } cases[] = {
      {kPi, true}, {kPi + 0.3f, true}, {kPi - 0.3f, true}, {kPi + 0.31f, false}, {kPi - 0.31f, false}, {0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    Enter();
    SetCombinedAngle(*klaxon, c.angle);
    ClickKlaxon();
    host->Tick();
    EXPECT_EQ(host->CountSound("once LOC_5_CLAXON"), 1);
    EXPECT_EQ(host->CountSound("once LOC_5_PAPER_FLY_AWAY"), c.wins ? 1 : 0);
    EXPECT_EQ(host->Status(), c.wins ? kMiniGameWon : kMiniGameActive);
  }
}

TEST_F(KlaxonTest, ClickBeforeActivationWinsOnActivation) {
  Enter("borderAngle=", "_sActivateVar=\"klaxon_on\" _iActivateValue=\"1\" borderAngle=", false);
  host->Tick(3);
  ASSERT_EQ(host->Status(), kMiniGameIdle);
  SetCombinedAngle(*klaxon, kPi);
  ClickKlaxon();
  ClickKlaxon();
  EXPECT_EQ(host->CountSound("once LOC_5_PAPER_FLY_AWAY"), 1) << "the paper flies once";
  host->Tick(3);
  EXPECT_EQ(host->Status(), kMiniGameIdle);
  host->State().SetIntVar("klaxon_on", 1);
  host->Tick();  // activated
  host->Tick();  // won at the first active poll
  EXPECT_EQ(host->Status(), kMiniGameWon);
}

TEST_F(KlaxonTest, SolverWinsAndAWonGameStaysWon) {
  Enter();
  std::string why;
  ASSERT_TRUE(mgtest::SolveKlaxon(*host, &why)) << why;
  EXPECT_EQ(host->CountSound("once LOC_5_PAPER_FLY_AWAY"), 1);
  ASSERT_TRUE(host->ReEnter());
  Bind();
  host->Tick();
  EXPECT_NE(host->Status(), kMiniGameActive);
  EXPECT_NE(host->Status(), kMiniGameIdle);
  ASSERT_TRUE(host->RunUntil([&] { return host->Status() == kMiniGameFinished; }, 400));
  ASSERT_TRUE(host->SaveAndReload());
  host->Tick();
  EXPECT_EQ(host->Status(), kMiniGameFinished);
}

TEST_F(KlaxonTest, SkipWinsWithTheKlaxonWhereItIs) {
  Enter();
  const float before = GetCombinedAngle(*klaxon);
  host->PressButton("btn_skip");
  EXPECT_EQ(host->Status(), kMiniGameWon);
  EXPECT_FLOAT_EQ(GetCombinedAngle(*klaxon), before);
  EXPECT_EQ(host->CountSound("once LOC_5_PAPER_FLY_AWAY"), 0);
  ASSERT_TRUE(host->RunUntil([&] { return host->Status() == kMiniGameFinished; }, 400));
}

// A game won or skipped comes back turned as the win left it, after a
// visit elsewhere or a progress file; one still in play starts again from
// the scene's angles.
TEST_F(KlaxonTest, AWonOrSkippedGameComesBackTurnedAsTheWinLeftIt) {
  const struct {
    const char* how;
    bool skip;
    bool leave;
  } cases[] = {
      {"skipped, left", true, true},
      {"skipped, saved and loaded", true, false},
      {"won by play, left", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Enter();
    const Angles scene = Now();
    float pointer = Grab();
    if (c.skip) {
      // Skipped in the middle of the drag.
      MoveBy(pointer, 0.1f, 4);
      host->PressButton("btn_skip");
    } else {
      std::string why;
      ASSERT_TRUE(mgtest::SolveKlaxon(*host, &why)) << why;
    }
    ASSERT_EQ(host->Status(), kMiniGameWon);
    const Angles won = Now();
    ASSERT_GT(std::fabs(Signed(won.klaxon - scene.klaxon)), 0.3f);
    ASSERT_TRUE(c.leave ? host->ReEnter() : host->SaveAndReload());
    Bind();
    const Angles back = Now();
    EXPECT_NEAR(Signed(back.magnet - won.magnet), 0.0f, 1e-4f);
    EXPECT_NEAR(Signed(back.hand - won.hand), 0.0f, 1e-4f);
    EXPECT_NEAR(Signed(back.klaxon - won.klaxon), 0.0f, 1e-4f);
  }
  Enter();
  const Angles scene = Now();
  MoveBy(Grab(), 0.1f, 4);
  ASSERT_TRUE(host->ReEnter());
  Bind();
  EXPECT_EQ(host->Status(), kMiniGameActive);
  EXPECT_FLOAT_EQ(GetCombinedAngle(*klaxon), scene.klaxon);
}

}  // namespace
}  // namespace Orvo
