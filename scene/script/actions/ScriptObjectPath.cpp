// Splitting a script's "scene.object" name and finding its scene.

#include "scene/script/actions/ScriptObjectPath.h"

#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "scene/script/SceneAction.h"
#include "scene/services/GameLookups.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

// Splits a script's "scene.object" text at its last dot and compares scene keys to tell the
// action's own scene from another one. ResolveScriptObjectPath fills the struct, and its two
// methods then give the place to search or the saved-state path.
std::string ScriptObjectPath::SavedStatePath() const {
  return SceneStateManager::SceneKey(sceneName) + "." + objectId;
}

// Check otherScene and otherContainer before relying on this: for another scene that is not loaded
// it returns the action's own root, where the same id would be a different object.
SceneObject& ScriptObjectPath::SearchRoot(SceneObject& action) const {
  return otherContainer != nullptr ? otherContainer->GetRoot() : *GetSceneRoot(action);
}

ScriptObjectPath ResolveScriptObjectPath(const std::string& value, const SceneObject& action) {
  ScriptObjectPath path;
  path.sceneName = GetTextBeforeLastDot(value);
  path.objectId = GetTextAfterLastDot(value);
  if (path.sceneName.empty()) return path;
  const AnimationContainer* own = action.GetContainer();
  const std::string ownKey = own != nullptr ? own->GetCacheKey() : std::string();
  // Keys are compared, not the raw names, so a spelling that yields the same key still counts as
  // the own scene.
  if (SceneStateManager::SceneKey(path.sceneName) == ownKey) return path;
  path.otherScene = true;
  // When the lookup finds nothing, otherScene stays true with a null container, which tells "not
  // loaded" from "own scene".
  if (gSceneStateManager != nullptr) path.otherContainer = gSceneStateManager->FindLoadedScene(path.sceneName);
  return path;
}

}  // namespace Orvo
