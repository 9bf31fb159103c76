// The list mode: the once-per-location choice of listed objects, hidden
// objects listed first in the second font, the grid's bounds, finding every
// name, and the same list after the game is saved and loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gameplay/modes/InterfaceTable.h"
#include "gameplay/modes/SpyInterface.h"
#include "scene/util/ByteBuffer.h"
#include "sceneobjects/drawables/SceneText.h"
#include "tests/gameplay/modes/ModeTestSupport.h"

namespace Orvo {
namespace {

using modes_test::ModeTestHost;
using modes_test::Prop;

class SpyModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.LoadLocation("modes_spy");
    spy = host.Make<cSpyInterface>(kInterfaceSpy, MakeInterface(kInterfaceSpy, &host));
    ASSERT_NE(spy, nullptr);
  }

  std::vector<std::string> Listed() const {
    std::vector<std::string> ids;
    for (int32_t k = 0; k < spy->UsedSlots(); ++k)
      if (spy->mSlots[k].entry != nullptr) ids.push_back(spy->mSlots[k].entry->mId);
    return ids;
  }
  static std::set<std::string> AsSet(const std::vector<std::string>& ids) { return {ids.begin(), ids.end()}; }

  ModeTestHost host;
  cSpyInterface* spy = nullptr;
};

TEST_F(SpyModeTest, FirstListHasHiddenObjectsFirstThenRandomVisibleOnes) {
  spy->Activate("", "", "", "p1");
  EXPECT_EQ(spy->mColumns, 4);
  EXPECT_EQ(spy->mRows, 3);
  const std::vector<std::string> listed = Listed();
  ASSERT_EQ(listed.size(), 12u);
  EXPECT_EQ(listed[0], "hid1");
  EXPECT_EQ(listed[1], "hid2");
  EXPECT_EQ(spy->mTotal, 12);
  EXPECT_EQ(spy->mFound, 0);
  for (int32_t k = 0; k < 12; ++k) {
    SceneText* text = spy->mSlots[k].text;
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsEffectivelyVisible());
    EXPECT_EQ(text->mFontName, k < 2 ? "FONT_ISPY_TEXT_BLUE" : "FONT_ISPY_TEXT") << k;
    EXPECT_EQ(Prop(spy->mSlots[k].entry, "_bChoose"), "1");
    EXPECT_EQ(Prop(spy->mSlots[k].entry, "_bConstruct"), k < 2 ? "1" : "");
    EXPECT_EQ(text->mBaseTransform.mColor.mAlpha, 255);
  }
  for (int32_t k = 12; k < cSpyInterface::kSlotCount; ++k) EXPECT_FALSE(spy->mSlots[k].text->IsEffectivelyVisible());
  // Texts come from the text table by the objects' name keys.
  for (int32_t k = 0; k < 12; ++k) {
    if (spy->mSlots[k].entry->mId == "hid1") {
      EXPECT_EQ(spy->mSlots[k].text->mText, L"Key");
    }
  }
  // Ten of the twenty visible candidates are chosen, none of another phase.
  int32_t chosen = 0;
  for (int i = 1; i <= 20; ++i) chosen += Prop(host.Location("spy" + std::to_string(i)), "_bChoose") == "1";
  EXPECT_EQ(chosen, 10);
  EXPECT_EQ(Prop(host.Location("other1"), "_bChoose"), "");
  int32_t inited = 0;
  EXPECT_TRUE(host.manager.GetIntVar("modes_spy_ISPY_INITED_p1", &inited));
  EXPECT_EQ(inited, 1);
  EXPECT_TRUE(host.Interface("SpyArea")->IsEffectivelyVisible());

  // Activating again lists the same twelve, now in walk order.
  const std::set<std::string> first = AsSet(listed);
  spy->Deactivate();
  spy->Activate("", "", "", "p1");
  const std::vector<std::string> again = Listed();
  EXPECT_EQ(AsSet(again), first);
  EXPECT_EQ(again.back(), "hid2");
}

TEST_F(SpyModeTest, GridBoundsNeverListMoreThanItsSlots) {
  struct Row {
    const char* columns;
    const char* rows;
    int32_t used;
  };
  // Negative, non-numeric and huge counts; a grid bigger than the 25 texts.
  const Row rows[] = {{"", "", 12}, {"5", "5", 25}, {"6", "5", 25}, {"100000", "100000", 25}, {"-1", "3", 0},
                      {"3", "-2", 0}, {"-1", "-1", 0}, {"x", "3", 0},   {"0", "0", 0},          {"2", "2", 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.columns) + " x " + row.rows);
    host.manager.Clear();
    for (int i = 1; i <= 20; ++i) RemoveProperty(*host.Location("spy" + std::to_string(i)), "_bChoose");
    spy->Activate("", row.columns, row.rows, "p1");
    EXPECT_EQ(spy->UsedSlots(), row.used);
    EXPECT_LE(spy->mTotal, row.used);
    EXPECT_EQ(static_cast<int32_t>(Listed().size()), std::min(row.used, 22));
    for (int32_t k = row.used; k < cSpyInterface::kSlotCount; ++k)
      EXPECT_FALSE(spy->mSlots[k].text->IsEffectivelyVisible()) << k;
    spy->Deactivate();
  }
}

TEST_F(SpyModeTest, AGridWiderThanTheCandidatesListsThemAll) {
  spy->Activate("", "5", "5", "p1");
  EXPECT_EQ(Listed().size(), 22u);
  EXPECT_EQ(spy->mTotal, 22);
  for (int32_t k = 22; k < 25; ++k) {
    EXPECT_EQ(spy->mSlots[k].entry, nullptr);
    EXPECT_FALSE(spy->mSlots[k].text->IsEffectivelyVisible());
  }
  // Rebuilt with a smaller grid, the list keeps within it.
  spy->Activate("", "3", "3", "p1");
  EXPECT_EQ(Listed().size(), 9u);
  EXPECT_EQ(spy->mTotal, 9);
}

TEST_F(SpyModeTest, RebuiltListHoldsTheCurrentPhaseOnly) {
  spy->Activate("", "", "", "p1");
  spy->Activate("", "", "", "p2");
  EXPECT_EQ(AsSet(Listed()), (std::set<std::string>{"other1", "other2", "other3"}));
  // Chosen before: rebuilt from the chosen objects, still of p2 only.
  spy->Activate("", "", "", "p2");
  EXPECT_EQ(AsSet(Listed()), (std::set<std::string>{"other1", "other2", "other3"}));
  EXPECT_EQ(spy->mTotal, 3);
}

TEST_F(SpyModeTest, PhasesCompareExactlyAndTheEmptyPhaseTakesEveryTag) {
  spy->Activate("", "", "", "P1");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"P1"}));
  host.manager.Clear();
  spy->Activate("", "5", "5", "");
  // 22 of p1, 3 of p2 and 1 of P1: 26 candidates for 25 slots.
  EXPECT_EQ(Listed().size(), 25u);
}

TEST_F(SpyModeTest, EveryNameFoundCompletesTheSearch) {
  spy->Activate("", "", "", "p1");
  host.BuildHints();
  const std::vector<std::string> listed = Listed();
  for (size_t i = 0; i < listed.size(); ++i) {
    SceneObject* object = host.Location(listed[i]);
    InventoryItem item;
    item.object = object;
    item.name = listed[i];
    ASSERT_TRUE(spy->AddItem(item));
    EXPECT_EQ(Prop(object, "_bComplete"), "1");
    EXPECT_FALSE(object->IsEffectivelyVisible());
    // Counted only when it lands.
    EXPECT_EQ(spy->mFound, static_cast<int32_t>(i));
    EXPECT_FALSE(spy->IsCompleted());
    spy->ItemArrived(listed[i]);
    EXPECT_EQ(spy->mFound, static_cast<int32_t>(i + 1));
    EXPECT_EQ(spy->mSlots[i].text->mBaseTransform.mColor.mAlpha, 50);
  }
  EXPECT_TRUE(spy->IsCompleted());
  ASSERT_EQ(host.Flights().size(), listed.size());
  EXPECT_EQ(host.Flights()[0], "fly_to_ispy " + listed[0]);
  EXPECT_EQ(host.sounds.size(), listed.size());
  EXPECT_EQ(host.sounds[0], "SOUND_ISPY_ITEM");
  EXPECT_TRUE(host.hintGroups.empty());
  // An arrival for a name not listed changes nothing.
  spy->ItemArrived("other1");
  EXPECT_EQ(spy->mFound, 12);
}

TEST_F(SpyModeTest, SavedGameBringsBackTheSameListWithFoundNamesFaded) {
  spy->Activate("", "", "", "p1");
  const std::set<std::string> first = AsSet(Listed());
  for (int32_t k = 2; k < 4; ++k) {
    InventoryItem item;
    item.object = spy->mSlots[k].entry;
    spy->AddItem(item);
    spy->ItemArrived(spy->mSlots[k].entry->mId);
  }
  // Save the location's objects and the variables as the progress file
  // does, start afresh and load them back.
  host.manager.SaveObjectStates(*host.GetLocationRoot());
  ByteBuffer saved;
  saved.InitForWriting(256, true);
  host.manager.WriteObjectStates(saved);
  host.manager.WriteVariables(saved);
  const std::vector<uint8_t> bytes(saved.GetData(), saved.GetData() + saved.GetPosition());
  host.UnloadLocation();
  host.manager.Clear();
  ByteBuffer loaded;
  loaded.InitForReading(bytes.data(), static_cast<int32_t>(bytes.size()), false);
  ASSERT_TRUE(host.manager.ReadObjectStates(loaded));
  ASSERT_TRUE(host.manager.ReadVariables(loaded));
  host.LoadLocation("modes_spy");
  host.manager.RestoreScene(*host.GetLocationRoot());

  spy->Activate("", "", "", "p1");
  EXPECT_EQ(AsSet(Listed()), first);
  EXPECT_EQ(spy->mTotal, 12);
  EXPECT_EQ(spy->mFound, 2);
  int32_t faded = 0;
  for (int32_t k = 0; k < 12; ++k) faded += spy->mSlots[k].text->mBaseTransform.mColor.mAlpha == 50;
  EXPECT_EQ(faded, 2);
}

TEST_F(SpyModeTest, ALocationUnloadedBetweenFindsLeavesNoStaleObjects) {
  spy->Activate("", "", "", "p1");
  host.UnloadLocation();
  for (const auto& slot : spy->mSlots) EXPECT_EQ(slot.entry, nullptr);
  // A late arrival and a hint find nothing to read.
  spy->ItemArrived("spy1");
  spy->ShowHint();
  EXPECT_EQ(spy->mFound, 0);
  EXPECT_TRUE(host.hinted.empty());
}

}  // namespace
}  // namespace Orvo
