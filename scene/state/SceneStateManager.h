#pragma once

// The one store of game state that outlives scenes: the game variables that
// scripts set and test, the saved states of scene objects across location
// changes and saved games (and their two sections of the progress file), the
// cache of loaded scene files, the cursor objects with the cursor stack, the
// tooltip and the side image drawn in the bands of tall windows.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scene/model/SceneGeometry.h"

namespace Orvo {

class AnimationContainer;
class AnimationCore;
class ByteBuffer;
class Font;
class Graphics;
class MemoryImage;
class SceneObject;

class SceneStateManager {
 public:
  // Property name to value, as an object's properties are kept.
  using PropertyMap = std::map<std::string, std::string>;

  // Becomes gSceneStateManager.
  SceneStateManager();
  ~SceneStateManager();
  SceneStateManager(const SceneStateManager&) = delete;
  SceneStateManager& operator=(const SceneStateManager&) = delete;

  // ---- Game variables ----
  // False (and 0) when the variable is not set.
  bool GetIntVar(const std::string& name, int32_t* value) const;
  // Stores the value and, when it changed, tells every loaded scene
  // (EVENT_VAR_CHANGED); see the .cpp for the re-entry rule.
  void SetIntVar(const std::string& name, int32_t value);
  std::string GetStringVar(const std::string& name) const;
  void SetStringVar(const std::string& name, const std::string& value);
  // A new game: forgets every variable and saved state.
  void Clear();
  const std::map<std::string, int32_t>& GetIntVars() const { return mIntVars; }

  // ---- Scene cache ----
  AnimationContainer* AcquireScene(const std::string& sceneName, AnimationCore* host);
  AnimationContainer* FindLoadedScene(const std::string& sceneName) const;
  void ReleaseScene(AnimationContainer* container);
  const std::vector<AnimationContainer*>& GetLoadedScenes() const { return mScenes; }
  // The reference count the cache keeps for a container (0 when not cached).
  int32_t GetReferenceCount(const AnimationContainer* container) const;
  // The key of a scene name in the cache and in saved-state paths.
  static std::string SceneKey(const std::string& sceneName);

  // ---- Saved object states ----
  // What leaving a location and writing the progress file both keep of a
  // scene: its games write their own state (SaveState over the effectively
  // visible objects), then the saved objects' state is recorded. Leaving
  // thus keeps exactly what a save keeps.
  void StoreScene(SceneObject& root);
  void SaveObjectStates(SceneObject& object);
  void RestoreScene(SceneObject& root);
  void RestoreProperties(SceneObject& object);
  void RestoreObjectStates(SceneObject& object);
  void SetSavedVisible(const std::string& path, bool visible);
  void SetSavedPlayState(const std::string& path, int32_t playing, float time);
  void SetSavedPlay(const std::string& path, bool playing);
  // Null when the path has no saved state.
  const PropertyMap* GetSavedState(const std::string& path) const;
  bool IsSeeking() const { return mSeeking; }

  // ---- Progress-file sections ----
  void WriteObjectStates(ByteBuffer& buffer) const;
  void WriteVariables(ByteBuffer& buffer) const;
  // False when the section is damaged or ends early; the states (or the
  // variables) are then left empty, as for a new game.
  bool ReadObjectStates(ByteBuffer& buffer);
  bool ReadVariables(ByteBuffer& buffer);

  // ---- Cursors and tooltip ----
  void AddCursorObject(SceneObject& object, AnimationContainer* container);
  void SetCursor(const std::string& name, bool force);
  void ShowCursor(bool on);
  void PushCursor();
  void PopCursor();
  void SetCursorAngle(float angle, SceneObject& object);
  void RotateCursor(float angle);
  void SetTooltipFont(Font* font) { mTooltipFont = font; }
  Font* GetTooltipFont() const { return mTooltipFont; }
  // The tooltip at the cursor, as for a thing of the scene.
  void SetTooltipText(const std::wstring& text) {
    mTooltipText = text;
    mTooltipBeside = false;
  }
  // The tooltip of what lies in the screen rectangle (min, max), an item of
  // the inventory: drawn just above it (below it when there is no room
  // above), never over the thing it names.
  void SetTooltipBeside(const std::wstring& text, const ScenePoint& min, const ScenePoint& max) {
    mTooltipText = text;
    mTooltipBeside = true;
    mTooltipAreaMin = min;
    mTooltipAreaMax = max;
  }
  const std::wstring& GetTooltipText() const { return mTooltipText; }
  SceneObject* GetCurrentCursor() const { return mCurrentCursor; }
  bool IsCursorShown() const { return mCursorShown; }
  size_t GetCursorStackSize() const { return mCursorStack.size(); }
  // The system cursor kind shown with the named cursor.
  static int32_t CursorKindFor(const std::string& name, bool customCursors, bool cursorShown);

  // ---- Side image and overlay ----
  void LoadSideImages();
  // Side bands, the cursor object at the mouse and the tooltip; the
  // application draws it over every finished frame. While the pointer is
  // off the picture (pointerOver false) only the bands: the cursor object
  // stays where it was, not drawn. True when anything was drawn.
  bool DrawOverlay(Graphics& g, float mouseX, float mouseY, bool pointerOver);

 private:
  struct CursorStackEntry {
    SceneObject* cursor;
    bool shown;
  };

  PropertyMap& SavedStateOf(const std::string& path);
  void SelectCursor(const std::string& name);
  void DispatchVariableChanged(const std::string& name);
  void SendVariableChanged(const std::string& name);

 public:
  // A chain of variable changes sends at most this many change events; the
  // rest are dropped with a line in the debug log. Scripts that feed each
  // other for ever would otherwise freeze the game.
  static constexpr int kMaxChangeEventsPerChain = 1000;

 private:

  std::map<std::string, int32_t> mIntVars;
  std::map<std::string, std::string> mStringVars;
  std::vector<AnimationContainer*> mScenes;  // owned, in load order
  std::vector<int32_t> mReferences;          // beside mScenes
  std::map<std::string, PropertyMap> mSavedStates;
  std::vector<std::unique_ptr<SceneObject>> mCursorObjects;
  bool mCursorShown = true;
  SceneObject* mCurrentCursor = nullptr;
  std::vector<CursorStackEntry> mCursorStack;
  Font* mTooltipFont = nullptr;
  std::wstring mTooltipText;
  bool mTooltipBeside = false;
  ScenePoint mTooltipAreaMin;
  ScenePoint mTooltipAreaMax;
  MemoryImage* mSideImage = nullptr;
  bool mSeeking = false;
  // ---- One chain of variable changes: from the first change made outside
  // any dispatch until its last event has gone out. ----
  // Variables whose change event went out (or is going out) in the chain.
  std::set<std::string> mDispatched;
  // Their later changes, sent in turn once the running dispatch returns.
  std::deque<std::string> mQueuedChanges;
  int mDispatchDepth = 0;
  int mDispatchCount = 0;
};

// The one manager; null before the game creates it and after it is deleted.
extern SceneStateManager* gSceneStateManager;

}  // namespace Orvo
