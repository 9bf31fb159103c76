// World matrices refreshed from the scene's top, and pieces put on world
// points through their parents' space.

#include "minigames/turning/WorldPlacement.h"

#include "minigames/common/Placement.h"
#include "scene/model/SceneObject.h"

namespace Orvo {

void RefreshWorldMatrices(SceneObject& object) {
  SceneObject* top = &object;
  while (top->mParent != nullptr) top = top->mParent;
  top->UpdateTransformTree();
}

void PlaceAtWorld(SceneObject& object, const ScenePoint& world) {
  SetCombinedPosition(object, object.mParent != nullptr ? object.mParent->WorldToLocal(world) : world);
}

}  // namespace Orvo
