// The flowers: the four groups pressed in order win, a press out of turn
// puts every glow out, the release judges the pressed button wherever it
// happens, a lit button is neither highlighted nor pressable, a skip lights
// the missing groups one after another before the finish (and a skipped
// game left meanwhile comes back all lit); played to a win, restored from
// saved state, and a saved step outside 0..8 read as 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/Format.h"
#include "minigames/memory/FlowersMiniGame.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

class FlowersTest : public mgtest::ActiveGameTest<FlowersMiniGame> {
 protected:
  void EnterFlowers() { EnterActive(mgtest::FlowersFixture()); }
  SceneObject* Button(int i) { return host.Find(FormatString("button%d", i)); }
  SceneObject* Glow(int i) { return host.Find(FormatString("glow%d", i)); }
  ScenePoint Centre(int i) { return mgtest::MiniGameHost::CentreOf(*Button(i)); }
  void Press(int i) {
    ASSERT_TRUE(host.ClickObject(FormatString("button%d", i)));
    host.Tick();
  }
  // "0 1 . . ." for the glows lit.
  std::string Lit() {
    std::string lit;
    for (int i = 0; i < 9; ++i) lit += Glow(i)->IsEffectivelyVisible() ? std::to_string(i) : std::string(".");
    return lit;
  }
  void WaitForFades() {
    host.RunUntil(
        [&] {
          for (int i = 0; i < 9; ++i)
            if (Glow(i)->mCurrentEffect != nullptr) return false;
          return true;
        },
        500);
  }

};

TEST_F(FlowersTest, GroupsInAnyInnerOrderWin) {
  EnterFlowers();
  const int order[] = {2, 0, 1, 4, 3, 6, 5, 8, 7};
  int step = 0;
  for (int i : order) {
    Press(i);
    EXPECT_EQ(game->GetStep(), ++step) << "after " << i;
    EXPECT_TRUE(game->IsLit(i));
  }
  EXPECT_EQ(host.CountSound("once LOC_26_TRUE"), 9);
  EXPECT_EQ(host.CountSound("once LOC_26_RESET"), 0);
  EXPECT_EQ(host.Status(), kMiniGameWon);
  // A plain win adds 500 ms to the win time and lights nothing more.
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 400));
}

TEST_F(FlowersTest, PressOutOfTurnPutsEveryGlowOut) {
  EnterFlowers();
  Press(0);
  EXPECT_EQ(Lit(), "0........");
  Press(3);
  EXPECT_EQ(game->GetStep(), 0);
  EXPECT_EQ(host.Sounds().back(), "once LOC_26_RESET");
  // The glow fades out and counts as lit until it is gone: its button
  // cannot be pressed meanwhile.
  EXPECT_EQ(Lit(), "0........");
  Press(0);
  EXPECT_EQ(game->GetStep(), 0);
  WaitForFades();
  EXPECT_EQ(Lit(), ".........");

  // A wrong press late loses every glow: at step 6 only 6 (or 5) is right.
  for (int i : {0, 1, 2, 3, 4, 5}) Press(i);
  ASSERT_EQ(game->GetStep(), 6);
  Press(7);
  EXPECT_EQ(game->GetStep(), 0);
  EXPECT_EQ(host.Sounds().back(), "once LOC_26_RESET");
  WaitForFades();
  EXPECT_EQ(Lit(), ".........");
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Button(i)->IsEffectivelyVisible()) << i;
}

TEST_F(FlowersTest, ReleaseAnywhereJudgesThePressedButton) {
  EnterFlowers();
  const ScenePoint at = Centre(1);
  host.MouseDown(at.mX, at.mY);
  EXPECT_FALSE(Button(1)->IsEffectivelyVisible());
  EXPECT_TRUE(host.Find("button1_")->IsEffectivelyVisible());
  host.MouseUp(5, 5);
  EXPECT_TRUE(Button(1)->IsEffectivelyVisible());
  EXPECT_FALSE(host.Find("button1_")->IsEffectivelyVisible());
  EXPECT_EQ(Lit(), ".1.......");
  // A press between the flowers holds nothing, and its release judges nothing.
  host.MouseDown(437, 309);
  host.MouseUp(437, 309);
  EXPECT_EQ(game->GetStep(), 1);
  EXPECT_EQ(host.CountSound("once LOC_26_RESET"), 0);
}

TEST_F(FlowersTest, LitButtonIsNeitherHighlightedNorPressable) {
  EnterFlowers();
  auto* four = dynamic_cast<SceneGameObject*>(Button(4));
  ASSERT_NE(four, nullptr);
  host.MouseMove(Centre(4).mX, Centre(4).mY);
  EXPECT_TRUE(four->mHighlight);
  host.MouseMove(5, 5);
  EXPECT_FALSE(four->mHighlight);

  Press(0);
  auto* zero = dynamic_cast<SceneGameObject*>(Button(0));
  host.MouseMove(Centre(0).mX, Centre(0).mY);
  EXPECT_FALSE(zero->mHighlight);
  host.MouseDown(Centre(0).mX, Centre(0).mY);
  EXPECT_TRUE(Button(0)->IsEffectivelyVisible());
  EXPECT_FALSE(host.Find("button0_")->IsEffectivelyVisible());
  host.MouseUp(Centre(0).mX, Centre(0).mY);
  EXPECT_EQ(game->GetStep(), 1);
}

TEST_F(FlowersTest, SkipLightsTheMissingGroupsThenFinishesLater) {
  EnterFlowers();
  for (int i : {0, 1, 2}) Press(i);
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  std::vector<std::string> seen;
  int finishedAt = 0;
  for (int tick = 1; tick <= 600 && finishedAt == 0; ++tick) {
    const std::string before = Lit();
    host.Tick();
    if (Lit() != before) seen.push_back(std::to_string(tick) + " " + Lit());
    if (host.Status() == kMiniGameFinished) finishedAt = tick;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"51 01234....", "102 0123456..", "153 012345678"}));
  // Four times 500 ms on the plain 3000 ms: the timer passes 5000 at 501.
  EXPECT_EQ(finishedAt, 501);
}

// Leaving stores the glows lit so far; the finale is not kept, so the
// restore of a won game lights what it would have lit.
TEST_F(FlowersTest, SkippedAndLeftBeforeTheFinaleEndsComesBackAllLit) {
  EnterFlowers();
  for (int i : {0, 1, 2}) Press(i);
  host.PressButton("btn_skip");
  host.Tick(60);  // the first missing group is lit, two are not
  ASSERT_EQ(Lit(), "01234....");
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(Lit(), "012345678");
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 600));
  EXPECT_EQ(Lit(), "012345678");
}

TEST_F(FlowersTest, SolverWins) {
  EnterFlowers();
  Press(4);  // a wrong first press: the solver starts from a reset
  std::string why;
  ASSERT_TRUE(mgtest::SolveFlowers(host, &why)) << why;
  EXPECT_EQ(Lit(), "012345678");
}

TEST_F(FlowersTest, StepAndGlowsComeBackAfterLeavingAndSaving) {
  EnterFlowers();
  for (int i : {1, 0, 2, 3}) Press(i);
  WaitForFades();
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(game->GetStep(), 4);
  EXPECT_EQ(Lit(), "0123.....");
  EXPECT_EQ(host.Status(), kMiniGameActive);
  // Left: the step matches the glows stored with it, and play goes on.
  Press(4);
  ASSERT_TRUE(host.ReEnter());
  Bind();
  EXPECT_EQ(game->GetStep(), 5);
  EXPECT_EQ(Lit(), "01234....");
  host.Tick();
  Press(6);
  EXPECT_EQ(game->GetStep(), 6);
  EXPECT_EQ(host.CountSound("once LOC_26_RESET"), 0);
}

// The step is read back checked: anything but 0..8 starts from 0.
TEST_F(FlowersTest, SavedStepOutsideItsTableReadsAsZero) {
  const struct {
    const char* saved;
    int step;
  } cases[] = {{"3", 3}, {"8", 8}, {"0", 0}, {"-1", 0}, {"9", 0}, {"12", 0}, {"x", 0}, {"", 0}, {"2147483648", 0}};
  EnterFlowers();
  for (const auto& c : cases) {
    game->SetProperty("_iCurrentStep", c.saved);
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
    EXPECT_EQ(game->GetStep(), c.step) << '"' << c.saved << '"';
  }
}

}  // namespace
}  // namespace Orvo
