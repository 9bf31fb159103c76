// Play-mode switching: the mode of a name, the "_LAST_" variables, a won
// phase sending the location back to its last mode, the one-time mode
// balloon, and the hint registry built for each mode.

#include "tests/gameplay/screen/GameScreenTestSupport.h"

#include "gameplay/modes/Interface.h"

namespace Orvo::gamescreen_test {
namespace {

using ModeTest = GameScreenTest;

// Lists the object ids group by group in registry order, so a test can compare the whole grouping
// with a literal. It reads each target's object without a null check, so the location that owns
// the objects must still be loaded.
std::vector<std::vector<std::string>> GroupIds(const HintRegistry& registry) {
  std::vector<std::vector<std::string>> groups;
  for (const HintGroup& group : registry.Groups()) {
    groups.emplace_back();
    for (const HintTarget& target : group.targets) groups.back().push_back(target.object->mId);
  }
  return groups;
}

// Matching is case-sensitive: "int_i_spy" is unknown, and like the empty name it selects index 0.
TEST_F(ModeTest, TypeNamesSelectModesAndUnknownNamesSelectTheInventory) {
  GoTo("loc_a");
  InstallRecordingModes();
  const struct {
    const char* type;
    int32_t index;
  } cases[] = {{"INT_I_SPY", 1},     {"INT_I_SPY_PARE", 2}, {"INT_I_SPY_MASK", 3}, {"INT_I_SPY_IDENT", 4},
               {"INT_I_SPY_DOUBLE", 5}, {"INT_KEY_ITEM", 6}, {"INT_ANIM", 7},      {"INT_EMPTY", 8},
               {"INT_QUEST", 0},     {"int_i_spy", 0},      {"", 0}};
  for (const auto& c : cases) {
    game->ChangeInterface(c.type, "ph", "a", "b", "c", false);
    EXPECT_EQ(game->GetCurrentModeIndex(), c.index) << c.type;
    EXPECT_EQ(game->GetCurrentMode(), game->GetMode(c.index)) << c.type;
    EXPECT_EQ(game->GetCurrentMode()->GetPhase(), "ph") << c.type;
    // The name is recorded as it was passed, not as it was resolved: after "int_i_spy" the
    // variable holds that text, although mode 0 runs.
    EXPECT_EQ(manager.GetStringVar("loc_a_LAST_TYPE"), c.type);
  }
  EXPECT_EQ(manager.GetStringVar("loc_a_LAST_PHASE"), "ph");
  EXPECT_EQ(manager.GetStringVar("loc_a_LAST_PARAM3"), "c");
}

TEST_F(ModeTest, SwitchingToTheCurrentModeRestartsIt) {
  GoTo("loc_a");
  auto modes = InstallRecordingModes();
  game->ChangeInterface("INT_I_SPY", "p1", "", "", "", false);
  // Drops the calls of the first activation, so the list below holds just what the second request
  // causes.
  modes[kInterfaceSpy]->calls.clear();
  game->ChangeInterface("INT_I_SPY", "p2", "", "", "", false);
  EXPECT_EQ(modes[kInterfaceSpy]->calls, (std::vector<std::string>{"Deactivate", "Activate p2"}));
}

// The win is looked up under a variable name made of the location, "_ISPY_WIN_" and the phase.
TEST_F(ModeTest, AWonPhaseSendsTheLocationBackToItsLastMode) {
  GoTo("loc_a");
  game->ChangeInterface("INT_QUEST", "explore", "", "", "", false);
  manager.SetIntVar("loc_a_ISPY_WIN_p1", 1);
  // Phase p1 is marked as won, so this request is answered from the variables that the INT_QUEST
  // call left: type INT_QUEST, phase "explore". The last argument switches this redirection off
  // when true.
  game->ChangeInterface("INT_I_SPY", "p1", "x", "5", "5", false);
  EXPECT_EQ(game->GetCurrentModeIndex(), kInterfaceQuest);
  EXPECT_EQ(game->mPhase, "explore");
  // The won phase is never recorded as the last one.
  EXPECT_EQ(manager.GetStringVar("loc_a_LAST_TYPE"), "INT_QUEST");
  // Forced, the won phase is entered (the progress file does this).
  game->ChangeInterface("INT_I_SPY", "p1", "", "", "", true);
  EXPECT_EQ(game->GetCurrentModeIndex(), kInterfaceSpy);
  EXPECT_EQ(game->mPhaseWon, 1);
}

// With no recorded type to go back to, the result is the same as for the empty name: the inventory
// with an empty phase.
TEST_F(ModeTest, AWonPhaseWithoutLastVariablesLandsInTheInventory) {
  GoTo("loc_b");
  manager.SetIntVar("loc_b_ISPY_WIN_p9", 1);
  game->ChangeInterface("INT_I_SPY_MASK", "p9", "", "", "", false);
  EXPECT_EQ(game->GetCurrentModeIndex(), kInterfaceQuest);
  EXPECT_EQ(game->mPhase, "");
}

TEST_F(ModeTest, EachLocationShowsAtMostOneModeBalloon) {
  frontEnd.tips = false;
  GoTo("loc_a");
  SceneObject* classic = InterfaceObject("ispy_hint_classic");
  SceneObject* pare = InterfaceObject("ispy_hint_pare");
  game->ChangeInterface("INT_I_SPY", "p1", "", "", "", false);
  EXPECT_TRUE(classic->IsEffectivelyVisible());
  EXPECT_FALSE(game->IsModeBalloonPending());
  game->ChangeInterface("INT_I_SPY_PARE", "p1", "", "", "", false);
  // The classic balloon used up the one showing of loc_a, so the second mode's balloon stays down
  // even though this mode is new here.
  EXPECT_FALSE(pare->IsEffectivelyVisible());
  // A location whose balloon is missing stays pending.
  GoTo("loc_b");
  game->ChangeInterface("INT_I_SPY_MASK", "p1", "", "", "", false);
  EXPECT_TRUE(game->IsModeBalloonPending());
}

TEST_F(ModeTest, NoModeBalloonWithTipsOrOnHard) {
  for (const bool tips : {true, false}) {
    frontEnd.tips = tips;
    // Each round gives a single reason to hold the balloon back: first tips on with difficulty 0,
    // then tips off with difficulty 1. A balloon held back is not used up, so it stays pending.
    frontEnd.difficulty = tips ? 0 : 1;
    GoTo("loc_a");
    game->ChangeInterface("INT_I_SPY", "p1", "", "", "", false);
    EXPECT_FALSE(InterfaceObject("ispy_hint_classic")->IsEffectivelyVisible());
    EXPECT_TRUE(game->IsModeBalloonPending());
  }
}

// The modes leave the objects' properties alone here, so the registry shows
// the screen's own grouping.
TEST_F(ModeTest, HintRegistryPerMode) {
  GoTo("loc_a");
  InstallRecordingModes();
  // Candidates in tree order: cup, spoon, knife (hidden counts), vase, lamp;
  // plate is complete, fork is not chosen.
  game->ChangeInterface("INT_I_SPY", "p1", "", "", "", false);
  // The five candidates make four groups because spoon and knife share one. Fork sits in that
  // group too, although it is no candidate by itself.
  EXPECT_EQ(GroupIds(game->mHintRegistry),
            (std::vector<std::vector<std::string>>{{"cup"}, {"spoon", "fork", "knife"}, {"vase"}, {"lamp"}}));
  game->ChangeInterface("INT_I_SPY_DOUBLE", "p1", "", "", "", false);
  // The same five candidates appear two by two in tree order, which leaves lamp alone, and fork is
  // absent.
  EXPECT_EQ(GroupIds(game->mHintRegistry),
            (std::vector<std::vector<std::string>>{{"cup", "spoon"}, {"knife", "vase"}, {"lamp"}}));
  for (const char* single : {"INT_I_SPY_PARE", "INT_I_SPY_MASK", "INT_I_SPY_IDENT", "INT_KEY_ITEM"}) {
    game->ChangeInterface(single, "p1", "", "", "", false);
    // One group for each candidate; a shared group for spoon and knife would give 4, as in the
    // first check.
    EXPECT_EQ(game->mHintRegistry.Size(), 5u) << single;
  }
  for (const char* none : {"INT_QUEST", "INT_ANIM", "INT_EMPTY"}) {
    game->ChangeInterface(none, "p1", "", "", "", false);
    EXPECT_TRUE(game->mHintRegistry.Empty()) << none;
  }
}

TEST_F(ModeTest, RegistryLookupsAndRemovals) {
  GoTo("loc_a");
  InstallRecordingModes();
  game->ChangeInterface("INT_I_SPY", "p1", "", "", "", false);
  SceneObject* fork = LocationObject("fork");
  EXPECT_EQ(game->FindHintGroupByObject(fork), 1);
  EXPECT_EQ(game->GetHintGroupFirstObject(1), LocationObject("spoon"));
  EXPECT_EQ(game->GetHintGroupFirstObject(9), nullptr);
  // Naming one member removes its whole group: knife takes spoon and fork along, so the lookup of
  // fork then gives -1.
  game->RemoveHintGroupByObjectId("knife");
  EXPECT_EQ(game->FindHintGroupByObject(fork), -1);
  game->RemoveHintGroupByObject(LocationObject("cup"));
  EXPECT_EQ(GroupIds(game->mHintRegistry), (std::vector<std::vector<std::string>>{{"vase"}, {"lamp"}}));
}

TEST_F(ModeTest, SlideModeHidesTheLocationBalloons) {
  GoTo("loc_a");
  game->mMonologBalloon->SetVisible(true);
  game->ChangeInterface("INT_ANIM", "", "", "", "", false);
  // The balloon goes away through an effect and may still be visible right after the switch, so
  // the test looks for the effect instead.
  EXPECT_NE(game->mMonologBalloon->mCurrentEffect, nullptr);
}

}  // namespace
}  // namespace Orvo::gamescreen_test
