#pragma once

// The "_sObjName" of the animation and visibility actions: an object id, or
// a scene name and an object id joined by "." ("loc_03.lamp"). The scene
// part follows the scene cache's case rule (SceneStateManager::SceneKey);
// the object id is matched exactly.

#include <string>

namespace Orvo {

class AnimationContainer;
class SceneObject;

struct ScriptObjectPath {
  // Empty when the value names no scene.
  std::string sceneName;
  std::string objectId;
  // The scene names another scene file than the action's own.
  bool otherScene = false;
  // That other scene file is loaded (null when it is not, or no other).
  AnimationContainer* otherContainer = nullptr;

  // The saved-state path of the object in the other scene.
  std::string SavedStatePath() const;
  // Where to look for the object: the other loaded scene's root, else the
  // root of the action's own scene.
  SceneObject& SearchRoot(SceneObject& action) const;
};

ScriptObjectPath ResolveScriptObjectPath(const std::string& value, const SceneObject& action);

}  // namespace Orvo
