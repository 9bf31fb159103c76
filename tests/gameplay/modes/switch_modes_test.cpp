// Switching between the nine modes by type name, as the game screen does
// (the old mode deactivated, the new one activated): every search comes back
// as it was, because each mode keeps it in the location's properties and
// variables, and every panel is hidden again when its mode leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/modes/InterfaceTable.h"
#include "gameplay/modes/MaskInterface.h"
#include "gameplay/modes/SpyInterface.h"
#include "tests/gameplay/modes/ModeTestSupport.h"

namespace Orvo {
namespace {

using modes_test::ModeTestHost;

class SwitchModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.LoadLocation("modes_spy");
    for (int32_t index : kInterfaceConstructionOrder)
      host.Make(index, MakeInterfaceByName(InterfaceTypeName(index), &host));
    for (cInterface* mode : host.modes) mode->Deactivate();
  }

  // Deactivates the current mode and activates the named one.
  cInterface* SwitchTo(const std::string& typeName, const std::string& phase, const std::string& param2 = "") {
    if (current != nullptr) current->Deactivate();
    current = host.modes[InterfaceIndexOf(typeName)];
    current->Activate("one_count", param2, "", phase);
    return current;
  }

  std::vector<std::string> SpyList() {
    auto* spy = dynamic_cast<cSpyInterface*>(host.modes[kInterfaceSpy]);
    std::vector<std::string> ids;
    for (const auto& slot : spy->mSlots)
      if (slot.entry != nullptr) ids.push_back(slot.entry->mId);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::vector<std::string> MaskOrder() {
    std::vector<std::string> ids;
    for (const auto& record : dynamic_cast<cMaskInterface*>(host.modes[kInterfaceMask])->mRecords)
      ids.push_back(record.object->mId);
    return ids;
  }

  ModeTestHost host;
  cInterface* current = nullptr;
};

TEST_F(SwitchModesTest, EverySearchComesBackAfterTheOtherModesRan) {
  for (int32_t index = 0; index < kInterfaceCount; ++index) {
    ASSERT_NE(host.modes[index], nullptr);
    EXPECT_EQ(host.modes[index]->GetTypeName(), InterfaceTypeName(index));
  }
  SwitchTo("INT_I_SPY", "p1");
  const std::vector<std::string> list = SpyList();
  ASSERT_EQ(list.size(), 12u);
  SwitchTo("INT_I_SPY_MASK", "p2", "2");
  const std::vector<std::string> order = MaskOrder();
  ASSERT_EQ(order.size(), 3u);
  for (const char* name : {"INT_I_SPY_IDENT", "INT_I_SPY_DOUBLE", "INT_KEY_ITEM", "INT_I_SPY_PARE", "INT_QUEST",
                           "INT_ANIM", "INT_EMPTY", "no such mode"})
    SwitchTo(name, "P1");
  EXPECT_EQ(current, host.modes[kInterfaceQuest]);

  SwitchTo("INT_I_SPY", "p1");
  EXPECT_EQ(SpyList(), list);
  EXPECT_FALSE(host.Interface("MaskArea")->IsEffectivelyVisible());
  SwitchTo("INT_I_SPY_MASK", "p2", "2");
  EXPECT_EQ(MaskOrder(), order);
  EXPECT_FALSE(host.Interface("SpyArea")->IsEffectivelyVisible());

  int32_t value = 0;
  for (const char* variable : {"modes_spy_ISPY_INITED_p1", "modes_spy_ISPY_INITED_p2"}) {
    EXPECT_TRUE(host.manager.GetIntVar(variable, &value)) << variable;
    EXPECT_EQ(value, 1);
  }
}

TEST_F(SwitchModesTest, ActivatingTheCurrentModeAgainRestartsItsSearch) {
  auto* spy = dynamic_cast<cSpyInterface*>(SwitchTo("INT_I_SPY", "p1"));
  InventoryItem item;
  item.object = spy->mSlots[0].entry;
  spy->AddItem(item);
  spy->ItemArrived(item.object->mId);
  SwitchTo("INT_I_SPY", "p1");
  EXPECT_EQ(spy->mTotal, 12);
  EXPECT_EQ(spy->mFound, 1);
  // Every panel starts hidden, and INT_EMPTY hides the menu block while current.
  SwitchTo("INT_EMPTY", "");
  EXPECT_FALSE(host.Interface("anim_res_menu")->IsEffectivelyVisible());
  EXPECT_FALSE(host.Interface("SpyArea")->IsEffectivelyVisible());
  EXPECT_FALSE(host.Interface("right_text")->IsEffectivelyVisible());
}

}  // namespace
}  // namespace Orvo
