// The table of play modes and the base behaviour every mode starts from.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/modes/Interface.h"
#include "gameplay/modes/InterfaceTable.h"

namespace Orvo {
namespace {

// Checks the table that links a mode's index, type name, short name and fly type, then the factory
// and the base class. Lookups differ in how they fail: an index out of range gives an empty name,
// an unknown type name falls back to index 0, an unknown fly type gives -1, and the factory gives
// null for a bad index. The modes are made with a null host, so nothing called here may need one.
TEST(InterfaceTable, NamesOfEveryIndex) {
  struct Row {
    int32_t index;
    const char* typeName;
    const char* shortName;
  };
  const Row rows[] = {
      {0, "INT_QUEST", "quest"},         {1, "INT_I_SPY", "classic"},      {2, "INT_I_SPY_PARE", "pare"},
      {3, "INT_I_SPY_MASK", "mask"},     {4, "INT_I_SPY_IDENT", "ident"}, {5, "INT_I_SPY_DOUBLE", "double"},
      {6, "INT_KEY_ITEM", "key"},        {7, "INT_ANIM", "cinema"},       {8, "INT_EMPTY", "empty"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(InterfaceTypeName(row.index), row.typeName);
    EXPECT_EQ(InterfaceShortName(row.index), row.shortName);
    EXPECT_EQ(InterfaceIndexOf(row.typeName), row.index);
  }
  // One step outside either end; 8 is the last index.
  EXPECT_EQ(InterfaceTypeName(-1), "");
  EXPECT_EQ(InterfaceTypeName(9), "");
  EXPECT_EQ(InterfaceShortName(9), "");
}

TEST(InterfaceTable, UnknownNamesSelectTheInventory) {
  // A different case or a trailing space makes a name unknown. INT_QUEST is a known name with the
  // same result, so a caller cannot tell the fallback from a match.
  for (const char* name : {"", "INT_SOMETHING", "int_i_spy", "INT_I_SPY ", "INT_QUEST"})
    EXPECT_EQ(InterfaceIndexOf(name), kInterfaceQuest) << name;
}

TEST(InterfaceTable, FlyTypesReachTheirModes) {
  struct Row {
    const char* flyType;
    int32_t index;
  };
  const Row rows[] = {
      {"fly_to_inv", 0},    {"fly_to_ispy", 1},  {"fly_to_pare", 2},    {"fly_to_mask", 3}, {"fly_to_ident", 4},
      {"fly_to_double", 5}, {"fly_key_item", 6}, {"fly_to_double0", -1}, {"", -1},         {"fly_somewhere", -1},
  };
  for (const Row& row : rows) EXPECT_EQ(InterfaceIndexOfFlyType(row.flyType), row.index) << row.flyType;
}

TEST(InterfaceTable, FactoryMakesTheModeOfIndexAndName) {
  for (int32_t index = 0; index < kInterfaceCount; ++index) {
    auto mode = MakeInterface(index, nullptr);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetModeIndex(), index);
    EXPECT_EQ(mode->GetTypeName(), InterfaceTypeName(index));
    EXPECT_EQ(mode->GetPhase(), "");
  }
  EXPECT_EQ(MakeInterface(kInterfaceNone, nullptr), nullptr);
  EXPECT_EQ(MakeInterface(-1, nullptr), nullptr);
  EXPECT_EQ(MakeInterfaceByName("INT_I_SPY_MASK", nullptr)->GetModeIndex(), kInterfaceMask);
  EXPECT_EQ(MakeInterfaceByName("nonsense", nullptr)->GetModeIndex(), kInterfaceQuest);
}

TEST(InterfaceBase, DoesNothingButStoreThePhase) {
  cInterface mode(nullptr, kInterfaceEmpty, "INT_EMPTY");
  mode.Activate("a", "b", "c", "phase1");
  EXPECT_EQ(mode.GetPhase(), "phase1");
  // An empty phase overwrites the old one; it does not mean that the old one is kept.
  mode.Activate("", "", "", "");
  EXPECT_EQ(mode.GetPhase(), "");
  EXPECT_FALSE(mode.AddItem(InventoryItem()));
  EXPECT_FALSE(mode.IsCompleted());
  // Starts non-empty so that clearing the text would be noticed as well as writing to it.
  std::string help = "unchanged";
  mode.GetHelpAt(ScenePoint(1.0f, 2.0f), &help);
  EXPECT_EQ(help, "unchanged");
}

}  // namespace
}  // namespace Orvo
