#pragma once

// The object factory's rows for the script classes: the condition of each
// type id 29 to 39 and the action of each type id 41 to 53 (type ids 28 and
// 40 have no class of their own).

#include <cstddef>

#include "scene/factory/ObjectFactory.h"

namespace Orvo {

// Writes the script makers into a table of `count` rows indexed by type id.
void RegisterScriptMakers(SceneObjectMaker* table, size_t count);

}  // namespace Orvo
