// Tubes: a tube lies only near its place and upright (also after whole
// turns, and judged by the angle a turning tube turns to); the water loops
// start with the sixth tube; the valves open in the order 4, 0, 1, 3, 2, 6,
// 5 with their glows, a valve out of order or an open one clicked again
// turns every open valve back; a skip lays the tubes and opens the valves
// by itself. Restores keep laid tubes, open valves and the hidden buttons,
// and counts out of range restore a fresh game. In the demo's room an open
// valve is plain to see, and so is every valve shutting after a wrong one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/routes/TubesMiniGame.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

constexpr int kWait = TubesMiniGame::kRestTicks + 5;

// Quarter turns off upright: 0..3.
int QuartersOff(const SceneObject& tube) {
  const double a = std::remainder(static_cast<double>(tube.mCombinedTransform.mAngle), 2.0 * std::numbers::pi);
  return static_cast<int>(std::lround((a < 0 ? a + 2.0 * std::numbers::pi : a) / (std::numbers::pi / 2))) % 4;
}

class TubesTest : public mgtest::ActiveGameTest<TubesMiniGame> {
 protected:
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  void Restart() {
    host.Leave();
    host.State().Clear();
    EnterActive(mgtest::TubesFixture());
  }
  SceneObject* Tube(int k) { return host.Find(FormatString("tube%d", k + 1)); }
  ScenePoint Home(int k) { return ScenePoint(150.0f + 140 * k, 150); }
  ScenePoint Place(int k) { return ScenePoint(150.0f + 140 * k, 400); }
  void Turn(int k, int times = 1) {
    for (int i = 0; i < times; ++i) {
      host.ClickObject(FormatString("left%d", k + 1));
      host.Tick(kWait);
    }
  }
  void TurnUpright(int k) { Turn(k, (4 - QuartersOff(*Tube(k))) % 4); }
  // Picks the tube up and puts it down at the point.
  void Carry(int k, const ScenePoint& to) {
    host.ClickObject(FormatString("tube%d", k + 1));
    ASSERT_EQ(game->GetHeld(), k);
    host.Click(to.mX, to.mY);
    host.Tick(kWait);
  }
  void LayAll() {
    for (int k = 0; k < 6; ++k) {
      TurnUpright(k);
      Carry(k, Place(k));
      ASSERT_TRUE(game->IsPlaced(k)) << k;
    }
  }
  void OpenValve(int v) {
    host.ClickObject(FormatString("valve%d", v + 1));
    host.Tick(kWait);
  }
  std::vector<int> GlowsShown() {
    std::vector<int> shown;
    for (int k = 0; k < 6; ++k)
      if (host.Find(FormatString("glow%d", k + 1))->IsEffectivelyVisible()) shown.push_back(k);
    return shown;
  }
};

TEST_F(TubesTest, TubeLiesOnlyNearItsPlaceAndUpright) {
  EnterActive(mgtest::TubesFixture());
  host.Tick();
  TurnUpright(0);
  Turn(0);  // a quarter off
  Carry(0, Place(0));
  EXPECT_FALSE(game->IsPlaced(0));
  EXPECT_TRUE(Tube(0)->mCombinedTransform.mPosition.Equals(Home(0)));
  EXPECT_TRUE(host.Find("left1")->IsEffectivelyVisible());
  // Upright but 80 px away: home again.
  Turn(0, 3);
  Carry(0, ScenePoint(Place(0).mX + 80, Place(0).mY));
  EXPECT_FALSE(game->IsPlaced(0));
  // Upright after more than one full turn: laid.
  Turn(0, 4);
  Carry(0, ScenePoint(Place(0).mX + 70, Place(0).mY));
  EXPECT_TRUE(game->IsPlaced(0));
  EXPECT_TRUE(Tube(0)->mCombinedTransform.mPosition.Equals(Place(0)));
  EXPECT_FALSE(host.Find("left1")->IsEffectivelyVisible());
  EXPECT_EQ(game->GetPlacedCount(), 1);
}

TEST_F(TubesTest, TubeStillTurningIsJudgedByTheAngleItTurnsTo) {
  EnterActive(mgtest::TubesFixture());
  host.Tick();
  TurnUpright(1);
  host.ClickObject("left2");
  host.Tick(3);  // barely turned: upright for now
  Carry(1, Place(1));
  EXPECT_FALSE(game->IsPlaced(1));
}

TEST_F(TubesTest, WaterLoopsStartWithTheSixthTube) {
  EnterActive(mgtest::TubesFixture());
  host.Tick();
  for (int k = 0; k < 5; ++k) {
    TurnUpright(k);
    Carry(k, Place(k));
  }
  EXPECT_EQ(host.CountSound("loop LOC_15_WATER"), 0);
  TurnUpright(5);
  Carry(5, Place(5));
  EXPECT_EQ(host.CountSound("loop LOC_15_WATER"), 7);
  EXPECT_EQ(GetProperty(*host.Find("valve3"), "LOOP_SND_LOC_15_WATER"), "1");
}

TEST_F(TubesTest, ValvesOpenInTheirOrderWithTheirGlows) {
  EnterActive(mgtest::TubesFixture());
  host.Tick();
  LayAll();
  host.ClearSounds();
  const std::vector<std::vector<int>> glows = {{}, {1}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}};
  for (int i = 0; i < 7; ++i) {
    OpenValve(TubesMiniGame::kOrder[i]);
    EXPECT_EQ(game->GetCurrentTurn(), i + 1);
    EXPECT_EQ(GlowsShown(), glows[i]) << i;
  }
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(host.CountSound("once LOC_15_CRANE"), 7);
}

TEST_F(TubesTest, ValveOutOfOrderOrOpenAgainTurnsEveryValveBack) {
  EnterActive(mgtest::TubesFixture());
  host.Tick();
  LayAll();
  OpenValve(0);  // valve 4 comes first
  EXPECT_EQ(game->GetCurrentTurn(), 0);
  EXPECT_FALSE(game->IsValveOpen(0));
  host.Tick(kWait);
  EXPECT_EQ(game->GetTurnDirection(), 1);

  OpenValve(4);
  OpenValve(0);
  ASSERT_EQ(game->GetCurrentTurn(), 2);
  host.ClearSounds();
  host.ClickObject("valve5");  // open already
  EXPECT_EQ(game->GetCurrentTurn(), 0);
  EXPECT_EQ(game->GetTurnDirection(), -1);
  EXPECT_FALSE(game->IsValveOpen(4));
  EXPECT_FALSE(game->IsValveOpen(0));
  EXPECT_EQ(host.CountSound("stop LOC_15_WATER"), 1);
  // No valve takes a click while they turn back.
  host.ClickObject("valve2");
  EXPECT_FALSE(game->IsValveOpen(1));
  host.Tick(kWait * 2);
  EXPECT_TRUE(GlowsShown().empty());
  std::string why;
  EXPECT_TRUE(mgtest::SolveTubes(host, &why)) << why;
}

TEST_F(TubesTest, RestoreKeepsLaidTubesOpenValvesAndHiddenButtons) {
  EnterActive(mgtest::TubesFixture());
  host.Tick();
  TurnUpright(2);
  Carry(2, Place(2));
  host.Tick();
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  host.Tick(2);
  EXPECT_TRUE(game->IsPlaced(2));
  EXPECT_EQ(game->GetPlacedCount(), 1);
  EXPECT_TRUE(Tube(2)->mCombinedTransform.mPosition.Equals(Place(2)));
  EXPECT_EQ(QuartersOff(*Tube(2)), 0);
  EXPECT_FALSE(host.Find("left3")->IsEffectivelyVisible());
  EXPECT_TRUE(host.Find("left1")->IsEffectivelyVisible());

  for (int k : {0, 1, 3, 4, 5}) {
    TurnUpright(k);
    Carry(k, Place(k));
  }
  OpenValve(4);
  OpenValve(0);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_TRUE(game->IsValveOpen(4));
  EXPECT_TRUE(game->IsValveOpen(0));
  EXPECT_EQ(game->GetCurrentTurn(), 2);
  EXPECT_EQ(game->GetPlacedCount(), 6);
  for (int v : {1, 3, 2, 6, 5}) OpenValve(v);
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
}

TEST_F(TubesTest, CountsOutOfRangeRestoreAFreshGame) {
  const std::pair<const char*, const char*> cases[] = {{"8", "1"}, {"-1", "1"}, {"2", "7"}, {"2", "-3"}, {"x", "1"}, {"2", ""}};
  for (const auto& [turn, laid] : cases) {
    SCOPED_TRACE(std::string(turn) + " " + laid);
    Restart();
    host.Tick();
    TurnUpright(0);
    Carry(0, Place(0));
    game->SaveState();
    game->SetProperty("_iCurrentTurn", turn);
    game->SetProperty("_iNTubesInPlaces", laid);
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
    EXPECT_EQ(game->GetCurrentTurn(), 0);
    EXPECT_EQ(game->GetPlacedCount(), 0);
    EXPECT_FALSE(game->IsPlaced(0));
    EXPECT_TRUE(host.Find("left1")->IsEffectivelyVisible());
    host.Tick();
    std::string why;
    EXPECT_TRUE(mgtest::SolveTubes(host, &why)) << why;
  }
}

TEST_F(TubesTest, SkipLaysTheTubesAndOpensTheValvesInOrder) {
  EnterActive(mgtest::TubesFixture());
  host.Tick();
  host.PressButton("btn_skip");
  host.Tick();
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(Tube(k)->mCombinedTransform.mPosition.Equals(Place(k))) << k;
    EXPECT_EQ(QuartersOff(*Tube(k)), 0) << k;
  }
  std::vector<int> opened;
  for (int t = 0; t < 8 * kWait && game->GetCurrentTurn() < 7; ++t) {
    host.Tick();
    for (int v = 0; v < 7; ++v)
      if (game->IsValveOpen(v) && std::find(opened.begin(), opened.end(), v) == opened.end()) opened.push_back(v);
  }
  EXPECT_EQ(opened, std::vector<int>(TubesMiniGame::kOrder.begin(), TubesMiniGame::kOrder.end()));
  EXPECT_EQ(GlowsShown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// How much water blue the box shows: the sum of blue over red (screen
// pixels), the demo's room drawn whole as the screen shows it.
int64_t WaterIn(mgtest::MiniGameHost& host, int left, int top, int right, int bottom) {
  std::unique_ptr<MemoryImage> frame = mgtest::MiniGameHost::SquareImage(1024, 768, 0xFF000000u);
  Graphics g(frame.get());
  host.Root()->DrawTree(g);
  int64_t water = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint32_t c = frame->GetBits()[y * 1024 + x];
      water += std::max(0, static_cast<int>(c & 0xFF) - static_cast<int>((c >> 16) & 0xFF));
    }
  return water;
}

// Between a valve and the run of pipes above it: an open valve shows a
// column of water there, a shut one none, and a wrong valve is seen taking
// the water away from every open one while they turn back.
TEST(TubesRoom, AnOpenValveAndItsShuttingArePlainToSee) {
  mgtest::MiniGameHost host(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
  // Screen points are the scene's own (the host made the application).
  gApp->mWidth = 1024;
  gApp->mHeight = 768;
  ASSERT_TRUE(host.Enter("mg_tubes"));
  host.Tick();
  // Every tube laid, no valve open: the valve phase, as a visit finds it.
  SceneBaseGame* game = host.Game();
  game->SetProperty("_iCurrentTurn", "0");
  game->SetProperty("_iNTubesInPlaces", "6");
  for (int k = 1; k <= 6; ++k) {
    host.Find(FormatString("tube%d", k))->SetProperty("_bIsInPlace", "1");
    host.Find(FormatString("tube%d", k))->SetProperty("_fAngle", "0");
  }
  ASSERT_TRUE(host.ReEnterWithValuesAsSet());
  host.Tick();
  auto* tubes = dynamic_cast<TubesMiniGame*>(host.Game());
  ASSERT_NE(tubes, nullptr);
  ASSERT_EQ(tubes->GetPlacedCount(), 6);
  // Above the valve's wheel, below the run of pipes, as wide as half the
  // wheel: measured on the screen (where the room may be drawn scaled)
  // before any wheel turns.
  const int runBottom = static_cast<int>(host.Find("glow1")->GetWorldQuad().mCorners[3].mY) + 2;
  std::map<int, std::array<int, 4>> boxes;
  for (const int valve : {3, 5}) {
    const SceneQuad wheel = host.Find(FormatString("valve%d", valve))->GetWorldQuad();
    const int x = static_cast<int>((wheel.mCorners[0].mX + wheel.mCorners[2].mX) / 2);
    const int half = static_cast<int>((wheel.mCorners[2].mX - wheel.mCorners[0].mX) / 4);
    boxes[valve] = {x - half, runBottom, x + half, static_cast<int>(wheel.mCorners[0].mY) - 2};
  }
  const auto riser = [&](int valve) {
    const std::array<int, 4>& b = boxes[valve];
    return WaterIn(host, b[0], b[1], b[2], b[3]);
  };
  const int64_t shut = riser(5);
  const int64_t otherShut = riser(3);
  // Valve 5 is the first of the order.
  host.ClickObject("valve5");
  host.Tick(kWait + 40);
  ASSERT_TRUE(tubes->IsValveOpen(4));
  const int64_t open = riser(5);
  // Plain: a clear blue column of more than a thousand pixels' worth.
  EXPECT_GT(open - shut, 100 * 1000) << "open looks like shut";
  EXPECT_EQ(riser(3), otherShut);
  // Valve 3 out of order: when its turn ends, every open valve turns back
  // and its water drains away as it turns.
  host.ClickObject("valve3");
  host.Tick(TubesMiniGame::kRestTicks);
  ASSERT_EQ(tubes->GetTurnDirection(), -1);
  host.Tick(12);
  const int64_t draining = riser(5);
  EXPECT_GT(draining, shut + (open - shut) / 10) << "the water went at once";
  EXPECT_LT(draining, open - (open - shut) / 10) << "the water stands while the valve shuts";
  host.Tick(120);
  EXPECT_FALSE(tubes->IsValveOpen(4));
  EXPECT_EQ(riser(5), shut) << "shut again, but it does not look shut";
  EXPECT_EQ(riser(3), otherShut);
}

}  // namespace
}  // namespace Orvo
