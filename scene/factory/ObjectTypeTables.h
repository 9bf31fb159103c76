#pragma once

// The two constant tables of type names: gObjectTypeTable for an object's
// "type" attribute (51 rows) and gMiniGameTypeTable for the "game_type" of an
// object whose type is "minigame" (45 rows, ids 56 to 100). Row order is not
// id order. Names match exactly: no case folding, no trimming.

#include <cstdint>
#include <span>
#include <string>

#include "scene/factory/SceneTypeIds.h"

namespace Orvo {

struct SceneTypeRow {
  const char* name;
  int32_t typeId;  // a SceneTypeId
};

extern const std::span<const SceneTypeRow> gObjectTypeTable;
extern const std::span<const SceneTypeRow> gMiniGameTypeTable;

// The id of the first row of that name, or -1.
int32_t FindTypeId(std::span<const SceneTypeRow> table, const std::string& name);
// The name of the first row of that id, or null.
const char* FindTypeName(std::span<const SceneTypeRow> table, int32_t typeId);

}  // namespace Orvo
