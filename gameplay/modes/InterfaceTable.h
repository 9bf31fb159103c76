#pragma once

// The table of the nine play modes: their indices, type names (as scripts
// name them), short names (which form the one-time mode balloon ids) and the
// fly types of the items they launch; and the factory that makes the mode of
// an index or a type name for the game screen.

#include <cstdint>
#include <memory>
#include <string>

namespace Orvo {

class PlayModeHost;
class cInterface;

enum InterfaceIndex : int32_t {
  kInterfaceQuest = 0,
  kInterfaceSpy = 1,
  kInterfacePare = 2,
  kInterfaceMask = 3,
  kInterfaceIdent = 4,
  kInterfaceDouble = 5,
  kInterfaceKeyItem = 6,
  kInterfaceAnim = 7,
  kInterfaceEmpty = 8,
  // The game screen's index before its first mode change.
  kInterfaceNone = 9,
};

inline constexpr int32_t kInterfaceCount = 9;

// "INT_QUEST" .. "INT_EMPTY"; empty for an index outside 0 .. 8.
std::string InterfaceTypeName(int32_t index);
// "quest" .. "empty"; empty outside 0 .. 8.
std::string InterfaceShortName(int32_t index);
// The first index from 1 to 8 whose type name equals the text exactly; 0
// (INT_QUEST) for every other text.
int32_t InterfaceIndexOf(const std::string& typeName);
// The mode a fly item's "type" names, or -1 ("fly_to_double0" and unknown
// types reach no mode).
int32_t InterfaceIndexOfFlyType(const std::string& flyType);

// The order in which the game screen constructs the modes.
inline constexpr int32_t kInterfaceConstructionOrder[kInterfaceCount] = {0, 1, 3, 4, 5, 6, 2, 7, 8};

// The mode of the index, bound to the game screen's interface scene; null
// for an index outside 0 .. 8.
std::unique_ptr<cInterface> MakeInterface(int32_t index, PlayModeHost* game);
// The mode that InterfaceIndexOf selects for the name.
std::unique_ptr<cInterface> MakeInterfaceByName(const std::string& typeName, PlayModeHost* game);

}  // namespace Orvo
