// The scales: a calabash dropped on the beam snaps to the nearer 20 px step
// (halfway towards the pivot, never beyond the half length; straight above
// the pivot at the pivot), one dropped off the beam flies back and lands
// (also from exactly 5 px out); the beam turns under the torque, gathers
// velocity against a limit, and the game is won only with all five hung
// and balanced, after which the beam levels and stops. Played to a win,
// skipped, and re-entered. In the demo's room, gourds hung on neighbouring
// steps hide nothing of each other, whichever way the beam tips.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/Placement.h"
#include "minigames/forces/ScalesMiniGame.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

// Where the fixture puts the pivot, and its half length.
const ScenePoint kPivot(320, 250);
constexpr float kHalf = 160.0f;

class ScalesTest : public ::testing::Test {
 protected:
  void Enter() {
    host.reset();  // the old host puts its globals back first
    host = std::make_unique<mgtest::MiniGameHost>();
    const mgtest::MiniGameFixture fixture = mgtest::ScalesFixture();
    host->Install(fixture);
    ASSERT_TRUE(host->Enter(fixture.name));
    game = dynamic_cast<ScalesMiniGame*>(host->Game());
    ASSERT_NE(game, nullptr);
    beam = host->Find("Laver");
    ASSERT_NE(beam, nullptr);
    host->Tick();
    ASSERT_EQ(host->Status(), kMiniGameActive);
  }
  SceneObject* Calabash(int k) const { return host->Find(FormatString("Calabash%i", k)); }
  ScenePoint PositionOf(int k) const { return Calabash(k)->mCombinedTransform.mPosition; }
  // Picks calabash k (1..5) up with a click on it.
  void PickUp(int k) {
    ASSERT_TRUE(host->ClickObject(FormatString("Calabash%i", k)));
    ASSERT_EQ(game->GetHeld(), k - 1);
  }
  // With the calabash carried, the beam set level, then a click at the
  // offset from the pivot.
  void DropOnLevelBeam(float dx, float dy) {
    SetCombinedAngle(*beam, 0.0f);
    host->Click(kPivot.mX + dx, kPivot.mY + dy);
  }
  // Picks calabash k up and hangs it n steps out along the beam as it
  // stands.
  void HangAtStep(int k, int n) {
    PickUp(k);
    const ScenePoint r = host->Find("BindRopeRightBone")->GetWorldOrigin();
    const float length = std::hypot(r.mX - kPivot.mX, r.mY - kPivot.mY);
    const float along = 20.0f * static_cast<float>(n) / length;
    host->Click(std::round(kPivot.mX + (r.mX - kPivot.mX) * along), std::round(kPivot.mY + (r.mY - kPivot.mY) * along));
    ASSERT_TRUE(game->IsHung(k - 1)) << k;
    ASSERT_EQ(game->GetHeld(), -1);
  }

  std::unique_ptr<mgtest::MiniGameHost> host;
  ScalesMiniGame* game = nullptr;
  SceneObject* beam = nullptr;
};

TEST_F(ScalesTest, BeamStartsAtItsLowerLimitAndStaysThereWithNothingHung) {
  Enter();
  EXPECT_NEAR(game->GetBeamAngle(), ScalesMiniGame::kLowerLimit, 1e-5f);
  host->Tick(100);
  EXPECT_NEAR(game->GetBeamAngle(), ScalesMiniGame::kLowerLimit, 1e-5f);
  EXPECT_EQ(game->GetTorque(), 0.0f);
  // Steps at zero acceleration pass the limit test: the valve keeps on.
  EXPECT_EQ(host->CountSound("loop LOC3_1_VALVE_OPEN"), 1);
  EXPECT_EQ(host->CountSound("stop LOC3_1_VALVE_OPEN"), 0);
  // The ropes reach their binds: the right bone rope turned towards the
  // beam's right end, its sub-rope stretched to the distance.
  const ScenePoint bind = host->Find("BindRopeRightBone")->GetWorldOrigin();
  const float dx = bind.mX - 320.0f, dy = bind.mY - 60.0f;
  EXPECT_NEAR(GetCombinedAngle(*host->Find("RopeRightBone")), std::atan(dx / dy), 1e-5f);
  EXPECT_NEAR(host->Find("SubRopeRightBone")->mCombinedTransform.mScale.mY, std::hypot(dx, dy) / 200.0f, 1e-4f);
  EXPECT_NEAR(GetCombinedAngle(*host->Find("Lock")), GetCombinedAngle(*beam), 1e-5f);
}

// Drops on the level beam, offset from the pivot: where the calabash hangs.
TEST_F(ScalesTest, DropSnapsToTheNearerStep) {
  const struct {
    float dx, dy;
    float hangX;  // offset of the hang point from the pivot
  } cases[] = {
      {29, 0, 20},   {31, 0, 40},           {30, 0, 20},   // exactly halfway: towards the pivot
      {-30, 0, -20}, {-50, 0, -40},         {12, 0, 20},   {60, 25, 60},
      {160, 0, 160}, {175, 0, kHalf},                      // beyond the half length: one step in
      {-178, 0, -kHalf}, {0, -20, 0},                      // straight above the pivot: at the pivot
      {0, 25, 0},
  };
  Enter();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    PickUp(1);
    DropOnLevelBeam(c.dx, c.dy);
    ASSERT_TRUE(game->IsHung(0));
    const ScenePoint at = PositionOf(1);
    EXPECT_NEAR(at.mX, kPivot.mX + c.hangX, 1e-3f);
    EXPECT_NEAR(at.mY, kPivot.mY, 1e-3f);
    EXPECT_NEAR(game->GetArm(0), c.hangX / 10000.0f, 1e-7f);
    EXPECT_EQ(game->GetAngularVelocity(), 0.0f);
  }
}

// Drops the beam refuses: the calabash flies back to where it was picked up
// and lies there, not hung.
TEST_F(ScalesTest, DropOffTheBeamFliesBack) {
  const struct {
    const char* why;
    float dx, dy;
  } cases[] = {
      {"10 px from the pivot", 10, 0}, {"31 px off the bone line", 60, -31}, {"31 px beyond the right bind", 181, 0},
      {"31 px beyond the left bind", -181, 0}, {"far away", -300, 200},
  };
  Enter();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ScenePoint origin = PositionOf(2);
    PickUp(2);
    DropOnLevelBeam(c.dx, c.dy);
    EXPECT_FALSE(game->IsHung(1));
    EXPECT_EQ(game->GetReturning(), 1);
    ASSERT_TRUE(host->RunUntil([&] { return game->GetReturning() == -1; }, 100));
    EXPECT_EQ(game->GetHeld(), -1);
    EXPECT_LT(PositionOf(2).Distance(origin), ScalesMiniGame::kArrivalDistance);
    EXPECT_FALSE(game->IsHung(1));
  }
}

// A flight that reaches 5 px from its origin would step over it to 5 px
// beyond and fly on (the engine's distance reads a little long); it lands.
TEST_F(ScalesTest, FlightLandsFromAnyDistance) {
  Enter();
  const ScenePoint origin = PositionOf(3);
  for (float distance : {5.0f, 15.0f, 25.0f, 35.0f, 45.0f, 105.0f}) {
    SCOPED_TRACE(distance);
    PickUp(3);
    host->Click(origin.mX + distance, origin.mY);
    ASSERT_EQ(game->GetReturning(), 2);
    ASSERT_TRUE(host->RunUntil([&] { return game->GetReturning() == -1; }, 20));
    EXPECT_LT(PositionOf(3).Distance(origin), ScalesMiniGame::kArrivalDistance);
  }
}

TEST_F(ScalesTest, BeamTurnsUnderTheTorqueAndRopesAndCalabashesFollow) {
  Enter();
  HangAtStep(1, -6);  // weight 1 on the left: the left end goes down
  host->Tick(30);
  const float angle = game->GetBeamAngle();
  EXPECT_GT(angle, ScalesMiniGame::kLowerLimit + 0.01f);
  EXPECT_GT(game->GetAngularVelocity(), 0.0f) << "the left end goes down";
  EXPECT_GT(game->GetTorque(), -1.0f);
  EXPECT_LT(game->GetTorque(), 0.0f);
  // The calabash hangs 120 px out along the turned beam.
  const ScenePoint at = PositionOf(1);
  EXPECT_NEAR(std::hypot(at.mX - kPivot.mX, at.mY - kPivot.mY), 120.0f, 0.01f);
  EXPECT_NEAR(std::atan2(kPivot.mY - at.mY, kPivot.mX - at.mX), -angle, 1e-3f);
  // It stops at the upper limit.
  host->Tick(500);
  EXPECT_GE(game->GetBeamAngle(), ScalesMiniGame::kUpperLimit);
  EXPECT_LT(game->GetBeamAngle(), ScalesMiniGame::kUpperLimit + 0.1f);
  EXPECT_EQ(host->Status(), kMiniGameActive);
}

// Held at a limit the velocity keeps gathering (every hang sets it back to
// nothing).
TEST_F(ScalesTest, BeamAtALimitKeepsGatheringVelocity) {
  Enter();
  HangAtStep(5, 8);  // weight 5 on the right: pressed against -0.14
  float previous = game->GetAngularVelocity();
  for (int i = 0; i < 50; ++i) {
    host->Tick();
    EXPECT_LT(game->GetAngularVelocity(), previous);
    previous = game->GetAngularVelocity();
  }
  // The limit test reads the angle less 6.28318, a little above 2 pi less
  // 0.14: the beam goes one step below the limit before it holds.
  EXPECT_NEAR(game->GetBeamAngle(), ScalesMiniGame::kLowerLimit - 0.0034f, 1e-4f);
  const float gathered = game->GetAngularVelocity();
  EXPECT_NEAR(gathered, 50 * -(game->GetTorque() / 2.0f / 100.0f), 1e-5f);
}

TEST_F(ScalesTest, FourBalancedAreNotWonFiveAre) {
  Enter();
  // Weights k = 1..5: 3 x 1 + 1 x 2 + 1 x 3 - 2 x 4 = 0.
  HangAtStep(1, 3);
  HangAtStep(2, 1);
  HangAtStep(3, 1);
  HangAtStep(4, -2);
  host->Tick(100);
  EXPECT_LT(std::fabs(game->GetTorque()), 0.001f);
  EXPECT_EQ(host->Status(), kMiniGameActive);

  Enter();
  // 4 x 1 + 4 x 2 - 3 - 4 - 5 = 0.
  HangAtStep(1, 4);
  HangAtStep(2, 4);
  HangAtStep(3, -1);
  HangAtStep(4, -1);
  host->Tick(5);
  EXPECT_EQ(host->Status(), kMiniGameActive) << "unbalanced with four";
  HangAtStep(5, -1);
  host->Tick(2);
  EXPECT_EQ(host->Status(), kMiniGameWon);
}

// After the win the beam swings back at a constant rate and comes to rest
// within 0.05 rad of level, the valve stopping after it.
TEST_F(ScalesTest, WonBeamLevelsAndStops) {
  Enter();
  HangAtStep(1, 4);
  HangAtStep(2, 4);
  host->Tick(40);  // the beam swings up on the left
  HangAtStep(3, -1);
  HangAtStep(4, -1);
  HangAtStep(5, -1);
  host->Tick(2);  // the torque of the hanging five is first seen by the second poll
  ASSERT_EQ(host->Status(), kMiniGameWon);
  const float start = game->GetBeamAngle();
  ASSERT_GT(std::fabs(start), 0.1f);
  host->Tick(300);
  const float rest = game->GetBeamAngle();
  EXPECT_LE(std::fabs(rest), ScalesMiniGame::kLevelTolerance);
  EXPECT_GT(std::fabs(rest), ScalesMiniGame::kLevelTolerance - 0.01f);
  host->Tick(100);
  EXPECT_EQ(game->GetBeamAngle(), rest);
  EXPECT_EQ(host->CountSound("loop LOC3_1_VALVE_OPEN"), host->CountSound("stop LOC3_1_VALVE_OPEN"));
}

TEST_F(ScalesTest, SolverWinsAndSkipWins) {
  Enter();
  std::string why;
  ASSERT_TRUE(mgtest::SolveScales(*host, &why)) << why;
  ASSERT_TRUE(host->RunUntil([&] { return host->Status() == kMiniGameFinished; }, 400));

  Enter();
  host->PressButton("btn_skip");
  EXPECT_EQ(host->Status(), kMiniGameWon);
}

// A won or skipped board, left at once, comes back as it settles when the
// player stays: the calabash in flight (or carried, which a skip lets go)
// home, the beam level and silent.
TEST_F(ScalesTest, AWonOrSkippedBoardLeftAtOnceComesBackAsItSettles) {
  const struct {
    const char* when;
    std::function<void()> play;
  } cases[] = {
      {"skipped with two hung and the beam tilted",
       [this] {
         HangAtStep(1, 4);
         HangAtStep(2, 4);
         host->Tick(40);
         host->PressButton("btn_skip");
       }},
      {"skipped while a calabash is carried",
       [this] {
         HangAtStep(1, 4);
         host->Tick(40);
         PickUp(2);
         host->MouseMove(600, 100);
         host->PressButton("btn_skip");
       }},
      {"skipped while a calabash flies home",
       [this] {
         HangAtStep(1, -3);
         host->Tick(40);
         PickUp(3);
         host->Click(600, 60);
         host->Tick(3);
         host->PressButton("btn_skip");
       }},
      {"won by play",
       [this] {
         HangAtStep(1, 4);
         HangAtStep(2, 4);
         host->Tick(40);
         HangAtStep(3, -1);
         HangAtStep(4, -1);
         HangAtStep(5, -1);
         host->Tick(2);
       }},
  };
  struct Look {
    float beam;
    ScenePoint at[5];
    bool hung[5];
  };
  const auto look = [&] {
    Look l{game->GetBeamAngle(), {}, {}};
    for (int k = 1; k <= 5; ++k) {
      l.at[k - 1] = PositionOf(k);
      l.hung[k - 1] = game->IsHung(k - 1);
    }
    return l;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Enter();
    c.play();
    ASSERT_EQ(host->Status(), kMiniGameWon);
    host->Tick(250);
    const Look stayed = look();
    EXPECT_LE(std::fabs(stayed.beam), ScalesMiniGame::kLevelTolerance);
    EXPECT_EQ(game->GetHeld(), -1);
    EXPECT_EQ(game->GetReturning(), -1);

    Enter();
    c.play();
    ASSERT_TRUE(host->ReEnter());
    game = dynamic_cast<ScalesMiniGame*>(host->Game());
    ASSERT_NE(game, nullptr);
    host->ClearSounds();
    host->Tick(100);
    const Look back = look();
    EXPECT_NEAR(back.beam, stayed.beam, 1e-4f);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(back.hung[k], stayed.hung[k]) << k + 1;
      EXPECT_NEAR(back.at[k].mX, stayed.at[k].mX, 0.05f) << k + 1;
      EXPECT_NEAR(back.at[k].mY, stayed.at[k].mY, 0.05f) << k + 1;
    }
    EXPECT_EQ(host->CountSound("loop LOC3_1_VALVE_OPEN"), 0);
  }
}

// Nothing of the game is saved: a re-entered location has the calabashes
// where the scene puts them; a calabash lying on the beam there is hung.
TEST_F(ScalesTest, ReEnterKeepsTheStatusAndHangsWhatLiesOnTheBeam) {
  Enter();
  HangAtStep(1, 3);
  ASSERT_TRUE(host->ReEnter());
  game = dynamic_cast<ScalesMiniGame*>(host->Game());
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->IsHung(0));
  EXPECT_EQ(host->Status(), kMiniGameActive);

  mgtest::MiniGameFixture fixture = mgtest::ScalesFixture();
  const std::string floor = "position=\"260;420\"";  // Calabash2
  fixture.sceneXml.replace(fixture.sceneXml.find(floor), floor.size(), "position=\"379;243\"");
  host.reset();
  host = std::make_unique<mgtest::MiniGameHost>();
  host->Install(fixture);
  ASSERT_TRUE(host->Enter(fixture.name));
  game = dynamic_cast<ScalesMiniGame*>(host->Game());
  EXPECT_TRUE(game->IsHung(1));
  EXPECT_NEAR(game->GetArm(1), 60.0f / 10000.0f, 1e-6f);

  Enter();
  host->PressButton("btn_skip");
  host->RunUntil([&] { return host->Status() == kMiniGameFinished; }, 400);
  ASSERT_TRUE(host->SaveAndReload());
  host->Tick();
  EXPECT_EQ(host->Status(), kMiniGameFinished);
}

// The demo's room drawn whole, as the screen shows it.
std::unique_ptr<MemoryImage> DrawScales(mgtest::MiniGameHost& host) {
  std::unique_ptr<MemoryImage> frame = mgtest::MiniGameHost::SquareImage(1024, 768, 0xFF000000u);
  Graphics g(frame.get());
  host.Root()->DrawTree(g);
  return frame;
}

// Carries the calabash onto the beam's step (20 px each, negative on the
// left) as the beam stands, as a player clicks it.
void HangOnStep(mgtest::MiniGameHost& host, int calabash, int step) {
  const ScenePoint grip = mgtest::MiniGameHost::CentreOf(*host.Find(FormatString("Calabash%d", calabash)));
  host.MouseDown(grip.mX, grip.mY);
  host.MouseUp(grip.mX, grip.mY);
  host.Tick();
  const SceneObject& game = *host.Game();
  const ScenePoint p0 = game.WorldToLocal(host.Find("Laver")->GetWorldOrigin());
  const ScenePoint r = game.WorldToLocal(host.Find("BindRopeRightBone")->GetWorldOrigin());
  const float along = 20.0f * static_cast<float>(step) / std::hypot(r.mX - p0.mX, r.mY - p0.mY);
  const ScenePoint target = game.mWorldMatrix.TransformPoint(
      FloatPoint{p0.mX + (r.mX - p0.mX) * along, p0.mY + (r.mY - p0.mY) * along});
  host.MouseMove(std::round(target.mX), std::round(target.mY));
  host.MouseDown(std::round(target.mX), std::round(target.mY));
  host.MouseUp(std::round(target.mX), std::round(target.mY));
  host.Tick(200);  // the beam swings to where it rests
}

TEST(ScalesRoom, GourdsOnNeighbouringStepsHideNothingOfEachOther) {
  const struct {
    int a, b;        // calabashes 1..5 (weights 2, 3, 4, 5, 7)
    int stepA, stepB;
  } cases[] = {
      {5, 4, -4, -3},  // the two biggest, left of the pivot: the beam tips up
      {4, 5, 3, 4},    // right of it: the beam leans down
      {1, 5, 1, 2},    // next to the pivot
      {2, 3, -8, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FormatString("calabashes %d and %d on steps %d and %d", c.a, c.b, c.stepA, c.stepB));
    mgtest::MiniGameHost host(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
    ASSERT_TRUE(host.Enter("mg_scales"));
    host.Tick();
    HangOnStep(host, c.a, c.stepA);
    HangOnStep(host, c.b, c.stepB);
    auto* game = dynamic_cast<ScalesMiniGame*>(host.Game());
    ASSERT_NE(game, nullptr);
    SceneObject* a = host.Find(FormatString("Calabash%d", c.a));
    SceneObject* b = host.Find(FormatString("Calabash%d", c.b));
    ASSERT_TRUE(game->IsHung(c.a - 1));
    ASSERT_TRUE(game->IsHung(c.b - 1));
    // Each alone, and neither: a pixel both change is one where they meet.
    b->SetVisible(false);
    const std::unique_ptr<MemoryImage> onlyA = DrawScales(host);
    a->SetVisible(false);
    const std::unique_ptr<MemoryImage> neither = DrawScales(host);
    b->SetVisible(true);
    const std::unique_ptr<MemoryImage> onlyB = DrawScales(host);
    int shared = 0;
    for (int32_t k = 0; k < 1024 * 768; ++k)
      shared += onlyA->GetBits()[k] != neither->GetBits()[k] && onlyB->GetBits()[k] != neither->GetBits()[k];
    EXPECT_EQ(shared, 0) << "pixels where the two gourds cover each other";
  }
}

}  // namespace
}  // namespace Orvo
