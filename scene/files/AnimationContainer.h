#pragma once

// One loaded scene file, shared by the scene hosts that show it. It reads
// "data\" + scene name + ".xml" into a tree below its root, remembers the
// resource group of "data\resources.xml" that the scene needs, and scales
// and centres the root in the window. It does not draw, update or route
// input: its hosts do. The scene state manager owns the containers and
// counts the hosts that hold each one.
//
// Objects reach their scene's name, cache key and a live host through the
// container, since it lives as long as the tree it holds while a host may
// end earlier.
//
// The reader follows the file's nesting: "body" holds "object" elements,
// an object holds "childs" (more objects), "animations" and "animation"
// elements, an animation holds "key" elements. An element that does not
// belong where it stands is skipped with all it contains and a line in the
// debug log, so nothing inside it is placed elsewhere. Outside "body" the
// reader only looks for "body". Objects nested more than kMaxObjectDepth
// levels deep refuse the file as a parse error would.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/model/SceneObject.h"

namespace Orvo {

class AnimationCore;
class SceneAnimation;
class XMLParser;
struct XMLElement;

class AnimationContainer {
 public:
  // Levels of objects, the root among them, far beyond any scene; the tree's
  // recursive walks (update, draw, save, clone) rely on it.
  static constexpr int kMaxObjectDepth = 256;

  // Asked every kObjectsPerStopCheck objects and keys while a file is
  // read: true stops the load as a parse error would ("loading stopped: the
  // program is closing"), so that a huge file never holds back SIGTERM or a
  // closed window. Null (the default) asks the application.
  using LoadStopCheck = bool (*)();
  static constexpr int kObjectsPerStopCheck = 4096;
  static void SetLoadStopCheck(LoadStopCheck check);

  // Scene size = the application's window size (0 x 0 without one).
  AnimationContainer();
  // Releases the scene's resource group, then deletes the tree.
  virtual ~AnimationContainer();
  AnimationContainer(const AnimationContainer&) = delete;
  AnimationContainer& operator=(const AnimationContainer&) = delete;

  // Reads the scene's file; objects made record the host as their owner.
  // True when the file opened and parsed. A file that does not parse leaves
  // an empty root and the parser's message, with file and line, in
  // GetLoadError() and the debug log.
  bool Load(const std::string& sceneName, AnimationCore* host);
  // Loads the scene's resource group, then resolves, rewinds and
  // initialises the tree. Always true.
  bool Reload();
  // Scales and centres the root in the application's window.
  void FitToScreen();
  // The same for a given window and desktop shape.
  void FitToWindow(int32_t windowWidth, int32_t windowHeight, bool desktopNot4By3);
  // Below the root, the root included; null when absent.
  SceneObject* FindObject(const std::string& id);

  // ---- The reading steps; each returns false when the element is not its
  // own or the parser has failed. ----
  bool ReadBody(XMLParser& parser, const XMLElement& element, AnimationCore* host);
  // Without a parent the element describes the root itself.
  bool ReadObject(XMLParser& parser, const XMLElement& element, SceneObject* parent, AnimationCore* host);
  // Every attribute in name order: to SetAttribute, else as a property.
  // False only for an element without attributes.
  bool ApplyObjectAttributes(const XMLElement& element, SceneObject* object);
  bool ReadChilds(XMLParser& parser, const XMLElement& element, SceneObject* object, AnimationCore* host);
  bool ReadAnimations(XMLParser& parser, const XMLElement& element, SceneObject* object);
  bool ReadAnimation(XMLParser& parser, const XMLElement& element, SceneObject* object);
  bool ApplyAnimationAttributes(const XMLElement& element, SceneAnimation* animation);
  bool ReadKey(XMLParser& parser, const XMLElement& element, SceneObject* object, SceneAnimation* animation);

  // ---- Hosts ----
  // The first host that holds the file now; null when none does.
  AnimationCore* GetHost() const { return mHost; }
  void AttachHost(AnimationCore* host);
  void DetachHost(AnimationCore* host);

  SceneObject& GetRoot() { return mRoot; }
  const std::string& GetSceneName() const { return mSceneName; }
  const std::string& GetCacheKey() const { return mCacheKey; }
  const std::string& GetResourceGroupId() const { return mResourceGroupId; }
  const std::string& GetTask() const { return mTask; }
  float GetSceneWidth() const { return mSceneWidth; }
  float GetSceneHeight() const { return mSceneHeight; }
  bool IsRestoring() const { return mRestoring; }
  void SetRestoring(bool on) { mRestoring = on; }
  const std::string& GetLoadError() const { return mLoadError; }

  // ---- Fields ----
  // The group of "data\resources.xml" that holds the scene's images and fonts.
  std::string mResourceGroupId;
  // A plain object (type 0); the whole file hangs below it.
  SceneObject mRoot;
  std::string mSceneName;
  // ToLowerString of the scene name: the scene's key in the cache and in
  // saved-state paths.
  std::string mCacheKey;
  // "scene_size"; the window size at construction until a file gives one.
  float mSceneWidth = 0.0f;
  float mSceneHeight = 0.0f;
  // "task"; kept with the scene.
  std::string mTask;
  // On while the scene state manager applies saved state to the scene.
  bool mRestoring = false;
  AnimationCore* mHost = nullptr;

 private:
  // Counts an object or key read; false (the parse stopped) when the check
  // due at this count says the program is closing.
  bool KeepReading(XMLParser& parser);
  // Reads and drops the rest of an element (its end included).
  void SkipElement(XMLParser& parser, const XMLElement& element, const char* why);
  // "data\scene.xml(line)"
  std::string Where(const XMLParser& parser) const;

  std::vector<AnimationCore*> mHosts;
  int mReadDepth = 0;  // objects open while a file is read
  int mObjectsRead = 0;  // objects and keys, for the stop check
  std::string mLoadError;
  std::string mPath;
};

// FitToScreen on every container the scene state manager holds, in cache
// order; nothing without a manager. Called after every screen-mode switch
// (through the framework's SceneServices).
void RefitSceneContainers();

// The file a scene of that name is read from, and whether it opens (an
// archive entry or a plain file).
std::string SceneFilePath(const std::string& sceneName);
bool SceneFileExists(const std::string& sceneName);

}  // namespace Orvo
