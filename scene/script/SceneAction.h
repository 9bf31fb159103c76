#pragma once

// The common base of the script's action objects (type ids 41 to 53), which
// run below a fired condition, and the searches they share: the target named
// by "_sObjName" and the root of the action's own scene.

#include <string>

#include "scene/model/SceneObject.h"

namespace Orvo {

class SceneAction : public SceneObject {
 public:
  explicit SceneAction(AnimationCore* owner) : SceneObject(owner, true) {}

  // The object whose id is "_sObjName" under the scene root; the fallback
  // when the property is empty or names no object.
  SceneObject* FindTarget(SceneObject* fallback);
  // The origin of the action in scene space.
  ScenePoint GetWorldPosition() const { return GetWorldOrigin(); }
};

// The root of the scene an object belongs to.
SceneObject* GetSceneRoot(SceneObject& object);

// Offers the object, then each child subtree in list order (depth first),
// to apply until it returns true; true when some object took it.
template <typename Apply>
bool ApplyToFirstMatch(SceneObject& object, const Apply& apply) {
  if (apply(object)) return true;
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (ApplyToFirstMatch(*child, apply)) return true;
  }
  return false;
}

// "1" or "true"; used by the flags the scripts read that way.
bool IsTrueText(const std::string& value);

}  // namespace Orvo
