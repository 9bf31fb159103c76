// The scene file's life: construction, loading, reloading its resources,
// its hosts and its release.
#include "scene/files/AnimationContainer.h"

#include <algorithm>

#include "app/AppBase.h"
#include "core/pak/PakWholeFile.h"
#include "core/util/StringUtils.h"
#include "core/xml/XmlParser.h"
#include "scene/resources/ResourceCache.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

// Loading happens in two stages: Load parses the XML into the tree below mRoot and notes the
// resource group id, and Reload then brings that group into the cache and resolves, rewinds and
// initialises the tree. The window size taken at construction serves as the scene size until a
// file gives its own. Hosts are kept in the order they attach, and the front one is the host that
// objects reach through the container.
AnimationContainer::AnimationContainer() : mRoot(nullptr, true) {
  if (gApp != nullptr) {
    mSceneWidth = static_cast<float>(gApp->mWidth);
    mSceneHeight = static_cast<float>(gApp->mHeight);
  }
  mRoot.mContainer = this;
}

AnimationContainer::~AnimationContainer() {
  if (gResourceCache != nullptr) gResourceCache->ReleaseGroup(mResourceGroupId);
}

bool AnimationContainer::Load(const std::string& sceneName, AnimationCore* host) {
  mResourceGroupId.clear();
  mRoot.Reset();
  mSceneName = sceneName;
  mCacheKey = ToLowerString(sceneName);
  mLoadError.clear();
  mReadDepth = 0;
  mObjectsRead = 0;
  mPath = SceneFilePath(sceneName);
  // ReadBody may store the file's scene_size before a later line fails to parse, so the size from
  // before the load is kept to be put back.
  const float width = mSceneWidth;
  const float height = mSceneHeight;

  XMLParser parser;
  parser.SetEncoding(XMLParser::kSingleByte);
  if (!parser.OpenFile(mPath)) {
    mLoadError = WideToString(parser.GetErrorText());
    DebugLog("%s", mLoadError);
    return false;
  }
  // Outside "body" only "body" is looked for, at any depth.
  XMLElement element;
  while (parser.NextElement(&element)) {
    if (element.type == TYPE_START) ReadBody(parser, element, host);
  }
  // NextElement returns false both at the end and on an error; only HasFailed tells them apart.
  if (!parser.HasFailed()) return true;

  // Nothing of a file that does not parse stays: the scene is empty.
  mLoadError = Where(parser) + ": " + WideToString(parser.GetErrorText());
  DebugLog("%s", mLoadError);
  mRoot.Reset();
  mResourceGroupId.clear();
  mTask.clear();
  mSceneWidth = width;
  mSceneHeight = height;
  return false;
}

bool AnimationContainer::Reload() {
  // The group is loaded before the objects resolve their resources from it.
  if (gResourceCache != nullptr) gResourceCache->LoadGroup("data\\resources.xml", mResourceGroupId, false);
  mRoot.ResolveResources();
  mRoot.RewindAnimationTree(true);
  mRoot.InitTree();
  return true;
}

SceneObject* AnimationContainer::FindObject(const std::string& id) { return mRoot.FindObject(id); }

void AnimationContainer::AttachHost(AnimationCore* host) {
  if (host == nullptr || std::find(mHosts.begin(), mHosts.end(), host) != mHosts.end()) return;
  mHosts.push_back(host);
  mHost = mHosts.front();
}

void AnimationContainer::DetachHost(AnimationCore* host) {
  std::erase(mHosts, host);
  // With hosts A and B attached in that order, detaching A makes B the current host, and detaching
  // B leaves A.
  mHost = mHosts.empty() ? nullptr : mHosts.front();
}

std::string AnimationContainer::Where(const XMLParser& parser) const {
  return FormatString("%s(%d)", mPath, parser.GetCurrentLine());
}

std::string SceneFilePath(const std::string& sceneName) { return "data\\" + sceneName + ".xml"; }

bool SceneFileExists(const std::string& sceneName) { return FileExists(SceneFilePath(sceneName).c_str()); }

void RefitSceneContainers() {
  if (gSceneStateManager == nullptr) return;
  for (AnimationContainer* container : gSceneStateManager->GetLoadedScenes()) container->FitToScreen();
}

}  // namespace Orvo
