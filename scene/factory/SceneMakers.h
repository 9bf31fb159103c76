#pragma once

// The rows of the maker table that the scene engine's own classes fill (the
// controller, the script conditions and actions). Each class's issue adds its
// row in SceneMakers.cpp.

#include <cstddef>

#include "scene/factory/ObjectFactory.h"

namespace Orvo {

// Writes the engine's makers into a table of `count` rows indexed by type id.
void RegisterSceneEngineMakers(SceneObjectMaker* table, size_t count);

}  // namespace Orvo
