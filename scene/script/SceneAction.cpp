// Searches and small parsers shared by the action classes.

#include "scene/script/SceneAction.h"

namespace Orvo {

// Follows the parent links to the top of an object's tree, so that FindTarget can look up the id
// in "_sObjName" across the whole scene, not only below the action.
SceneObject* GetSceneRoot(SceneObject& object) {
  SceneObject* root = &object;
  while (root->mParent != nullptr) root = root->mParent;
  return root;
}

SceneObject* SceneAction::FindTarget(SceneObject* fallback) {
  const std::string id = GetProperty(*this, "_sObjName");
  if (id.empty()) return fallback;
  SceneObject* found = GetSceneRoot(*this)->FindObject(id);
  return found != nullptr ? found : fallback;
}

bool IsTrueText(const std::string& value) { return value == "1" || value == "true"; }

}  // namespace Orvo
