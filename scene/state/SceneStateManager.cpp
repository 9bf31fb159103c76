// Construction and end of the scene state manager, and its game variables.

#include "scene/state/SceneStateManager.h"

#include <algorithm>

#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "scene/resources/ResourceCache.h"
#include "scene/script/SceneEvent.h"
#include "scene/util/DebugConsole.h"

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

// A change event goes to every loaded scene in cache order; none is sent
// when the value did not change. A first change of a variable dispatches at
// once, inside the event that made it, as the scripts expect. A variable that
// changes again while its chain of events is still running is queued and
// sent once the running dispatch has returned: its rules see the latest
// value, and rules that set each other's variables cost one dispatch per
// change instead of recursing into every order of them.
void SceneStateManager::SetIntVar(const std::string& name, int32_t value) {
  const auto it = mIntVars.find(name);
  const bool changed = it == mIntVars.end() || it->second != value;
  mIntVars[name] = value;
  if (!changed) return;
  if (mDispatchDepth > 0 && mDispatched.count(name) != 0) {
    if (std::find(mQueuedChanges.begin(), mQueuedChanges.end(), name) == mQueuedChanges.end())
      mQueuedChanges.push_back(name);
    return;
  }
  DispatchVariableChanged(name);
}

void SceneStateManager::DispatchVariableChanged(const std::string& name) {
  SendVariableChanged(name);
  if (mDispatchDepth > 0) return;
  // The chain's outermost change: the queued ones go out in turn.
  while (!mQueuedChanges.empty()) {
    const std::string next = mQueuedChanges.front();
    mQueuedChanges.pop_front();
    SendVariableChanged(next);
  }
  if (mDispatchCount > kMaxChangeEventsPerChain) {
    DebugLog("variables: %d change events in one chain; the rest were dropped (scripts that set each other's "
             "variables without end?)",
             kMaxChangeEventsPerChain);
  }
  mDispatched.clear();
  mDispatchCount = 0;
}

void SceneStateManager::SendVariableChanged(const std::string& name) {
  if (++mDispatchCount > kMaxChangeEventsPerChain) {
    mQueuedChanges.clear();
    return;
  }
  mDispatched.insert(name);
  ++mDispatchDepth;
  // Scripts may load or release scenes while the event travels: walk a
  // snapshot and skip containers that have left the cache meanwhile.
  const std::vector<AnimationContainer*> scenes = mScenes;
  for (AnimationContainer* container : scenes) {
    if (std::find(mScenes.begin(), mScenes.end(), container) == mScenes.end()) continue;
    const SceneEvent event(EVENT_VAR_CHANGED, name);
    container->GetRoot().DispatchEvent(event, false);
  }
  --mDispatchDepth;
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
