// The counting modes on one fixture location: identical objects counted per
// group, pairs found together, and key items that fly into the inventory and
// close the exits once the last one is on its way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/modes/DoubleInterface.h"
#include "gameplay/modes/IdentInterface.h"
#include "gameplay/modes/InterfaceTable.h"
#include "gameplay/modes/InventoryInterface.h"
#include "gameplay/modes/KeyItemInterface.h"
#include "sceneobjects/drawables/SceneText.h"
#include "sceneobjects/game/SceneGameObject.h"
#include "tests/gameplay/modes/ModeTestSupport.h"

namespace Orvo {
namespace {

using modes_test::ModeTestHost;
using modes_test::Prop;

// Plays the counting modes against one loaded location and checks counters, texts, object
// properties and flights after each step. A find comes in two halves: AddItem accepts or refuses
// the object and may launch a flight, and ItemArrived takes the landing, which moves the overall
// count. Where a test calls ItemArrived by hand, no frames need to run. GoogleTest builds a new
// fixture for each test, so found marks in the host do not carry over.
class CountModesTest : public ::testing::Test {
 protected:
  void SetUp() override { host.LoadLocation("modes_mixed"); }

  std::wstring CentreText() { return dynamic_cast<SceneText*>(host.Interface("center_text"))->mText; }
  std::wstring RightText() { return dynamic_cast<SceneText*>(host.Interface("right_text"))->mText; }
  // The item's name is the object's id, the same string the tests later pass to ItemArrived.
  InventoryItem ItemOf(const std::string& id) {
    InventoryItem item;
    item.object = host.Location(id);
    item.name = id;
    item.startX = 100.0f;
    item.startY = 200.0f;
    return item;
  }

  ModeTestHost host;
};

// ---- Ident ----

TEST_F(CountModesTest, IdentCentreTextFollowsItsTemplate) {
  auto* ident = host.Make<cIdentInterface>(kInterfaceIdent, MakeInterface(kInterfaceIdent, &host));
  struct Row {
    const char* key;
    std::wstring shown;
  };
  // id1..id5: groups 0, 0, 1, 1 (found), 0 (empty index).
  const Row rows[] = {{"one_count", L"Find 4"}, {"two_counts", L"3 and 1"}, {"no_count", L"Find them all"}};
  for (const Row& row : rows) {
    // The first argument is the text key, the last one the phase. With one number the text shows
    // what is left overall, 5 - 1 = 4; with two it shows what is left per group, 3 - 0 = 3 and 2 -
    // 1 = 1.
    ident->Activate(row.key, "", "", "ident");
    EXPECT_EQ(CentreText(), row.shown) << row.key;
    EXPECT_TRUE(host.Interface("center_text")->IsEffectivelyVisible());
  }
  // Three activations without a Deactivate between them still give 5 and 1, so each one counts
  // afresh; adding up would give 15 and 3.
  EXPECT_EQ(ident->mTotal, 5);
  EXPECT_EQ(ident->mFound, 1);
  EXPECT_EQ(ident->mGroups[0].total, 3);
  EXPECT_EQ(ident->mGroups[1].found, 1);
  for (const char* id : {"id1", "id2", "id3", "id4", "id5"}) EXPECT_EQ(Prop(host.Location(id), "_bChoose"), "1");
  // Three numbers: the text keeps what it showed.
  ident->Activate("three_counts", "", "", "ident");
  EXPECT_EQ(CentreText(), L"Find them all");
}

TEST_F(CountModesTest, IdentPlayedToTheEnd) {
  auto* ident = host.Make<cIdentInterface>(kInterfaceIdent, MakeInterface(kInterfaceIdent, &host));
  ident->Activate("two_counts", "", "", "ident");
  ASSERT_TRUE(ident->AddItem(ItemOf("id3")));
  // Its group counts at once, the overall count on arrival.
  EXPECT_EQ(CentreText(), L"3 and 1");
  // id4 was found before and id3 joins it, so the group stands at 2 while the text still shows the
  // old number.
  EXPECT_EQ(ident->mGroups[1].found, 2);
  EXPECT_EQ(host.Flights(), (std::vector<std::string>{"fly_to_ident id3"}));
  // The landing brings the texts up to date: group 1 has 2 - 2 = 0 left, and overall 5 - 2 = 3 are
  // left.
  ident->ItemArrived("id3");
  EXPECT_EQ(CentreText(), L"3 and 0");
  EXPECT_EQ(RightText(), L"left 3");
  // Only group 0 is still open. Completion is tested before each find, so a mode that ended as
  // soon as one group was done would fail here.
  for (const char* id : {"id1", "id2", "id5"}) {
    EXPECT_FALSE(ident->IsCompleted());
    ident->AddItem(ItemOf(id));
    ident->ItemArrived(id);
  }
  EXPECT_TRUE(ident->IsCompleted());
  EXPECT_EQ(CentreText(), L"0 and 0");
  ident->Deactivate();
  EXPECT_FALSE(host.Interface("center_text")->IsEffectivelyVisible());
  EXPECT_FALSE(host.Interface("right_text")->IsEffectivelyVisible());
}

TEST_F(CountModesTest, AFlightLandsOnThePanelAndIsCountedThen) {
  auto* ident = host.Make<cIdentInterface>(kInterfaceIdent, MakeInterface(kInterfaceIdent, &host));
  ident->Activate("one_count", "", "", "ident");
  ASSERT_TRUE(ident->AddItem(ItemOf("id1")));
  int updates = 0;
  // The updates must carry the flight to its landing and pass the arrival on to the mode. The
  // limit turns a flight that never lands into a failed check rather than an endless loop.
  while (host.arrivals == 0 && updates < 2000) {
    host.interfaceHost->Update();
    ++updates;
  }
  EXPECT_EQ(host.arrivals, 1) << "no landing after " << updates << " updates";
  EXPECT_EQ(ident->mFound, 2);
  EXPECT_EQ(CentreText(), L"Find 3");
}

TEST_F(CountModesTest, IdentGroupIndicesOutsideTheTableCountOnlyOverall) {
  auto* ident = host.Make<cIdentInterface>(kInterfaceIdent, MakeInterface(kInterfaceIdent, &host));
  // id6 "40", id7 "-1", id8 "31".
  ident->Activate("one_count", "", "", "wild");
  EXPECT_EQ(ident->mTotal, 3);
  EXPECT_EQ(ident->mGroups[31].total, 1);
  int32_t grouped = 0;
  for (const auto& group : ident->mGroups) grouped += group.total;
  // The sum over the whole table shows that 40 and -1 were dropped, not clamped or wrapped into
  // some other group.
  EXPECT_EQ(grouped, 1);
  for (const char* id : {"id6", "id7", "id8"}) {
    EXPECT_TRUE(ident->AddItem(ItemOf(id)));
    ident->ItemArrived(id);
  }
  // The end goes by the overall count, 3 of 3, so objects without a group do not block it.
  EXPECT_TRUE(ident->IsCompleted());
}

// ---- Double ----

TEST_F(CountModesTest, DoubleWithAnEvenCountPairsNeighboursAndCompletes) {
  auto* pairs = host.Make<cDoubleInterface>(kInterfaceDouble, MakeInterface(kInterfaceDouble, &host));
  // e1, e2 (found), e3 (found), e4, e5, e6: found objects inside an open pair
  // are passed over, so the pairs are (e1, e4) and (e5, e6).
  pairs->Activate("one_count", "", "", "even");
  ASSERT_EQ(pairs->mPairs.size(), 2u);
  EXPECT_EQ(pairs->mPairs[0].second->mId, "e4");
  EXPECT_EQ(pairs->mTotal, 2);
  EXPECT_EQ(CentreText(), L"Find 2");
  EXPECT_EQ(RightText(), L"left 2");

  // A then C of another pair: C is selected instead; its partner flies both.
  auto glows = [&](const char* id) { return dynamic_cast<SceneGameObject*>(host.Location(id))->mHighlight; };
  EXPECT_TRUE(pairs->AddItem(ItemOf("e1")));
  EXPECT_EQ(pairs->mSelected, host.Location("e1"));
  EXPECT_TRUE(glows("e1"));
  // An object cannot be its own partner, so picking the selected one again is refused.
  EXPECT_FALSE(pairs->AddItem(ItemOf("e1")));
  EXPECT_TRUE(pairs->AddItem(ItemOf("e5")));
  EXPECT_EQ(pairs->mSelected, host.Location("e5"));
  EXPECT_FALSE(glows("e1"));
  EXPECT_TRUE(glows("e5"));
  EXPECT_TRUE(host.Flights().empty());
  EXPECT_TRUE(pairs->AddItem(ItemOf("e6")));
  // The object selected first takes the fly type that leads to no mode, so a pair yields one
  // arrival and is counted once, not twice.
  EXPECT_EQ(host.Flights(), (std::vector<std::string>{"fly_to_double0 e5", "fly_to_double e6"}));
  EXPECT_EQ(Prop(host.Location("e5"), "_bComplete"), "1");
  EXPECT_FALSE(host.Location("e6")->IsEffectivelyVisible());
  EXPECT_EQ(host.sounds, (std::vector<std::string>{"SOUND_ISPY_ITEM"}));
  // Only the second flight reaches the mode.
  EXPECT_EQ(InterfaceIndexOfFlyType("fly_to_double0"), -1);
  pairs->ItemArrived("e6");
  EXPECT_EQ(pairs->mFound, 1);
  EXPECT_EQ(CentreText(), L"Find 1");

  // The halves may be picked in either order. The arrival then carries the id of the one picked
  // last, here e1.
  EXPECT_TRUE(pairs->AddItem(ItemOf("e4")));
  EXPECT_TRUE(pairs->AddItem(ItemOf("e1")));
  pairs->ItemArrived("e1");
  EXPECT_TRUE(pairs->IsCompleted());

  // Activated again, the found pairs count as found: nothing is open.
  pairs->Activate("one_count", "", "", "even");
  EXPECT_TRUE(pairs->mPairs.empty());
  EXPECT_EQ(pairs->mTotal - pairs->mFound, 0);
  EXPECT_TRUE(pairs->IsCompleted());
}

TEST_F(CountModesTest, DoubleWithAnOddCountNeverCompletes) {
  auto* pairs = host.Make<cDoubleInterface>(kInterfaceDouble, MakeInterface(kInterfaceDouble, &host));
  // d1..d5 and a plain object that is no clickable game object.
  pairs->Activate("no_count", "", "", "double");
  ASSERT_EQ(pairs->mPairs.size(), 3u);
  // The odd fifth object still gets an entry, with no partner in it, and that entry counts in
  // mTotal.
  EXPECT_EQ(pairs->mPairs[2].second, nullptr);
  EXPECT_EQ(pairs->mTotal, 3);
  EXPECT_EQ(Prop(host.Location("d_plain"), "_bChoose"), "");
  EXPECT_EQ(CentreText(), L"Find them all");
  // The fifth object has no partner: refused.
  EXPECT_FALSE(pairs->AddItem(ItemOf("d5")));
  // A pair whose partner is hidden is refused too.
  host.Location("d4")->SetVisible(false);
  EXPECT_FALSE(pairs->AddItem(ItemOf("d3")));
  host.Location("d4")->SetVisible(true);
  for (const char* id : {"d1", "d2", "d3", "d4"}) EXPECT_TRUE(pairs->AddItem(ItemOf(id)));
  pairs->ItemArrived("d2");
  pairs->ItemArrived("d4");
  EXPECT_EQ(pairs->mFound, 2);
  // Two pairs of three are found, and the third cannot be, as d5 is refused.
  EXPECT_FALSE(pairs->IsCompleted());
}

TEST_F(CountModesTest, DoubleHintShowsTheSelectedPair) {
  auto* pairs = host.Make<cDoubleInterface>(kInterfaceDouble, MakeInterface(kInterfaceDouble, &host));
  pairs->Activate("one_count", "", "", "double");
  host.BuildHints();
  pairs->AddItem(ItemOf("d3"));
  pairs->ShowHint();
  EXPECT_EQ(host.hinted, (std::vector<std::string>{"d3"}));
  // The location goes: the selection goes with it.
  host.UnloadLocation();
  // The selection and the pairs point at objects of the location, so they must be dropped before
  // anything reads them again.
  EXPECT_EQ(pairs->mSelected, nullptr);
  EXPECT_TRUE(pairs->mPairs.empty());
}

// ---- Key items ----

class KeyItemTest : public CountModesTest {
 protected:
  // The base call comes first because it loads the location. The inventory is made as well because
  // key items get their cells there. A failed ASSERT in SetUp keeps GoogleTest from running the
  // test body, so the bodies use both pointers unchecked.
  void SetUp() override {
    CountModesTest::SetUp();
    inventory = host.Make<cInventoryInterface>(kInterfaceQuest, MakeInterface(kInterfaceQuest, &host));
    keys = host.Make<cKeyItemInterface>(kInterfaceKeyItem, MakeInterface(kInterfaceKeyItem, &host));
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(keys, nullptr);
  }
  cInventoryInterface* inventory = nullptr;
  cKeyItemInterface* keys = nullptr;
};

TEST_F(KeyItemTest, CountsOnArrivalAndClosesTheExitsWhenTheLastFlies) {
  // k1, k2 (found before), k3.
  keys->Activate("one_count", "", "", "key");
  EXPECT_EQ(keys->mTotal, 3);
  EXPECT_EQ(CentreText(), L"Find 2");
  SceneObject* exit = host.Location("hall_click");
  // A second object to compare with, so that closing the exits is told apart from hiding
  // everything that can be clicked.
  SceneObject* notExit = host.Location("lamp_click");
  ASSERT_NE(exit, nullptr);

  ASSERT_TRUE(keys->AddItem(ItemOf("k1")));
  EXPECT_EQ(CentreText(), L"Find 2");
  // The inventory cell exists from the launch on, before the item has landed.
  EXPECT_NE(inventory->FindCell("k1"), nullptr);
  EXPECT_FALSE(host.Location("k1")->IsEffectivelyVisible());
  keys->ItemArrived("k1");
  EXPECT_EQ(CentreText(), L"Find 1");
  EXPECT_EQ(inventory->FindCell("k1")->collected, 1);
  EXPECT_TRUE(exit->IsEffectivelyVisible());

  // The last one launched: exits close before it lands.
  ASSERT_TRUE(keys->AddItem(ItemOf("k3")));
  EXPECT_FALSE(exit->IsEffectivelyVisible());
  EXPECT_TRUE(notExit->IsEffectivelyVisible());
  // Closing the exits goes by launched items, completion by landed ones; between the two the
  // search is still open.
  EXPECT_FALSE(keys->IsCompleted());
  keys->ItemArrived("k3");
  EXPECT_TRUE(keys->IsCompleted());
  EXPECT_EQ(CentreText(), L"Find 0");
  keys->Deactivate();
  EXPECT_FALSE(host.Interface("center_text")->IsEffectivelyVisible());
}

TEST_F(KeyItemTest, RefusedWithoutALocationOrDuringAChange) {
  keys->Activate("no_count", "", "", "key");
  host.transitionRunning = true;
  EXPECT_FALSE(keys->AddItem(ItemOf("k1")));
  // A refusal leaves no mark on the object, so the same k1 can be taken once the change is over.
  EXPECT_EQ(Prop(host.Location("k1"), "_bComplete"), "");
  host.transitionRunning = false;
  ASSERT_TRUE(keys->AddItem(ItemOf("k1")));
  keys->ItemArrived("k1");
  // A template without a number never changes.
  EXPECT_EQ(CentreText(), L"Find them all");
  host.UnloadLocation();
  EXPECT_FALSE(keys->AddItem(ItemOf("k3")));
  EXPECT_TRUE(keys->mList.empty());
}

// ---- Slides and the empty mode ----

TEST_F(CountModesTest, SlidesRunTheCoverBarsInAndOut) {
  auto slide = MakeInterface(kInterfaceAnim, &host);
  auto empty = MakeInterface(kInterfaceEmpty, &host);
  SceneObject* menu = host.Interface("anim_res_menu");
  SceneObject* upIn = host.Interface("anim_cover_up");
  SceneObject* upOut = host.Interface("anim_cover_up_reverse");
  // The second round activates the slide again with no Deactivate between. The 30 updates come in
  // between, so a total time of 0 in round two means that the bar starts from the beginning.
  for (int round = 0; round < 2; ++round) {
    slide->Activate("", "", "", "");
    EXPECT_FALSE(menu->IsEffectivelyVisible());
    EXPECT_TRUE(upIn->IsEffectivelyVisible());
    EXPECT_FALSE(upOut->IsEffectivelyVisible());
    EXPECT_TRUE(upIn->mPlayer.IsRunning());
    EXPECT_FLOAT_EQ(upIn->mPlayer.GetTotalTime(), 0.0f);
    for (int i = 0; i < 30; ++i) host.interfaceHost->Update();
  }
  // Leaving swaps the bars: the inward one hides and the reverse ones run, while the menu is back
  // at once.
  slide->Deactivate();
  EXPECT_TRUE(menu->IsEffectivelyVisible());
  EXPECT_FALSE(upIn->IsEffectivelyVisible());
  EXPECT_TRUE(upOut->IsEffectivelyVisible());
  EXPECT_TRUE(host.Interface("anim_cover_down_reverse")->mPlayer.IsRunning());
  // The empty mode only hides the menu block while it is current.
  empty->Activate("", "", "", "");
  EXPECT_FALSE(menu->IsEffectivelyVisible());
  EXPECT_FALSE(empty->AddItem(ItemOf("k1")));
  empty->Deactivate();
  EXPECT_TRUE(menu->IsEffectivelyVisible());
}

}  // namespace
}  // namespace Orvo
