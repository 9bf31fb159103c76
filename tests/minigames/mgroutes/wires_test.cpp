// Wires: a start and an end joined make a wire, cloned once and reused; a
// start's new wire replaces its old one; an end carries one wire; the full
// wiring throws the switch, a wrong one is reset after a second, a switch
// thrown by hand resets after half a second and never wins; the right one
// lights the lamps. A restore shows exactly the saved wires, and a "save"
// that is not pairs of digits 0..4 restores none.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/routes/WiresMiniGame.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo {
namespace {

using Wires = std::set<std::string>;

class WiresTest : public mgtest::ActiveGameTest<WiresMiniGame> {
 protected:
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  void Restart() {
    host.Leave();
    host.State().Clear();
    EnterActive(mgtest::WiresFixture());
  }
  void ClickStart(int i) { host.Click(212.0f + 150 * i, 250); }
  void ClickEnd(int j) { host.Click(212.0f + 150 * j, 550); }
  void Wire(int start, int end) {
    ClickStart(start);
    ClickEnd(end);
  }
  // The wire objects shown, by id.
  Wires Shown() {
    Wires shown;
    for (SceneObject* c = game->FirstChild(); c != nullptr; c = c->NextSibling())
      if (c->mId.size() == 6 && c->mId.starts_with("wire") && c->IsEffectivelyVisible()) shown.insert(c->mId);
    return shown;
  }
  int Lamps() {
    int lit = 0;
    for (int i = 1; i <= 5; ++i) lit += host.Find(FormatString("g%d", i))->IsEffectivelyVisible() ? 1 : 0;
    return lit;
  }
};

TEST_F(WiresTest, WireLaidFromEitherSideAtItsTemplatesPlace) {
  EnterActive(mgtest::WiresFixture());
  host.ClearSounds();
  Wire(3, 2);
  ClickEnd(0);
  ClickStart(1);
  EXPECT_EQ(Shown(), (Wires{"wire10", "wire32"}));
  EXPECT_EQ(host.CountSound("once LOC_6_WIRE_CONNECTION_CLICK"), 2);
  // A wire stands halfway between its terminals, as its template does.
  EXPECT_FLOAT_EQ(host.Find("wire32")->mCombinedTransform.mPosition.mX, 212.0f + 150 * 3 - 75);
  EXPECT_FLOAT_EQ(host.Find("wire32")->mCombinedTransform.mPosition.mY, 400.0f);
  EXPECT_FLOAT_EQ(host.Find("wire10")->mCombinedTransform.mPosition.mX, 212.0f + 150 * 1 - 75);
  EXPECT_EQ(game->GetSelectedStart(), -1);
  EXPECT_EQ(game->GetSelectedEnd(), -1);
}

TEST_F(WiresTest, RewiringAStartHidesTheOldWireAndReusesItLater) {
  EnterActive(mgtest::WiresFixture());
  Wire(0, 1);
  SceneObject* first = host.Find("wire01");
  Wire(0, 3);
  EXPECT_EQ(Shown(), (Wires{"wire03"}));
  EXPECT_EQ(game->GetConnections(), (Wires{"wire03"}));
  Wire(0, 1);
  EXPECT_EQ(Shown(), (Wires{"wire01"}));
  EXPECT_EQ(host.Find("wire01"), first);
  EXPECT_EQ(game->GetCreatedWires(), (Wires{"wire01", "wire03"}));
}

TEST_F(WiresTest, AnEndCarriesOneWire) {
  EnterActive(mgtest::WiresFixture());
  Wire(0, 1);
  // A selected end that has a wire: the start click only deselects it.
  ClickEnd(1);
  EXPECT_EQ(game->GetSelectedEnd(), 1);
  ClickStart(2);
  EXPECT_EQ(game->GetSelectedEnd(), -1);
  EXPECT_EQ(game->GetSelectedStart(), -1);
  // A selected start and an end with a wire: nothing, the start stays.
  ClickStart(2);
  ClickEnd(1);
  EXPECT_EQ(game->GetSelectedStart(), 2);
  EXPECT_EQ(game->GetConnections(), (Wires{"wire01"}));
}

TEST_F(WiresTest, WrongFullWiringIsPoweredForASecondThenReset) {
  EnterActive(mgtest::WiresFixture());
  for (int i = 0; i < 5; ++i) Wire(i, i);
  host.ClearSounds();
  host.Tick(2);
  EXPECT_TRUE(game->IsSwitchOn());
  EXPECT_EQ(host.Sounds(), (std::vector<std::string>{"once LOC_6_TUMBLER_CLICK"}));
  // Powered: clicks are ignored.
  ClickStart(0);
  EXPECT_EQ(game->GetSelectedStart(), -1);
  host.Tick(95);
  EXPECT_EQ(Shown().size(), 5u);
  host.Tick(10);
  EXPECT_FALSE(game->IsSwitchOn());
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(game->GetConnections().empty());
  EXPECT_EQ(Lamps(), 0);
  EXPECT_EQ(host.Status(), kMiniGameActive);
  // And it can be wired again.
  std::string why;
  EXPECT_TRUE(mgtest::SolveWires(host, &why)) << why;
  EXPECT_EQ(Lamps(), 5);
}

TEST_F(WiresTest, SwitchThrownByHandNeverWinsAndResetsAfterFiftyTicks) {
  EnterActive(mgtest::WiresFixture());
  for (const char* wire : WiresMiniGame::kSolution) {
    if (wire[4] == '4') continue;  // four of the five right wires
    Wire(wire[4] - '0', wire[5] - '0');
  }
  host.ClearSounds();
  host.Click(512, 680);
  EXPECT_TRUE(game->IsSwitchOn());
  EXPECT_EQ(host.CountSound("once LOC_6_TUMBLER_CLICK"), 1);
  host.Tick(45);
  EXPECT_TRUE(game->IsSwitchOn());
  host.Tick(10);
  EXPECT_FALSE(game->IsSwitchOn());
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(host.Status(), kMiniGameActive);
}

// The game's own step runs before the base judges the wiring: the update
// that throws the switch wins with the right wiring, and a switch thrown by
// hand starts a countdown of 50 that resets on the update it reaches 1.
TEST_F(WiresTest, SwitchStepRunsBeforeTheWinCheck) {
  EnterActive(mgtest::WiresFixture());
  for (const char* wire : WiresMiniGame::kSolution) Wire(wire[4] - '0', wire[5] - '0');
  EXPECT_FALSE(game->IsSwitchOn());
  host.Tick();
  EXPECT_TRUE(game->IsSwitchOn());
  EXPECT_EQ(host.Status(), kMiniGameWon);

  Restart();
  host.Click(512, 680);
  host.Tick();
  EXPECT_EQ(game->GetCountdown(), 50);
  host.Tick(49);
  EXPECT_EQ(game->GetCountdown(), 1);
  EXPECT_TRUE(game->IsSwitchOn());
  host.Tick();
  EXPECT_FALSE(game->IsSwitchOn());
  EXPECT_EQ(game->GetCountdown(), 0);
}

TEST_F(WiresTest, AClickOnASwitchThatDoesNotTurnSpoilsNothing) {
  EnterActive(mgtest::WiresFixture());
  dynamic_cast<SceneCheckBox*>(host.Find("electricity_check"))->mActive = false;
  host.Click(512, 680);
  host.Tick();
  EXPECT_FALSE(game->IsSwitchOn());
  std::string why;
  EXPECT_TRUE(mgtest::SolveWires(host, &why)) << why;
}

TEST_F(WiresTest, RestoreShowsExactlyTheSavedWiresWithoutASound) {
  EnterActive(mgtest::WiresFixture());
  Wire(3, 2);
  Wire(1, 4);
  Wire(1, 3);
  ClickStart(0);  // a selection is not kept
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  EXPECT_EQ(GetProperty(*host.Find("my_wires_save"), "save"), "1332");
  host.ClearSounds();
  host.Tick();
  EXPECT_EQ(Shown(), (Wires{"wire13", "wire32"}));
  EXPECT_EQ(host.CountSound("once LOC_6_WIRE_CONNECTION_CLICK"), 0);
  EXPECT_FALSE(host.Find("s1")->IsEffectivelyVisible());
  EXPECT_EQ(game->GetSelectedStart(), -1);
}

TEST_F(WiresTest, SaveThatIsNotPairsOfDigitsRestoresNoWire) {
  for (const char* save : {"3x1", "321", "3251", "0a", "-1", "3:"}) {
    SCOPED_TRACE(save);
    Restart();
    host.Find("my_wires_save")->SetProperty("save", save);
    ASSERT_TRUE(host.ReEnterWithValuesAsSet());
    Bind();
    host.Tick();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(game->GetConnections().empty());
  }
  // Two wires onto one end: the second is left out.
  Restart();
  host.Find("my_wires_save")->SetProperty("save", "0212");
  ASSERT_TRUE(host.ReEnterWithValuesAsSet());
  Bind();
  EXPECT_EQ(game->GetConnections(), (Wires{"wire02"}));
}

TEST_F(WiresTest, SkipLightsTheLampsAndLaysTheRightWires) {
  EnterActive(mgtest::WiresFixture());
  Wire(3, 0);
  Wire(2, 2);
  host.PressButton("btn_skip");
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameWon);
  EXPECT_EQ(Lamps(), 5);
  EXPECT_EQ(Shown(), (Wires{"wire01", "wire13", "wire20", "wire32", "wire44"}));
  // The countdown of a won game ends without a reset.
  host.Tick(150);
  EXPECT_EQ(Shown().size(), 5u);
}

}  // namespace
}  // namespace Orvo
