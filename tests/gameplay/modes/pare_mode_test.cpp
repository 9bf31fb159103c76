// The pair mode: icon cells for the visible objects of the search, objects
// completed when their carried icon is deleted, and a search that ends when
// no icon is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/inventory/InventoryCell.h"
#include "gameplay/modes/InterfaceTable.h"
#include "gameplay/modes/PareInterface.h"
#include "sceneobjects/drawables/SceneText.h"
#include "tests/gameplay/modes/ModeTestSupport.h"

namespace Orvo {
namespace {

using modes_test::ModeTestHost;
using modes_test::Prop;

class PareModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.LoadLocation("modes_mixed");
    pare = host.Make<cPareInterface>(kInterfacePare, MakeInterface(kInterfacePare, &host));
    ASSERT_NE(pare, nullptr);
  }
  std::vector<std::string> CellNames() const {
    std::vector<std::string> names;
    for (const auto& cell : pare->GetCells().GetCells()) names.push_back(cell->name);
    return names;
  }
  std::wstring RightText() { return dynamic_cast<SceneText*>(host.Interface("right_text"))->mText; }

  ModeTestHost host;
  cPareInterface* pare = nullptr;
};

TEST_F(PareModeTest, HiddenCandidatesTakeANumberButNoCell) {
  // p1..p6, the second and fifth hidden.
  pare->Activate("", "", "", "pare");
  EXPECT_EQ(CellNames(), (std::vector<std::string>{"ispy1", "ispy3", "ispy4", "ispy6"}));
  ASSERT_EQ(pare->mPairs.size(), 4u);
  EXPECT_EQ(pare->mPairs[1].object, host.Location("p3"));
  for (const auto& cell : pare->GetCells().GetCells()) {
    EXPECT_TRUE(cell->IsComplete()) << cell->name;
    EXPECT_EQ(cell->collected, 1);
  }
  EXPECT_EQ(pare->FindCell("ispy4")->imageId, "icon4");
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(Prop(host.Location("p" + std::to_string(k)), "_bChoose"), "1");
  EXPECT_TRUE(host.Interface("InventoryArea")->IsEffectivelyVisible());
  EXPECT_TRUE(host.Interface("right_text")->IsEffectivelyVisible());
  EXPECT_EQ(RightText(), L"left 4");
}

TEST_F(PareModeTest, DeletingEveryCarriedIconCompletesTheSearch) {
  pare->Activate("", "", "", "pare");
  host.BuildHints();
  const std::vector<std::pair<std::string, std::string>> order = {
      {"ispy3", "p3"}, {"ispy1", "p1"}, {"ispy6", "p6"}, {"ispy4", "p4"}};
  int remaining = 4;
  for (const auto& [cell, object] : order) {
    EXPECT_FALSE(pare->IsCompleted());
    pare->RemoveItem(cell);
    --remaining;
    EXPECT_EQ(pare->FindCell(cell), nullptr);
    EXPECT_EQ(Prop(host.Location(object), "_bComplete"), "1");
    EXPECT_FALSE(host.Location(object)->IsEffectivelyVisible());
    EXPECT_EQ(RightText(), L"left " + std::to_wstring(remaining));
  }
  EXPECT_TRUE(pare->IsCompleted());
  EXPECT_EQ(host.sounds, std::vector<std::string>(4, "SOUND_ISPY_ITEM"));
  // Hints of p2 and p5 (chosen, hidden, unfound) remain.
  EXPECT_EQ(host.hintGroups.size(), 2u);

  // A new activation rebuilds the cells from the objects: the found ones
  // are hidden, so no icon is left.
  pare->Deactivate();
  EXPECT_FALSE(host.Interface("right_text")->IsEffectivelyVisible());
  EXPECT_FALSE(host.Interface("InventoryArea")->IsEffectivelyVisible());
  pare->Activate("", "", "", "pare");
  EXPECT_TRUE(CellNames().empty());
  EXPECT_TRUE(pare->IsCompleted());
}

TEST_F(PareModeTest, FoundItemsFlyToThePairModeAndCarriesGoBack) {
  pare->Activate("", "", "", "pare");
  EXPECT_EQ(InterfaceIndexOfFlyType("fly_to_pare"), kInterfacePare);
  pare->CancelCarry();
  EXPECT_EQ(host.drops, 1);
  // A name without a cell is ignored, and nothing is counted.
  pare->RemoveItem("ispy2");
  EXPECT_EQ(RightText(), L"left 4");
  EXPECT_EQ(Prop(host.Location("p2"), "_bComplete"), "");
}

TEST_F(PareModeTest, HintFollowsAnIcon) {
  pare->Activate("", "", "", "pare");
  host.BuildHints();
  pare->ShowHint();
  ASSERT_EQ(host.hinted.size(), 2u);
  EXPECT_EQ(host.hinted[1], "follow " + host.hinted[0] + " 2");
  host.hinted.clear();
  host.hintGroups.clear();
  pare->ShowHint();
  EXPECT_TRUE(host.hinted.empty());
}

}  // namespace
}  // namespace Orvo
