// The mask mode: slots filled in a random order fixed per location and
// phase, freed slots taking the next object, and saved orders that cannot
// be trusted chosen again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gameplay/modes/InterfaceTable.h"
#include "gameplay/modes/MaskInterface.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/gameplay/modes/ModeTestSupport.h"

namespace Orvo {
namespace {

using modes_test::ModeTestHost;
using modes_test::Prop;

// Plays the mask mode, which shows a row of icons and accepts only objects that are in the row.
// The order is random, so the expected slots are worked out from the order read back from mRecords
// after Activate. AddItem launches the flight, and ItemArrived frees the slot for the next waiting
// object. Each object's place is kept in its _iIndex property, and the tests also start from
// damaged places there.
class MaskModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.LoadLocation("modes_mask");
    mask = host.Make<cMaskInterface>(kInterfaceMask, MakeInterface(kInterfaceMask, &host));
    ASSERT_NE(mask, nullptr);
  }

  // Keeps an entry for each slot of the row, with a dash for an empty one, so the position in the
  // result is the slot number.
  std::vector<std::string> Shown() const {
    std::vector<std::string> ids;
    for (int32_t i = 0; i < mask->mSlotCount; ++i)
      ids.push_back(mask->mSlots[i].object != nullptr ? mask->mSlots[i].object->mId : "-");
    return ids;
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> ids;
    for (const auto& record : mask->mRecords) ids.push_back(record.object->mId);
    return ids;
  }
  // Takes an object through launch and landing at once; it must be in the row at that moment. A
  // failed ASSERT ends only this helper, not the test that calls it.
  void Find(const std::string& id) {
    InventoryItem item;
    item.object = host.Location(id);
    ASSERT_TRUE(mask->AddItem(item)) << id;
    mask->ItemArrived(id);
  }

  ModeTestHost host;
  cMaskInterface* mask = nullptr;
};

TEST_F(MaskModeTest, FiveSlotsShowTheOrderAndRefillAsObjectsAreFound) {
  mask->Activate("", "", "", "m");
  EXPECT_EQ(mask->mSlotCount, 5);
  EXPECT_EQ(mask->mTotal, 8);
  const std::vector<std::string> order = Order();
  ASSERT_EQ(order.size(), 8u);
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 8u);
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(Prop(host.Location(order[i]), "_iIndex"), std::to_string(i));
    EXPECT_EQ(Prop(host.Location(order[i]), "_bChoose"), "1");
  }
  EXPECT_EQ(Shown(), std::vector<std::string>(order.begin(), order.begin() + 5));
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(mask->mSlots[i].sprite->IsEffectivelyVisible());
    EXPECT_EQ(mask->mSlots[i].sprite->mTextureName, Prop(host.Location(order[i]), "_imgIcon"));
  }
  // Slots are spread over the area's width: 500 / 5 = 100 apart.
  EXPECT_FLOAT_EQ(mask->mSlots[0].sprite->mCombinedTransform.mPosition.mX, -200.0f);
  // The row is centred on 0: -200 + 4 * 100 = 200.
  EXPECT_FLOAT_EQ(mask->mSlots[4].sprite->mCombinedTransform.mPosition.mX, 200.0f);
  EXPECT_EQ(host.texts.GetText("right_text"), L"left %d");

  // Only a shown object can be found.
  InventoryItem notShown;
  // Slots 0 to 4 hold the first five of the order, so index 6 is still waiting.
  notShown.object = host.Location(order[6]);
  EXPECT_FALSE(mask->AddItem(notShown));
  EXPECT_EQ(Prop(host.Location(order[6]), "_bComplete"), "");

  // The third slot's object flies; its slot keeps it until the arrival.
  InventoryItem item;
  item.object = host.Location(order[2]);
  ASSERT_TRUE(mask->AddItem(item));
  EXPECT_EQ(Shown()[2], order[2]);
  EXPECT_EQ(host.Flights().back(), "fly_to_mask " + order[2]);
  mask->ItemArrived(order[2]);
  // The freed slot itself takes the next waiting object. If the row moved up instead, order[3]
  // would stand here.
  EXPECT_EQ(Shown()[2], order[5]);
  EXPECT_EQ(mask->mFound, 1);

  // The sequence matters, as each object must be in the row when its turn comes: finding 0 brings
  // in 6, finding 1 brings in 7, and 3 and 4 leave empty slots.
  for (const std::string& id : {order[0], order[1], order[3], order[4], order[5], order[6], order[7]}) Find(id);
  EXPECT_EQ(mask->mFound, 8);
  EXPECT_TRUE(mask->IsCompleted());
  EXPECT_EQ(Shown(), std::vector<std::string>(5, "-"));
}

// The panel shows the icons of the row's objects and nothing else: no
// picture in a slot past the row, none in a slot whose object was found.
TEST_F(MaskModeTest, OnlyTheRowsObjectsShowInTheSlots) {
  const auto shownSprites = [&]() {
    std::vector<int32_t> shown;
    // Goes up to kMaxSlots and not just mSlotCount, as an icon left behind would be past the row.
    for (int32_t i = 0; i < cMaskInterface::kMaxSlots; ++i) {
      if (mask->mSlots[i].sprite != nullptr && mask->mSlots[i].sprite->IsEffectivelyVisible()) shown.push_back(i);
    }
    return shown;
  };
  mask->Activate("", "", "", "m");
  EXPECT_EQ(shownSprites(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  const std::vector<std::string> order = Order();
  for (const std::string& id : {order[0], order[1], order[2], order[3], order[4]}) Find(id);
  // Finding 0, 1 and 2 brought in 5, 6 and 7; nothing was waiting for slots 3 and 4.
  EXPECT_EQ(shownSprites(), (std::vector<int32_t>{0, 1, 2}));
  for (const std::string& id : {order[5], order[6], order[7]}) Find(id);
  EXPECT_TRUE(shownSprites().empty());
  // A narrower row after a wider one leaves no icon behind either.
  mask->Deactivate();
  host.LoadLocation("modes_mask");
  mask->Activate("", "7", "", "m");
  // There is no Deactivate in between, so this call itself must clear slots 3 to 6.
  mask->Activate("", "3", "", "m");
  EXPECT_EQ(shownSprites(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(MaskModeTest, TheOrderStaysForTheLocationAndFoundObjectsStayFound) {
  mask->Activate("", "3", "", "m");
  const std::vector<std::string> order = Order();
  Find(order[0]);
  mask->Deactivate();
  EXPECT_FALSE(host.Interface("MaskArea")->IsEffectivelyVisible());
  mask->Activate("", "3", "", "m");
  EXPECT_EQ(Order(), order);
  EXPECT_EQ(mask->mFound, 1);
  EXPECT_EQ(mask->mRecords[0].state, cMaskInterface::kFound);
  // The found first object is passed over, so the three slots show places 1 to 3.
  EXPECT_EQ(Shown(), (std::vector<std::string>{order[1], order[2], order[3]}));
}

TEST_F(MaskModeTest, SavedIndicesThatCannotBeTrustedChooseTheOrderAgain) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> indices;
  };
  // The search has three objects, so an order is whole only if 0, 1 and 2 are each used once. In
  // the last row x reads as 0, which s1 already holds.
  const Row rows[] = {
      {"outside the search", {{"s1", "0"}, {"s2", "1"}, {"s3", "3"}}},
      {"negative", {{"s1", "0"}, {"s2", "-1"}, {"s3", "2"}}},
      {"repeated", {{"s1", "0"}, {"s2", "1"}, {"s3", "1"}}},
      {"missing", {{"s1", "0"}, {"s2", "1"}, {"s3", ""}}},
      {"not a number, read as 0", {{"s1", "0"}, {"s2", "x"}, {"s3", "2"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Marks the order as chosen before, so that the activation has saved indices to judge.
    host.manager.SetIntVar("modes_mask_ISPY_INITED_small", 1);
    for (const auto& [id, index] : row.indices) host.Location(id)->SetProperty("_iIndex", index);
    host.Location("s2")->SetProperty("_bComplete", "1");
    mask->Activate("", "", "", "small");
    // Every object holds one place of a whole order.
    std::set<std::string> places;
    for (const char* id : {"s1", "s2", "s3"}) places.insert(Prop(host.Location(id), "_iIndex"));
    EXPECT_EQ(places, (std::set<std::string>{"0", "1", "2"}));
    ASSERT_EQ(mask->mRecords.size(), 3u);
    // The object found earlier takes no slot, so the search can end.
    EXPECT_EQ(mask->mFound, 1);
    // s1 and s3 fill slots 0 and 1; with s2 found, nothing is left for the third.
    EXPECT_EQ(mask->mSlots[2].object, nullptr);
    for (int32_t i = 0; i < 2; ++i) {
      ASSERT_NE(mask->mSlots[i].object, nullptr);
      EXPECT_NE(mask->mSlots[i].object->mId, "s2");
    }
    mask->Deactivate();
    RemoveProperty(*host.Location("s2"), "_bComplete");
  }
}

TEST_F(MaskModeTest, SlotCountsOutsideTheRowAreBounded) {
  struct Row {
    const char* param;
    int32_t slots;
  };
  // Ten is the upper bound, negative or unreadable counts give no slots, and an empty parameter
  // means 5.
  const Row rows[] = {{"", 5}, {"10", 10}, {"11", 10}, {"1000", 10}, {"-3", 0}, {"x", 0}, {"0", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.param);
    mask->Activate("", row.param, "", "m");
    EXPECT_EQ(mask->mSlotCount, row.slots);
    int32_t shown = 0;
    for (const auto& slot : mask->mSlots) shown += slot.object != nullptr;
    // Phase m has eight objects, so a row of ten shows eight.
    EXPECT_EQ(shown, std::min(row.slots, 8));
    mask->Deactivate();
  }
}

TEST_F(MaskModeTest, HintPointsAtAShownObject) {
  mask->Activate("", "3", "", "m");
  host.BuildHints();
  mask->ShowHint();
  ASSERT_EQ(host.hinted.size(), 1u);
  const std::vector<std::string> shown = Shown();
  // The order is random, so the check is only that the hinted object is one of the three shown.
  EXPECT_NE(std::find(shown.begin(), shown.end(), host.hinted[0]), shown.end());
}

}  // namespace
}  // namespace Orvo
