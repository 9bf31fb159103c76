// Tubes: a tube lies only near its place and upright (also after whole
// turns, and judged by the angle a turning tube turns to); the water loops
// start with the sixth tube; the valves open in the order 4, 0, 1, 3, 2, 6,
// 5 with their glows, a valve out of order or an open one clicked again
// turns every open valve back; a skip lays the tubes and opens the valves
// by itself. Restores keep laid tubes, open valves and the hidden buttons,
// and counts out of range restore a fresh game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/routes/TubesMiniGame.h"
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

}  // namespace
}  // namespace Orvo
