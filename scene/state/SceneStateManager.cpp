// Construction and end of the scene state manager, and its game variables.

#include "scene/state/SceneStateManager.h"

#include <algorithm>

#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "scene/resources/ResourceCache.h"
#include "scene/script/SceneEvent.h"

namespace Orvo {

SceneStateManager* gSceneStateManager = nullptr;

SceneStateManager::SceneStateManager() { gSceneStateManager = this; }

SceneStateManager::~SceneStateManager() {
  if (mSideImage != nullptr && gResourceCache != nullptr) gResourceCache->ReleaseImage(mSideImage);
  mCurrentCursor = nullptr;
  mCursorStack.clear();
  mCursorObjects.clear();
  for (AnimationContainer* container : mScenes) delete container;
  mScenes.clear();
  mReferences.clear();
  if (gSceneStateManager == this) gSceneStateManager = nullptr;
}

bool SceneStateManager::GetIntVar(const std::string& name, int32_t* value) const {
  const auto it = mIntVars.find(name);
  *value = it != mIntVars.end() ? it->second : 0;
  return it != mIntVars.end();
}

// A change event goes to every loaded scene in cache order. None is sent
// when the value did not change, and none while the same variable's event is
// still being dispatched: an "on_check_var" whose actions set the variable
// it reacts to (directly, or through other variables' conditions) would
// otherwise dispatch into itself until the stack runs out. A single change
// still fires exactly one event per loaded scene.
void SceneStateManager::SetIntVar(const std::string& name, int32_t value) {
  const auto it = mIntVars.find(name);
  const bool changed = it == mIntVars.end() || it->second != value;
  mIntVars[name] = value;
  if (!changed) return;
  if (std::find(mDispatching.begin(), mDispatching.end(), name) != mDispatching.end()) return;
  DispatchVariableChanged(name);
}

void SceneStateManager::DispatchVariableChanged(const std::string& name) {
  mDispatching.push_back(name);
  // Scripts may load or release scenes while the event travels: walk a
  // snapshot and skip containers that have left the cache meanwhile.
  const std::vector<AnimationContainer*> scenes = mScenes;
  for (AnimationContainer* container : scenes) {
    if (std::find(mScenes.begin(), mScenes.end(), container) == mScenes.end()) continue;
    const SceneEvent event(EVENT_VAR_CHANGED, name);
    container->GetRoot().DispatchEvent(event, false);
  }
  mDispatching.erase(std::find(mDispatching.begin(), mDispatching.end(), name));
}

std::string SceneStateManager::GetStringVar(const std::string& name) const {
  const auto it = mStringVars.find(name);
  return it != mStringVars.end() ? it->second : std::string();
}

void SceneStateManager::SetStringVar(const std::string& name, const std::string& value) { mStringVars[name] = value; }

void SceneStateManager::Clear() {
  mIntVars.clear();
  mStringVars.clear();
  mSavedStates.clear();
}

}  // namespace Orvo
