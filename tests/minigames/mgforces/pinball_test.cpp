// The pinball: pixels to metres with the y flip; the chains the physics
// library cannot take are refused and a table without its walls or start
// hole stays still; the pull (short pulls and long drags), the knights'
// turns, the rebound sound, the reset in the start hole and the finish hole
// in every state; played to a win, skipped and re-entered.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "minigames/common/Placement.h"
#include "minigames/forces/PinBallMiniGame.h"
#include "minigames/forces/PinBallPhysics.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

// The fixture's game stands at (320, 0) of a scene drawn 1:1.
ScenePoint Screen(const ScenePoint& game) { return ScenePoint(game.mX + 320, game.mY); }

TEST(PinBallPhysicsTest, PixelsToMetresFlipY) {
  const struct {
    ScenePoint px;
    float x, y;
  } cases[] = {{{0, 0}, 0, 0}, {{100, 0}, 1, 0}, {{0, 100}, 0, -1}, {{-250, 40}, -2.5f, -0.4f}, {{12.5f, -300}, 0.125f, 3}};
  for (const auto& c : cases) {
    const b2Vec2 m = pinball::ToPhysics(c.px);
    EXPECT_FLOAT_EQ(m.x, c.x) << c.px.mX;
    EXPECT_FLOAT_EQ(m.y, c.y) << c.px.mY;
    const ScenePoint back = pinball::ToPixels(m);
    EXPECT_NEAR(back.mX, c.px.mX, 1e-4f);
    EXPECT_NEAR(back.mY, c.px.mY, 1e-4f);
  }
}

TEST(PinBallPhysicsTest, ChainsTheLibraryCannotTakeAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<b2Vec2> points;
    bool refused;
  } cases[] = {
      {"a triangle", {{0, 0}, {1, 0}, {0, 1}}, false},
      {"two points", {{0, 0}, {1, 0}}, true},
      {"no points", {}, true},
      {"neighbours at one place", {{0, 0}, {0, 0}, {1, 0}, {0, 1}}, true},
      {"neighbours within the slop", {{0, 0}, {0.004f, 0}, {1, 0}, {0, 1}}, true},
      {"last and first within the slop", {{0, 0}, {1, 0}, {0, 1}, {0, 0.003f}}, true},
      {"neighbours just past the slop", {{0, 0}, {0.006f, 0}, {1, 0}, {0, 1}}, false},
      {"one point twice, not neighbours", {{0, 0}, {1, 0}, {0, 0}, {0, 1}}, false},
      {"a point not a number", {{0, 0}, {nan, 0}, {0, 1}}, true},
      {"a point far out", {{0, 0}, {1e6f, 0}, {0, 1}}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!pinball::CheckClosedChain(c.points).empty(), c.refused) << c.what;
    b2World world(b2Vec2(0, 0));
    b2BodyDef definition;
    b2Body* body = world.CreateBody(&definition);
    EXPECT_EQ(pinball::AddClosedChain(*body, c.points, b2FixtureDef(), 0.01f), !c.refused) << c.what;
    int fixtures = 0;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) ++fixtures;
    EXPECT_EQ(fixtures, c.refused ? 0 : static_cast<int>(c.points.size())) << c.what;
  }
}

class PinBallTest : public ::testing::Test {
 protected:
  void Enter(mgtest::MiniGameFixture fixture = mgtest::PinBallFixture()) {
    host.reset();  // the old host puts its globals back first
    host = std::make_unique<mgtest::MiniGameHost>();
    host->Install(fixture);
    ASSERT_TRUE(host->Enter(fixture.name));
    game = dynamic_cast<PinBallMiniGame*>(host->Game());
    ASSERT_NE(game, nullptr);
    host->Tick();
    ASSERT_EQ(host->Status(), kMiniGameActive);
  }
  static mgtest::MiniGameFixture Replaced(mgtest::MiniGameFixture fixture, const std::string& from,
                                          const std::string& to) {
    const size_t at = fixture.sceneXml.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) fixture.sceneXml.replace(at, from.size(), to);
    return fixture;
  }
  // The ball pressed where it is and moved to `below` px under its rest
  // line.
  void PressAndMove(const std::vector<float>& belows) {
    const ScenePoint start = game->GetStartPoint();
    const ScenePoint ball = Screen(game->GetBallPosition());
    host->MouseDown(ball.mX, ball.mY);
    ASSERT_EQ(game->GetState(), kPinBallPulled);
    for (float below : belows) host->MouseMove(Screen(start).mX, Screen(start).mY + below);
  }
  SceneObject* Ball() const { return host->Find("ball"); }

  std::unique_ptr<mgtest::MiniGameHost> host;
  PinBallMiniGame* game = nullptr;
};

TEST_F(PinBallTest, APullOf20pxOrLessGoesBackToRestSilently) {
  Enter();
  for (float below : {15.0f, 20.0f}) {
    SCOPED_TRACE(below);
    const ScenePoint start = game->GetStartPoint();
    PressAndMove({below});
    host->MouseUp(Screen(start).mX, Screen(start).mY + below);
    EXPECT_EQ(game->GetState(), kPinBallResting);
    host->Tick(20);
    // The ball stays where it was let go.
    EXPECT_NEAR(game->GetBallPosition().mY, start.mY + below, 1e-3f);
    EXPECT_NEAR(Ball()->mCombinedTransform.mPosition.mY, start.mY + below, 1e-3f);
    EXPECT_EQ(host->CountSound("once LOC2_1_PINBALL_START"), 0);
    // Let go back at the rest line: the next press finds the ball there.
    PressAndMove({1.0f});
    host->MouseUp(Screen(start).mX, Screen(start).mY + 1.0f);
    host->Tick();
  }
  EXPECT_GE(host->CountSound("loop LOC2_1_PINBALL_PREPARE"), 1);
}

TEST_F(PinBallTest, ADragPast100pxKeepsTheLastAcceptedPosition) {
  Enter();
  const float start = game->GetStartPoint().mY;
  PressAndMove({50.0f, 120.0f});
  EXPECT_NEAR(game->GetBallPosition().mY, start + 50.0f, 1e-3f);
  host->MouseMove(Screen(game->GetStartPoint()).mX, start + 99.0f);
  EXPECT_NEAR(game->GetBallPosition().mY, start + 99.0f, 1e-3f);
  for (float below : {100.0f, 140.0f, -5.0f, 0.0f}) {
    host->MouseMove(Screen(game->GetStartPoint()).mX, start + below);
    EXPECT_NEAR(game->GetBallPosition().mY, start + 99.0f, 1e-3f) << below;
  }
  // Let go far below: a launch, whatever the ball's last place.
  host->MouseUp(Screen(game->GetStartPoint()).mX, start + 140.0f);
  EXPECT_EQ(game->GetState(), kPinBallLaunched);
  EXPECT_EQ(host->CountSound("once LOC2_1_PINBALL_START"), 1);
}

TEST_F(PinBallTest, FourClicksBringAKnightBackToItsExactAngle) {
  for (float start : {0.0f, 0.3f, 6.0f}) {
    SCOPED_TRACE(start);
    Enter(Replaced(mgtest::PinBallFixture(), "position=\"200;200\"",
                   "position=\"200;200\" angle=\"" + std::to_string(start) + "\""));
    SceneObject* knight = host->Find("knight_0");
    const float before = GetCombinedAngle(*knight);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(host->ClickObject("knight_0"));
      seen.push_back(GetCombinedAngle(*knight));
    }
    const float quarter = 45.0f * 3.1415927f / 180.0f;
    const auto wrapped = [](float a) { return std::fmod(a + 4.0f * 3.1415927f, 2.0f * 3.1415927f); };
    EXPECT_NEAR(wrapped(seen[0]), wrapped(before - quarter), 1e-5f);
    EXPECT_EQ(seen[1], before);
    EXPECT_NEAR(wrapped(seen[2]), wrapped(before + quarter), 1e-5f);
    EXPECT_EQ(seen[3], before);
    EXPECT_EQ(host->CountSound("once LOC2_1_PINBALL_ROTATE"), 4);
    // A click on a knight never starts a pull.
    EXPECT_EQ(game->GetState(), kPinBallResting);
  }
}

// The fixture's knight sends the ball back down into the gutter, which
// leads it into the start hole: the table is back at rest in that tick.
TEST_F(PinBallTest, StartHoleResetsTheTableInTheSameTick) {
  Enter();
  const ScenePoint start = game->GetStartPoint();
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(mgtest::PinBallPull(*host, 80));
    bool dropped = false;
    bool reset = false;
    for (int tick = 0; tick < 2000 && !reset; ++tick) {
      host->Tick();
      const PinBallPlayState state = game->GetState();
      ASSERT_NE(state, kPinBallInStartHole);
      if (state == kPinBallDropping && !dropped) {
        dropped = true;
        EXPECT_NEAR(Ball()->mCombinedTransform.mScale.mX, PinBallMiniGame::kDroppedScale, 1e-6f);
        EXPECT_FALSE(host->Find("ball_shadow")->IsEffectivelyVisible());
      }
      reset = dropped && state == kPinBallResting;
    }
    ASSERT_TRUE(reset);
    EXPECT_EQ(Ball()->mCombinedTransform.mPosition.mX, start.mX);
    EXPECT_EQ(Ball()->mCombinedTransform.mPosition.mY, start.mY);
    EXPECT_EQ(Ball()->mCombinedTransform.mScale.mX, 1.0f);
    EXPECT_TRUE(host->Find("ball_shadow")->IsEffectivelyVisible());
    EXPECT_EQ(host->CountSound("stop LOC2_1_PINBALL_DOWN"), run);
    // The knight sounds once a run, however many of its edges the ball met.
    EXPECT_EQ(host->CountSound("once LOC2_1_PINBALL_REBOUND"), run);
  }
  EXPECT_EQ(host->Status(), kMiniGameActive);
}

// The finish hole is there in every state: around the ball at rest, in the
// launch path, and in the gutter the ball rolls down once the knight is
// gone.
TEST_F(PinBallTest, TheFinishHoleWinsInEveryState) {
  const struct {
    const char* where;
    int x, y;
    bool knights;
    bool pull;
    PinBallPlayState before;
  } cases[] = {
      {"around the ball at rest", 200, 340, true, false, kPinBallResting},
      {"in the launch path", 200, 280, true, true, kPinBallPastGate},
      {"in the left gutter", -265, 250, false, true, kPinBallDropping},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    mgtest::MiniGameFixture fixture = mgtest::PinBallFixtureWithFinishAt(c.x, c.y);
    if (!c.knights) fixture = Replaced(fixture, "id=\"knights\" _count=\"1\"", "id=\"knights\" _count=\"0\"");
    host.reset();
    host = std::make_unique<mgtest::MiniGameHost>();
    host->Install(fixture);
    ASSERT_TRUE(host->Enter(fixture.name));
    game = dynamic_cast<PinBallMiniGame*>(host->Game());
    PinBallPlayState before = game->GetState();
    bool pulled = false;
    for (int tick = 0; tick < 2000 && game->GetState() != kPinBallInFinishHole; ++tick) {
      if (c.pull && !pulled && host->Status() == kMiniGameActive) {
        ASSERT_TRUE(mgtest::PinBallPull(*host, 80));
        pulled = true;
      }
      before = game->GetState();
      host->Tick();
    }
    ASSERT_EQ(game->GetState(), kPinBallInFinishHole);
    EXPECT_EQ(before, c.before);
    EXPECT_FALSE(Ball()->IsEffectivelyVisible());
    EXPECT_FALSE(host->Find("ball_shadow")->IsEffectivelyVisible());
    host->Tick();
    EXPECT_EQ(host->Status(), kMiniGameWon);
  }
}

// Tables the game cannot play: it stays still (no pull, no physics) and is
// won only by Skip.
TEST_F(PinBallTest, ATableWithoutItsWallsOrStartHoleStaysStill) {
  const mgtest::MiniGameFixture plain = mgtest::PinBallFixture();
  const struct {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"no field", "id=\"field_perimeter\"", "id=\"no_field\""},
      {"one point in the field (a two-point loop)", "id=\"field_perimeter\" _count=\"4\"",
       "id=\"field_perimeter\" _count=\"1\""},
      {"a wall point on the axis", "id=\"v0\"><animation id=\"still\"><key frame=\"0\" position=\"5;50\"",
       "id=\"v0\"><animation id=\"still\"><key frame=\"0\" position=\"0;50\""},
      {"a wall point missing", "id=\"v2out\"", "id=\"not_v2out\""},
      {"no start hole", "id=\"start_hole\"", "id=\"no_start_hole\""},
      {"a start hole of two points", "id=\"start_hole\" _count=\"4\"", "id=\"start_hole\" _count=\"2\""},
      {"no ball", "id=\"ball\"", "id=\"no_ball\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Enter(Replaced(plain, c.from, c.to));
    EXPECT_TRUE(game->IsInert());
    const ScenePoint start = Screen(game->GetStartPoint());
    host->MouseDown(start.mX, start.mY);
    host->MouseMove(start.mX, start.mY + 60);
    host->MouseUp(start.mX, start.mY + 60);
    host->Tick(100);
    EXPECT_EQ(game->GetState(), kPinBallResting);
    EXPECT_EQ(host->CountSound("once LOC2_1_PINBALL_START"), 0);
    host->PressButton("btn_skip");
    EXPECT_EQ(host->Status(), kMiniGameWon);
  }
  Enter(plain);
  EXPECT_FALSE(game->IsInert());
}

TEST_F(PinBallTest, SolverWinsAndAWonTableStaysWon) {
  mgtest::MiniGameFixture fixture = mgtest::PinBallFixtureWithFinishAt(-265, 250);
  Enter(fixture);
  std::string why;
  ASSERT_TRUE(mgtest::SolvePinBall(*host, &why)) << why;
  ASSERT_TRUE(host->RunUntil([&] { return host->Status() == kMiniGameFinished; }, 400));
  ASSERT_TRUE(host->ReEnter());
  host->Tick();
  EXPECT_EQ(host->Status(), kMiniGameFinished);
  // Entered again, the table stays still, the ball gone into the finish
  // hole as the win left it.
  game = dynamic_cast<PinBallMiniGame*>(host->Game());
  EXPECT_EQ(game->GetState(), kPinBallResting);
  EXPECT_FALSE(Ball()->IsEffectivelyVisible());
  EXPECT_FALSE(host->Find("ball_shadow")->IsEffectivelyVisible());
}

// Nothing moves on a skipped table: a visit elsewhere, or a progress file,
// brings it back as the skip left it, the knights turned, the ball where it
// was (however big), the launch channel's edges stretched to a pulled ball.
TEST_F(PinBallTest, ASkippedTableComesBackAsTheSkipLeftIt) {
  const struct {
    const char* when;
    bool pullOnly;
    PinBallPlayState until;
    bool turnKnight;
    bool leave;
  } cases[] = {
      {"pulled down, not let go", true, kPinBallPulled, true, true},
      {"on its way up the table", false, kPinBallPastGate, true, true},
      {"dropped to the lower level", false, kPinBallDropping, false, false},
  };
  struct Look {
    ScenePoint ball, shadow;
    float ballAngle, ballScale, knightAngle;
    bool ballShown, shadowShown;
    SceneQuad channel;
  };
  const auto look = [&] {
    return Look{Ball()->mCombinedTransform.mPosition,
                host->Find("ball_shadow")->mCombinedTransform.mPosition,
                GetCombinedAngle(*Ball()),
                Ball()->mCombinedTransform.mScale.mX,
                GetCombinedAngle(*host->Find("knight_0")),
                Ball()->IsEffectivelyVisible(),
                host->Find("ball_shadow")->IsEffectivelyVisible(),
                host->Find("left_sub")->GetLocalQuad()};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    // The plain table drops the ball into its gutter; the other finish
    // hole catches it on the way up.
    Enter(c.turnKnight ? mgtest::PinBallFixtureWithFinishAt(-265, 250) : mgtest::PinBallFixture());
    const Look scene = look();
    if (c.turnKnight) {
      ASSERT_TRUE(host->ClickObject("knight_0"));
    }
    if (c.pullOnly) {
      PressAndMove({60.0f});
      // The ball follows at the next update, the channel's edges at the one
      // after.
      host->Tick(2);
    } else {
      ASSERT_TRUE(mgtest::PinBallPull(*host, 80));
      ASSERT_TRUE(host->RunUntil([&] { return game->GetState() == c.until; }, 2000));
      host->Tick(5);
    }
    host->PressButton("btn_skip");
    ASSERT_EQ(host->Status(), kMiniGameWon);
    host->Tick();  // the pieces' looks follow at the next update
    const Look skipped = look();
    ASSERT_GT(std::fabs(skipped.ball.mY - scene.ball.mY), 20.0f);
    ASSERT_TRUE(c.leave ? host->ReEnter() : host->SaveAndReload());
    game = dynamic_cast<PinBallMiniGame*>(host->Game());
    ASSERT_NE(game, nullptr);
    host->Tick(50);
    const Look back = look();
    EXPECT_NEAR(back.ball.mX, skipped.ball.mX, 1e-3f);
    EXPECT_NEAR(back.ball.mY, skipped.ball.mY, 1e-3f);
    EXPECT_NEAR(back.shadow.mX, skipped.shadow.mX, 1e-3f);
    EXPECT_NEAR(back.shadow.mY, skipped.shadow.mY, 1e-3f);
    EXPECT_NEAR(back.ballAngle, skipped.ballAngle, 1e-4f);
    EXPECT_FLOAT_EQ(back.ballScale, skipped.ballScale);
    EXPECT_FLOAT_EQ(back.knightAngle, skipped.knightAngle);
    EXPECT_EQ(back.ballShown, skipped.ballShown);
    EXPECT_EQ(back.shadowShown, skipped.shadowShown);
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_NEAR(back.channel.mCorners[corner].mX, skipped.channel.mCorners[corner].mX, 1e-3f) << corner;
      EXPECT_NEAR(back.channel.mCorners[corner].mY, skipped.channel.mCorners[corner].mY, 1e-3f) << corner;
    }
  }
}

TEST_F(PinBallTest, SkipWinsAndSurvivesASaveAndReload) {
  Enter();
  ASSERT_TRUE(mgtest::PinBallPull(*host, 80));
  host->Tick(20);
  host->PressButton("btn_skip");
  EXPECT_EQ(host->Status(), kMiniGameWon);
  ASSERT_TRUE(host->SaveAndReload());
  host->Tick();
  EXPECT_NE(host->Status(), kMiniGameActive);
  EXPECT_NE(host->Status(), kMiniGameIdle);
}

// The demo's table: the first knight turned once, one full pull, and the
// ball comes round to the finish hole; the same input twice gives the same
// path, tick for tick.
TEST(PinBallDemoTable, OnePullReachesTheFinishHoleTheSameWayTwice) {
  std::vector<std::vector<float>> paths;
  for (int run = 0; run < 2; ++run) {
    mgtest::MiniGameHost host(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
    ASSERT_TRUE(host.Enter("mg_pinball"));
    auto* game = dynamic_cast<PinBallMiniGame*>(host.Game());
    ASSERT_NE(game, nullptr);
    host.Tick();
    ASSERT_FALSE(game->IsInert());
    ASSERT_TRUE(host.ClickObject("knight_0"));
    ASSERT_TRUE(mgtest::PinBallPull(host, 99));
    std::vector<float> path;
    bool dropped = false;
    for (int tick = 0; tick < 3000 && game->GetState() != kPinBallInFinishHole; ++tick) {
      host.Tick();
      const ScenePoint p = game->GetBallPosition();
      path.push_back(p.mX);
      path.push_back(p.mY);
      dropped = dropped || game->GetState() == kPinBallDropping;
      ASSERT_NE(game->GetState(), kPinBallResting) << "back in the start hole at tick " << tick;
    }
    EXPECT_EQ(game->GetState(), kPinBallInFinishHole);
    EXPECT_TRUE(dropped) << "won on the lower level";
    host.Tick();
    EXPECT_EQ(host.Status(), kMiniGameWon);
    paths.push_back(path);
  }
  EXPECT_EQ(paths[0], paths[1]);
}

}  // namespace
}  // namespace Orvo
