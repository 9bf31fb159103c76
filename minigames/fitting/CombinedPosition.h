#pragma once

// The fitting games compare and move their pieces by combined positions
// (in the space of each piece's parent), read the same way in every game.

#include "scene/model/SceneObject.h"

namespace Orvo {

inline ScenePoint CombinedPosition(const SceneObject& object) { return object.mCombinedTransform.mPosition; }

}  // namespace Orvo
