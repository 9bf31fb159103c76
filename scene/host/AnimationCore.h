#pragma once

// The scene host: the part of a screen that holds one scene. It binds the
// root of a loaded scene file, or a named object inside it, through the
// scene state manager; forwards the owner widget's input into that tree (or
// only into the top layer when layers are pushed); advances the tree by
// 0.01 s per framework update; draws it; counts running and paused
// animations and turns their notices into listener codes; and adds
// ready-made objects at run time.
//
// Owners (menus, dialogs, the game screen) construct it with a scene and an
// object name, set the listener to the host itself, call Reset and then
// ResolveResources. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/host/AnimationListener.h"
#include "scene/model/SceneGeometry.h"
#include "scene/model/SceneObjectListener.h"

namespace Orvo {

class AnimationContainer;
class Graphics;
class Image;
class SceneObject;

class AnimationCore : public SceneObjectListener, public AnimationListener {
 public:
  // Seconds the tree advances per update.
  static constexpr float kUpdateStep = 0.01f;

  // Counts the entry in the game variable <lower-case scene>_ENTER_CNT,
  // takes the scene's container from the scene state manager (loading it on
  // first use) and binds the named object, or the root when the name is
  // empty or not found.
  AnimationCore(const std::string& sceneName, const std::string& objectName);
  // Gives the container back (deleted with its tree when this was the last
  // host holding it); objects that reported to this host report to the
  // file's next host, if any.
  ~AnimationCore() override;
  AnimationCore(const AnimationCore&) = delete;
  AnimationCore& operator=(const AnimationCore&) = delete;

  // Player events 0..7 of the bound tree's objects; others are ignored.
  void OnObjectEvent(SceneObject* object, int code) override;

  // ---- Input, into the top layer or else the bound root ----
  virtual void MouseDown(int32_t x, int32_t y, int32_t clickCount);
  virtual void MouseUp(int32_t x, int32_t y, int32_t clickCount);
  virtual void MouseMove(int32_t x, int32_t y);
  virtual void MouseDrag(int32_t x, int32_t y);
  virtual void MouseWheel(int32_t delta);
  virtual void KeyUp(int32_t keyCode);
  virtual void KeyDown(int32_t keyCode);
  virtual void KeyChar(wchar_t character);

  // Code 3 (an animation stopped) tells the object's subtree that its
  // animation finished, unless a saved state is being positioned.
  void OnAnimationEvent(int code, AnimationCore* host, SceneObject* object) override;

  // Binds the tree's notices to this host; the only host of a scene also
  // loads the scene's resources and resolves, rewinds and initialises it.
  void Reset();
  void ResolveResources();
  // One framework update: the tree advances by kUpdateStep, then the
  // objects queued for deletion are detached and deleted.
  void Update();
  // Queues an object of the tree (a flying item that arrived) to be
  // detached and deleted after the current update. Queuing it twice, or
  // queuing it and an ancestor, deletes it once; a queued object is dropped
  // from the layer stack. Objects still queued when the host ends are left.
  void DeleteAfterUpdate(SceneObject* object);
  const std::vector<SceneObject*>& GetDeletionQueue() const { return mDeletionQueue; }
  void Draw(Graphics& g);

  SceneObject* FindObject(const std::string& id);
  // Below the start object, or below the root when it is null.
  SceneObject* FindObjectUnder(const std::string& id, SceneObject* start);

  // The last pushed layer receives all input. Pushing twice keeps one entry;
  // popping an object that is not pushed changes nothing.
  void PushLayer(SceneObject* object);
  void PopLayer(SceneObject* object);

  // A new object of the type name (a plain object for an unknown name),
  // reset, with the id, flagged as made at run time, linked under the
  // parent (before the sibling, first, or last) and given one animation
  // whose key at frame 0 holds the class defaults. Null (and nothing made)
  // when the parent already has a child of that id.
  SceneObject* CreateObject(const std::string& typeName, const std::string& id, SceneObject* parent, bool atFront,
                            SceneObject* beforeSibling);

  // Ready-made objects through CreateObject, their key at frame 0 filled,
  // then rewound, coloured, placed and initialised; (x, y) is the position.
  // Their classes live above the engine (see RunTimeObjectServices.h): null until
  // that library is registered, and null when the id is taken.
  // A sprite of the image's cell size.
  SceneObject* CreateSprite(const std::string& id, SceneObject* parent, float x, float y, Image* image, bool atFront);
  // The text itself, in a box of its one-line width and the font's height.
  SceneObject* CreateText(const std::string& id, SceneObject* parent, float x, float y, const std::wstring& text,
                          const std::string& fontId, int32_t alignment, bool atFront);
  // A 209 x 39 button with the label itself.
  SceneObject* CreateButton(const std::string& id, SceneObject* parent, float x, float y, const std::wstring& label,
                            const std::string& fontId, Image* image, bool atFront);
  // A check box of the image's cell size.
  SceneObject* CreateCheckBox(const std::string& id, SceneObject* parent, float x, float y, Image* image, bool atFront);
  // An empty text in the quad, framed by the images of the prefix.
  SceneObject* CreateBorder(const std::string& id, SceneObject* parent, float x, float y, const SceneQuad& quad,
                            const std::string& imagePrefix, bool atFront, SceneObject* beforeSibling);
  // A "particle_system" with "_iNumPart" and "_iNumEmitter" set from the
  // counts (kept as properties when its class does not take them). Made
  // here, through the attributes, whatever library holds the class.
  SceneObject* CreateParticleSystem(const std::string& id, SceneObject* parent, float x, float y, int32_t particleCount,
                                    int32_t emitterCount, bool atFront);

  SceneObject* GetRoot() const { return mRoot; }
  AnimationContainer* GetContainer() const { return mContainer; }
  int32_t GetRunningCount() const { return mRunningCount; }
  int32_t GetPausedCount() const { return mPausedCount; }
  int32_t GetEntryCount() const { return mEntryCount; }
  const std::vector<SceneObject*>& GetLayers() const { return mLayers; }

  // ---- Fields ----
  SceneObject* mRoot = nullptr;  // not owned
  AnimationListener* mListener = nullptr;
  AnimationContainer* mContainer = nullptr;
  std::string mObjectName;
  int32_t mRunningCount = 0;
  int32_t mPausedCount = 0;
  std::vector<SceneObject*> mLayers;  // not owned
  int32_t mEntryCount = 0;
  std::vector<SceneObject*> mDeletionQueue;  // deleted after the update

 private:
  SceneObject* InputTarget() const;
  void Notify(int code, SceneObject* object);
  void DeleteQueuedObjects();

  // The scene when there is no scene state manager to share it.
  std::unique_ptr<AnimationContainer> mOwnContainer;
};

}  // namespace Orvo
