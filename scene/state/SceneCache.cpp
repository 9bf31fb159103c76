// The scene state manager's cache of loaded scene files: one container per
// scene, shared by every host that shows it, with a reference count.

#include "core/util/StringUtils.h"
#include "scene/files/AnimationContainer.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

// One case rule for scene names everywhere a scene is looked up or a saved
// state is addressed: scene names are compared by their lower-case form
// ("Loc_03" and "loc_03" are one scene, as on the file system the game was
// made for), while object ids are compared exactly. A saved-state path is
// therefore the lower-case scene name, ".", and the object id unchanged.
std::string SceneStateManager::SceneKey(const std::string& sceneName) { return ToLowerString(sceneName); }

AnimationContainer* SceneStateManager::AcquireScene(const std::string& sceneName, AnimationCore* host) {
  const std::string key = SceneKey(sceneName);
  for (size_t i = 0; i < mScenes.size(); ++i) {
    if (mScenes[i]->GetCacheKey() == key) {
      ++mReferences[i];
      return mScenes[i];
    }
  }
  auto* container = new AnimationContainer();
  container->Load(sceneName, host);
  container->FitToScreen();
  mScenes.push_back(container);
  mReferences.push_back(1);
  return container;
}

AnimationContainer* SceneStateManager::FindLoadedScene(const std::string& sceneName) const {
  const std::string key = SceneKey(sceneName);
  for (AnimationContainer* container : mScenes) {
    if (container->GetCacheKey() == key) return container;
  }
  return nullptr;
}

void SceneStateManager::ReleaseScene(AnimationContainer* container) {
  for (size_t i = 0; i < mScenes.size(); ++i) {
    if (mScenes[i] != container) continue;
    if (--mReferences[i] <= 0) {
      mScenes.erase(mScenes.begin() + static_cast<std::ptrdiff_t>(i));
      mReferences.erase(mReferences.begin() + static_cast<std::ptrdiff_t>(i));
      delete container;
    }
    return;
  }
}

int32_t SceneStateManager::GetReferenceCount(const AnimationContainer* container) const {
  for (size_t i = 0; i < mScenes.size(); ++i) {
    if (mScenes[i] == container) return mReferences[i];
  }
  return 0;
}

}  // namespace Orvo
