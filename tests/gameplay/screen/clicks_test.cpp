// Click resolution: the registry's priority order, one condition per press,
// the wrong-item remark, and where presses go (interface layer, panel,
// location, slides) with the carried item handed back or kept.

#include "tests/gameplay/screen/GameScreenTestSupport.h"

#include "gameplay/screen/ClickRegistry.h"
#include "scene/script/conditions/ConditionClick.h"

namespace Orvo::gamescreen_test {
namespace {

using ClickTest = GameScreenTest;

ConditionClick* AsClick(SceneObject* object) { return dynamic_cast<ConditionClick*>(object); }

TEST(ClickRegistryOrder, LowerFirstAndEqualPrioritiesInRegistrationOrder) {
  ConditionClick* c[6] = {};
  std::vector<std::unique_ptr<ConditionClick>> owned;
  for (auto& slot : c) {
    owned.push_back(std::make_unique<ConditionClick>(nullptr));
    slot = owned.back().get();
  }
  ClickRegistry registry;
  const int32_t priorities[] = {5, 1, 4, 1, 0, 3};
  for (int i = 0; i < 6; ++i) registry.Add(priorities[i], c[i]);
  const std::vector<ClickRegistry::Entry> expected = {{0, c[4]}, {1, c[1]}, {1, c[3]}, {3, c[5]}, {4, c[2]}, {5, c[0]}};
  EXPECT_EQ(registry.Entries(), expected);
  EXPECT_TRUE(registry.HasPriority(4));
  EXPECT_FALSE(registry.HasPriority(2));
}

TEST_F(ClickTest, PrioritiesFollowTheCarriedItem) {
  Enter("loc_a");
  const struct {
    const char* condition;
    const char* carried;
    int32_t priority;
  } cases[] = {
      {"door_plain", "", 1}, {"door_key", "", 3},   {"exit_b", "", 5},
      {"door_key", "key", 0}, {"door_key", "stick", 4}, {"door_plain", "stick", 1}, {"exit_b", "stick", 5},
  };
  for (const auto& c : cases) {
    game->DropCarriedItem();
    if (*c.carried != '\0') game->PutItemOnMouse(InventoryItem(c.carried, nullptr, "", 0, 0, false, false, false, false));
    game->mClickRegistry.Clear();
    game->RegisterClickCondition(*AsClick(LocationObject(c.condition)));
    ASSERT_EQ(game->mClickRegistry.Entries().size(), 1u);
    EXPECT_EQ(game->mClickRegistry.Entries()[0].first, c.priority) << c.condition << " with " << c.carried;
  }
}

TEST_F(ClickTest, OnlyTheBestConditionRunsOnAPress) {
  Enter("loc_a");
  // Two ordinary conditions: the first registered runs.
  game->MouseDown(150, 300, 1);
  EXPECT_EQ(Var("door_plain_ran"), 1);
  EXPECT_EQ(Var("door_second_ran"), 0);
  EXPECT_EQ(Var("door_key_ran"), 0);
  EXPECT_TRUE(game->mClickRegistry.Empty());
  // The condition naming exactly the carried item runs before the others,
  // and a use of an item without a cell takes it off the mouse.
  game->PutItemOnMouse(InventoryItem("key", nullptr, "ITEM_KEY", 0, 0, false, false, false, false));
  game->MouseDown(150, 300, 1);
  EXPECT_EQ(Var("door_key_ran"), 1);
  EXPECT_EQ(Var("door_plain_ran"), 1);
  EXPECT_FALSE(game->mCarried.carrying);
}

TEST_F(ClickTest, AnExitLosesAgainstAnOrdinaryConditionButRunsAlone) {
  Enter("loc_a");
  // Both conditions in one registry: the exit (5) loses.
  game->mClickRegistry.Clear();
  game->RegisterClickCondition(*AsClick(LocationObject("exit_b")));
  game->RegisterClickCondition(*AsClick(LocationObject("door_second")));
  game->RunClickRegistry();
  EXPECT_EQ(Var("door_second_ran"), 1);
  EXPECT_EQ(Var("exit_ran"), 0);
  // Pressed alone it runs and starts the change.
  game->MouseDown(350, 300, 1);
  EXPECT_EQ(Var("exit_ran"), 1);
  EXPECT_EQ(game->mFadeState, 1);
  EXPECT_EQ(game->mLocationName, "loc_b");
}

TEST_F(ClickTest, TheWrongItemRemarkNeverRepeats) {
  Enter("loc_a");
  for (int i = 0; i < 3; ++i) frontEnd.texts["WrongItem" + std::to_string(i)] = L"wrong " + std::to_wstring(i);
  int previous = game->mWrongItemRemark;
  int seen[3] = {};
  for (int i = 0; i < 60; ++i) {
    game->PutItemOnMouse(InventoryItem("hammer", nullptr, "", 0, 0, false, false, false, false));
    game->MouseDown(550, 300, 1);  // the chest wants the stick
    ASSERT_NE(game->mWrongItemRemark, previous);
    ASSERT_GE(game->mWrongItemRemark, 0);
    ASSERT_LE(game->mWrongItemRemark, 2);
    ++seen[game->mWrongItemRemark];
    previous = game->mWrongItemRemark;
    game->mMonologBalloon->SetVisible(false);
  }
  EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
  EXPECT_EQ(Var("chest_ran"), 0);
  // A press where the right item is also asked for shows no remark.
  game->PutItemOnMouse(InventoryItem("key", nullptr, "", 0, 0, false, false, false, false));
  const int before = game->mWrongItemRemark;
  game->MouseDown(150, 300, 1);
  EXPECT_EQ(game->mWrongItemRemark, before);
}

TEST_F(ClickTest, ARightPressHandsTheItemBackAndALeftPressOnlyWhenUnused) {
  Enter("loc_a");
  SceneObject* cup = LocationObject("cup");
  game->PutItemOnMouse(InventoryItem("cupitem", cup, "", 0, 0, false, false, false, false));
  EXPECT_FALSE(cup->IsEffectivelyVisible());
  game->MouseDown(900, 300, -1);
  EXPECT_FALSE(game->mCarried.carrying);
  EXPECT_TRUE(cup->IsEffectivelyVisible());
  // A left press where nothing takes the item hands it back.
  game->PutItemOnMouse(InventoryItem("cupitem", cup, "", 0, 0, false, false, false, false));
  game->MouseDown(900, 300, 1);
  EXPECT_FALSE(game->mCarried.carrying);
  // Not while a location balloon is up.
  game->PutItemOnMouse(InventoryItem("cupitem", cup, "", 0, 0, false, false, false, false));
  game->mMonologBalloon->SetVisible(true);
  game->MouseDown(900, 300, 1);
  EXPECT_TRUE(game->mCarried.carrying);
}

TEST_F(ClickTest, PressesOnThePanelGoToTheModeNotTheLocation) {
  Enter("loc_a");
  auto modes = InstallRecordingModes();
  game->ChangeInterface("INT_QUEST", "", "", "", "", false);
  game->MouseDown(150, 720, 1);  // the door lies under the panel's mask here
  EXPECT_EQ(Var("door_plain_ran"), 0);
  EXPECT_EQ(modes[kInterfaceQuest]->calls.back(), "ClickAt 150,720");
  game->MouseDown(950, 30, 1);  // the fake panel
  EXPECT_EQ(modes[kInterfaceQuest]->calls.back(), "ClickAt 950,30");
}

TEST_F(ClickTest, AnOpenInterfaceLayerKeepsPressesFromTheLocation) {
  Enter("loc_a");
  game->PushLayer(InterfaceObject("btnBook"));
  game->MouseDown(150, 300, 1);
  game->MouseUp(150, 300, 1);
  EXPECT_EQ(Var("door_plain_ran"), 0);
  game->PopLayer(InterfaceObject("btnBook"));
  game->MouseDown(150, 300, 1);
  EXPECT_EQ(Var("door_plain_ran"), 1);
}

TEST_F(ClickTest, PressesDuringATransitionAreDropped) {
  Enter("loc_a");
  game->ChangeLocation("loc_b", "loc_b", false, 0.0f, 0.0f);
  game->Update();
  game->MouseDown(150, 300, 1);
  EXPECT_EQ(Var("door_plain_ran"), 0);
}

TEST_F(ClickTest, SlideModeCountsEveryPressAndTheSkipAllButton) {
  Enter("loc_a");
  game->ChangeInterface("INT_ANIM", "", "", "", "", false);
  game->MouseDown(150, 300, 1);
  game->MouseDown(750, 300, 1);
  EXPECT_EQ(Var("loc_a_skip_var"), 2);
  EXPECT_EQ(Var("loc_a_skip_all_var"), 1);
  EXPECT_EQ(Var("door_plain_ran"), 0);
  game->ChangeInterface("INT_EMPTY", "", "", "", "", false);
  game->MouseDown(150, 300, 1);
  EXPECT_EQ(Var("loc_a_skip_var"), 3);
}

// The modes without a hint lower the hint button; a press on it while it
// still shows was meant for it and is no skip (a cut scene would end).
// Once it has gone, and where the game never offered it, its
// place is scene like any other: a press there skips as one beside it does.
TEST_F(ClickTest, APressOnTheSinkingHintButtonIsNoSkipButWhereItStoodIs) {
  Enter("loc_a");
  SceneObject* block = InterfaceObject("hint");
  SceneObject* orb = InterfaceObject("btnHint");
  ASSERT_NE(orb, nullptr);
  game->SetHintButtonShown(true);
  for (int i = 0; i < 60; ++i) game->Update();
  ASSERT_TRUE(block->IsEffectivelyVisible());
  const ScenePoint place = QuadCentre(orb->GetWorldQuad());
  const auto x = static_cast<int32_t>(place.mX), y = static_cast<int32_t>(place.mY);
  for (const char* mode : {"INT_EMPTY", "INT_ANIM"}) {
    SCOPED_TRACE(mode);
    game->ChangeInterface("INT_QUEST", "", "", "", "", false);
    for (int i = 0; i < 60; ++i) game->Update();
    game->ChangeInterface(mode, "", "", "", "", false);
    const int32_t before = Var("loc_a_skip_var");
    ASSERT_TRUE(block->IsEffectivelyVisible());
    game->MouseDown(x, y, 1);  // still sinking
    EXPECT_EQ(Var("loc_a_skip_var"), before);
    for (int i = 0; i < 60; ++i) game->Update();
    EXPECT_FALSE(block->IsEffectivelyVisible());
    game->MouseDown(x, y, 1);  // gone
    EXPECT_EQ(Var("loc_a_skip_var"), before + 1);
    game->MouseDown(x - 40, y, 1);  // beside it
    EXPECT_EQ(Var("loc_a_skip_var"), before + 2);
  }
  game->SetHintButtonShown(false);
  const int32_t before = Var("loc_a_skip_var");
  game->MouseDown(x, y, 1);
  EXPECT_EQ(Var("loc_a_skip_var"), before + 1);
}

}  // namespace
}  // namespace Orvo::gamescreen_test
