// The names of the nine play modes and the factory that makes them.

#include "gameplay/modes/InterfaceTable.h"

#include <array>
#include <string_view>
#include <utility>

#include "gameplay/modes/DoubleInterface.h"
#include "gameplay/modes/IdentInterface.h"
#include "gameplay/modes/Interface.h"
#include "gameplay/modes/InventoryInterface.h"
#include "gameplay/modes/KeyItemInterface.h"
#include "gameplay/modes/MaskInterface.h"
#include "gameplay/modes/PareInterface.h"
#include "gameplay/modes/SlideInterface.h"
#include "gameplay/modes/SpyInterface.h"

namespace Orvo {

namespace {

// Keeps the names of the play modes in one constant table and turns an index, a type name or a fly
// type into the matching entry or mode object. A row's position is the mode's index, so the
// lookups return the loop counter and the factory switches on the same number. Unknown type names
// fall back to the quest mode, whereas unknown fly types give -1 and bad indices an empty string
// or null.
struct InterfaceRow {
  std::string_view typeName;
  std::string_view shortName;
  std::string_view flyType;
};

// Rows must stay in the order of InterfaceIndex. A row left out would still compile, leaving the
// last entry with empty names.
constexpr std::array<InterfaceRow, kInterfaceCount> kInterfaceRows = {{
    {"INT_QUEST", "quest", "fly_to_inv"},
    {"INT_I_SPY", "classic", "fly_to_ispy"},
    {"INT_I_SPY_PARE", "pare", "fly_to_pare"},
    {"INT_I_SPY_MASK", "mask", "fly_to_mask"},
    {"INT_I_SPY_IDENT", "ident", "fly_to_ident"},
    {"INT_I_SPY_DOUBLE", "double", "fly_to_double"},
    {"INT_KEY_ITEM", "key", "fly_key_item"},
    {"INT_ANIM", "cinema", ""},
    {"INT_EMPTY", "empty", ""},
}};

bool IsInterfaceIndex(int32_t index) { return index >= 0 && index < kInterfaceCount; }

}  // namespace

std::string InterfaceTypeName(int32_t index) {
  return IsInterfaceIndex(index) ? std::string(kInterfaceRows[index].typeName) : std::string();
}

std::string InterfaceShortName(int32_t index) {
  return IsInterfaceIndex(index) ? std::string(kInterfaceRows[index].shortName) : std::string();
}

int32_t InterfaceIndexOf(const std::string& typeName) {
  // Row 0 needs no comparison, since its name and every unmatched one both end at the return
  // below.
  for (int32_t i = 1; i < kInterfaceCount; ++i) {
    if (kInterfaceRows[i].typeName == typeName) {
      return i;
    }
  }
  return kInterfaceQuest;
}

int32_t InterfaceIndexOfFlyType(const std::string& flyType) {
  for (int32_t i = 0; i < kInterfaceCount; ++i) {
    // Two rows have no fly type; without the empty test, an empty argument would match row 7
    // instead of giving -1.
    if (!kInterfaceRows[i].flyType.empty() && kInterfaceRows[i].flyType == flyType) {
      return i;
    }
  }
  return -1;
}

std::unique_ptr<cInterface> MakeInterface(int32_t index, PlayModeHost* game) {
  if (!IsInterfaceIndex(index)) {
    return nullptr;
  }
  // The row holds only a view, so a string is built here and moved into the one mode that gets
  // made.
  std::string typeName(kInterfaceRows[index].typeName);
  switch (index) {
    case kInterfaceQuest: return std::make_unique<cInventoryInterface>(game, index, std::move(typeName));
    case kInterfaceSpy: return std::make_unique<cSpyInterface>(game, index, std::move(typeName));
    case kInterfacePare: return std::make_unique<cPareInterface>(game, index, std::move(typeName));
    case kInterfaceMask: return std::make_unique<cMaskInterface>(game, index, std::move(typeName));
    case kInterfaceIdent: return std::make_unique<cIdentInterface>(game, index, std::move(typeName));
    case kInterfaceDouble: return std::make_unique<cDoubleInterface>(game, index, std::move(typeName));
    case kInterfaceKeyItem: return std::make_unique<cKeyItemInterface>(game, index, std::move(typeName));
    case kInterfaceAnim: return std::make_unique<cSlideInterface>(game, index, std::move(typeName));
    case kInterfaceEmpty: return std::make_unique<cEmptyInterface>(game, index, std::move(typeName));
    default: return nullptr;
  }
}

std::unique_ptr<cInterface> MakeInterfaceByName(const std::string& typeName, PlayModeHost* game) {
  // The name lookup yields 0 to 8 for whatever text, so a misspelt name builds the quest mode
  // rather than returning null.
  return MakeInterface(InterfaceIndexOf(typeName), game);
}

}  // namespace Orvo
