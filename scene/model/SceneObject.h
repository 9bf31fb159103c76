#pragma once

// The node of every scene tree. Every element of a scene file becomes a
// SceneObject or an object of a subclass (sprites, texts, buttons, script
// conditions and actions, mini-games), which specialises it through the
// virtual operations below. An object carries its identity (id, type id,
// parent and ordered children), three transform records for placement and
// colour, a world matrix, named key-frame animations played by an embedded
// player, string properties, and the state of a running show or hide effect.
//
// The fields are public: the loader, the host, the scripts and the object
// classes all read and write them, as the scene files' data model does.
// Coordinates are scene pixels, x right and y down; angles are radians.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/widgets/ChangeDue.h"
#include "core/math/Matrix3x3.h"
#include "render/image/RgbaColor.h"
#include "scene/animation/SceneAnimation.h"
#include "scene/animation/SceneObjectKey.h"
#include "scene/animation/SceneObjectPlayer.h"
#include "scene/factory/SceneTypeIds.h"
#include "scene/model/EffectMesh.h"
#include "scene/model/IntrusiveList.h"
#include "scene/model/SceneGeometry.h"
#include "scene/model/SceneObjectListener.h"
#include "scene/model/SceneTransform.h"

namespace Orvo {

class AnimationContainer;
class AnimationCore;
class Graphics;
class InterListener;
class SceneEffect;
class cParticleSystem;
struct SceneEvent;

class SceneObject : public SceneObjectPlayerListener, public ilist_node_d {
 public:
  using PropertyMap = std::map<std::string, std::string>;
  using ChildList = IntrusiveList<SceneObject>;

  // With init the object is reset, its type id set to 0 and its player bound
  // to it. A subclass passes false and does the same itself once its own
  // fields exist, so that CreateKey makes the subclass's key.
  SceneObject(AnimationCore* owner, bool init);
  // Deletes the children, the effect mesh, the properties, the player and
  // the animations, then unlinks the object from its parent.
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // ---- Virtual operations, in their table order ------------------------

  // Events of the embedded player: a slave follows its run (started sets,
  // stopped clears derivedActive); codes 0..7 go to the object listener.
  void OnPlayerEvent(SceneObjectPlayer* player, int code) override;
  virtual SceneObjectKey* CreateKey();
  // Null is ignored. Marks the object and its subtree dirty.
  virtual void ApplyKey(const SceneObjectKey* key);
  // Writes the animated transform into the key; null gives null.
  virtual SceneObjectKey* CaptureKey(SceneObjectKey* key);
  // Deletes the children and animations (the player is stopped first),
  // empties the properties, and resets draw mode, visibility,
  // property inheritance and the slave flag.
  virtual void Reset();
  // Replaces the current animation by a run from the present pose to the key.
  virtual bool AnimateToKey(const SceneObjectKey* key);
  // One attribute of the object's element; false leaves it to become a
  // property.
  virtual bool SetAttribute(const std::string& name, const std::string& value);
  virtual void SetProperty(const std::string& name, const std::string& value);
  // The base reaches the children; overrides call it.
  virtual void ResolveResources();
  virtual void Update(float dt);
  // Combined geometry and the local matrix into worldMatrix.
  virtual void ComputeLocalTransform();
  // Object event 8 to the listener.
  virtual void NotifyTransformChanged();
  virtual void Draw(Graphics& g);
  virtual void DrawTree(Graphics& g);
  // Whether drawing this object does nothing but draw through the Graphics
  // it is given, so that drawing it once more, anywhere, changes nothing.
  // Each class answers for itself alone: a subclass that has not looked at
  // its own drawing answers false.
  virtual bool HasSideEffectFreeDraw() const;
  // The same for the whole subtree DrawTree would walk.
  bool IsTreeDrawSideEffectFree() const;
  // How many more updates leave this object's picture as it is when no
  // input comes (app/widgets/ChangeDue.h). As above, each class answers for
  // itself alone; one that has not looked at its own update cannot tell.
  virtual int32_t UpdatesUntilChange() const;
  // The same for the whole subtree UpdateTree would walk.
  int32_t UpdatesUntilChangeTree() const;
  // What SceneObject::Update may change: a playing animation, a running
  // effect, a moved transform change the picture at the next update.
  int32_t BaseUpdatesUntilChange() const;
  virtual void OnInit() {}
  virtual void LoadState() {}
  virtual void SaveState() {}
  virtual void OnGameLoaded();
  virtual void OnGameSaving();
  virtual void OnLoaded() {}
  virtual bool DispatchMouseDown(int32_t x, int32_t y, int32_t clickCount);
  virtual void MouseMove(int32_t x, int32_t y);
  virtual bool MouseDown(int32_t x, int32_t y, int32_t clickCount);
  virtual bool MouseUp(int32_t x, int32_t y, int32_t clickCount);
  virtual void KeyUp(int32_t /*keyCode*/) {}
  virtual void KeyDown(int32_t /*keyCode*/) {}
  virtual void KeyChar(wchar_t /*character*/) {}
  virtual void MouseWheel(int32_t /*delta*/) {}
  virtual bool MouseUpBroadcast(int32_t x, int32_t y, int32_t clickCount);
  virtual bool MouseDownCapture(int32_t x, int32_t y, int32_t clickCount);
  virtual bool MouseDownFallback(int32_t x, int32_t y, int32_t clickCount);
  // Shows or hides through the base visible flag; hiding drops an effect
  // mesh. Recomputes the colours of the subtree.
  virtual void SetVisible(bool visible);
  virtual bool GetVisibility() const { return mVisibility; }
  virtual SceneQuad GetLocalQuad() const;
  virtual SceneQuad GetPlacedQuad() const;
  virtual SceneQuad GetWorldQuad() const;
  virtual bool HitTest(int32_t x, int32_t y);
  // Conditions return 2 (or 6, 10) to fire.
  virtual int TestEvent(const SceneEvent& event);
  // Actions; true runs the action's own children.
  virtual bool Execute(SceneObject* context);
  virtual bool IsAction() const;
  virtual bool IsCondition() const;
  virtual bool GetRandomPoint(ScenePoint* point);
  virtual void OnEffectFinished(const SceneEffect* effect);
  // A copy of the object and its subtree, made through the object factory,
  // linked under newParent unless it already has a child with newId.
  virtual SceneObject* Clone(const std::string& newId, SceneObject* newParent);
  // Builds the dissolve or rise mesh; plain objects have none.
  virtual void StartDissolve(const SceneEffect* effect, cParticleSystem* particles);
  virtual bool IsGameObject() const { return false; }
  virtual void OnButtonClicked(const std::string& /*name*/) {}
  virtual void OnMouseItemTaken(const std::string& /*name*/) {}
  virtual void OnMouseItemDropped() {}
  virtual void OnPause() {}
  virtual void OnResume() {}
  // Parameters of a horde controller; the base ignores them.
  virtual void ApplyControl(const std::string& parameters, SceneObject* controller);

  // ---- Properties --------------------------------------------------------

  // "_bCursor" is "1" or "true".
  bool IsCursorObject() const;
  bool HasProperty(const std::string& name) const { return mProperties.contains(name); }
  // Typed reads of a property; an absent or malformed value reads as the
  // fallback (0, false, the empty string). Booleans take "1" or "true".
  int32_t GetIntProperty(const std::string& name, int32_t fallback = 0) const;
  bool GetBoolProperty(const std::string& name, bool fallback = false) const;
  float GetFloatProperty(const std::string& name, float fallback = 0.0f) const;
  void SetIntProperty(const std::string& name, int32_t value);
  void SetBoolProperty(const std::string& name, bool value);
  void SetFloatProperty(const std::string& name, float value);

  // ---- Geometry and identity ----------------------------------------------

  ScenePoint WorldToLocal(const ScenePoint& point) const;
  ScenePoint GetWorldOrigin() const;
  SceneQuad QuadToWorld(const SceneQuad& quad) const;
  SceneQuad QuadWorldToLocal(const SceneQuad& quad) const;
  // This object's world quad in the space of another object.
  SceneQuad GetQuadInSpaceOf(const SceneObject& other) const;
  void AccumulateBounds(ScenePoint* min, ScenePoint* max) const;
  // Moves the object so that its combined position is the point.
  void PlaceAt(const ScenePoint& point);
  void SetBaseColor(const RgbaColor& color);
  void SetAlpha(int32_t alpha);
  bool IsEffectivelyVisible() const;
  bool IsMiniGame() const { return mTypeId >= kTypeFirstMiniGame && mTypeId <= kTypeLastMiniGame; }
  bool IsParticleType() const { return mTypeId == kTypeParticleSystem || mTypeId == kTypeParticleEmitter; }
  // Objects whose state the scene state manager keeps.
  bool IsSavedObject() const;
  SceneAnimation* GetCurrentAnimation() const { return mCurrentAnimation; }
  // Appends an empty animation; the first one becomes current.
  SceneAnimation* AddAnimation(const std::string& id);
  // Stops the player; the empty id selects the first animation.
  bool SelectAnimation(const std::string& id);
  // id.parent.....root.scene
  std::string GetPath() const;
  // The scene file's cache key, ".", and the name.
  std::string MakeScenePath(const std::string& name) const;

  // The loaded scene file the object belongs to: its own link, else its
  // nearest ancestor's. It lives as long as the tree.
  AnimationContainer* GetContainer() const;
  // The scene host: through the container while there is one, so a host
  // that ended is never reached; else the host that made the object.
  AnimationCore* GetOwner() const;

  // ---- Colour and matrices -----------------------------------------------

  void UpdateColor();
  // Identity, local transform, parent product, notification.
  void UpdateWorldMatrix();

  // ---- Child list and searches (null stands for the end position) --------

  // The first child of the id in list order. A long list keeps an index of
  // its ids, so a scene of many siblings loads in linear time; an object in
  // a list changes its id through SetAttribute, which tells its parent.
  SceneObject* FindChild(const std::string& id) const;
  // A duplicate id returns the existing child and adds nothing.
  SceneObject* AddChildLast(SceneObject* child);
  SceneObject* AddChildFirst(SceneObject* child);
  // Before the child with the sibling's id, or at the end.
  void InsertChildBefore(SceneObject* child, const SceneObject* sibling);
  // Unlinks the child with the object's id; null when none.
  SceneObject* DetachChild(const SceneObject* object);
  void DeleteChildren();
  SceneObject* FindObject(const std::string& id);
  SceneObject* FindByType(int32_t type);
  SceneObject* FirstChild() const { return mChildren.First(); }
  SceneObject* LastChild() const { return mChildren.Last(); }
  SceneObject* NextSibling() const { return ChildList::Next(this); }
  SceneObject* PrevSibling() const { return ChildList::Prev(this); }
  size_t ChildCount() const { return mChildren.Size(); }

  // ---- Walks -------------------------------------------------------------

  void UpdateTree(float dt);
  bool MouseDownCaptureTree(int32_t x, int32_t y, int32_t clickCount);
  bool MouseDownFallbackTree(int32_t x, int32_t y, int32_t clickCount);
  bool MouseUpTree(int32_t x, int32_t y, int32_t clickCount);
  bool MouseUpBroadcastTree(int32_t x, int32_t y, int32_t clickCount);
  bool MouseUpBroadcastTreeChildrenFirst(int32_t x, int32_t y, int32_t clickCount);
  void MouseMoveTree(int32_t x, int32_t y);
  void KeyUpTree(int32_t keyCode);
  void KeyDownTree(int32_t keyCode);
  void KeyCharTree(wchar_t character);
  void MouseWheelTree(int32_t delta);
  void ButtonClickedTree(const std::string& name);
  void MouseItemTakenTree(const std::string& name);
  void MouseItemDroppedTree();
  void PauseTree();
  void ResumeTree();
  void InitTree();
  void LoadStateTree();
  void SaveStateTree();
  void GameLoadedTree();
  void GameSavingTree();
  void AccumulateBoundsTree(ScenePoint* min, ScenePoint* max) const;
  void SetListenerTree(SceneObjectListener* listener);
  void SetInterListenerTree(InterListener* listener);
  // The loaded file's link on every object of the subtree.
  void SetContainerTree(AnimationContainer* container);
  void MarkTransformDirtyTree();
  void UpdateColorTree();
  void UpdateTransformTree();
  void PostLoadTree();
  // Skipped for input: not effectively visible, or running an effect.
  bool IsSkippedForInput() const { return !mEffectiveVisible || mCurrentEffect != nullptr; }

  // ---- Layers, tutorials and looping sounds -----------------------------

  void SortChildrenByLayer();
  bool IsTutorialBlocked() const;
  void ShowTutorialTree(const std::string& tutorial);
  void HideTutorialTree(const std::string& tutorial);
  void StartLoopSound(const std::string& soundId, float volume, int32_t loop);
  void StopLoopSound(const std::string& soundId);
  void StartLoopSoundsTree();
  void StopLoopSoundsTree();

  // ---- Animation walks ---------------------------------------------------

  void PlayAnimationTree(bool recursive);
  void SeekAnimationTree(float time, bool recursive);
  void SeekAnimationFrameTree(uint32_t frame, bool recursive);
  void StopAnimationTree(bool recursive);
  void PauseAnimationTree(bool recursive);
  void ResumeAnimationTree(bool recursive);
  void RewindAnimationTree(bool recursive);
  void FinishAnimationTree(bool recursive);
  void SeekAnimationTreeUnsaved(float time);
  void ShowAnimationTimeTreeUnsaved(float time);
  void SetAnimationProgressTree(float fraction);

  // ---- Script dispatch and effects (with the script engine and effects) ---

  int DispatchEvent(const SceneEvent& event, bool includeHidden);
  bool RunActions(SceneObject* context);
  SceneObject* GetScriptContext();
  bool ContainsChangeLocation() const;
  void StartEffect(const SceneEffect* effect, float offsetX, float offsetY, cParticleSystem* particles);
  void StartShowEffect();
  void StartHideEffect();
  // True while the effect still runs after the step.
  static bool StepEffect(const SceneEffect* effect, SceneObject* object, int32_t dtMs, cParticleSystem* particles);

  // ---- Fields, in their declared order -----------------------------------

  AnimationCore* mOwner;
  ChildList mChildren;
  SceneObject* mParent = nullptr;
  std::string mId;
  SceneTransform mAnimatedTransform;
  SceneTransform mBaseTransform;
  SceneTransform mCombinedTransform;
  std::vector<std::unique_ptr<SceneAnimation>> mAnimations;
  SceneObjectPlayer mPlayer;
  SceneObjectListener* mObjectListener = nullptr;
  int32_t mDrawMode = 0;
  bool mVisibility = true;
  bool mInheritProperties = true;
  PropertyMap mProperties;
  InterListener* mInterListener = nullptr;
  // Set and cleared by the hovered child itself; never shared by a clone.
  SceneObject* mHoverChild = nullptr;
  int32_t mTypeId = kTypeDummy;  // a SceneTypeId
  const SceneEffect* mCurrentEffect = nullptr;
  int32_t mEffectTime = 0;
  ScenePoint mEffectOffset;
  std::unique_ptr<EffectMesh> mEffectMesh;
  bool mCreatedAtRunTime = false;
  // The base colour as loaded: remembered after loading, and until then the
  // colour every object is loaded with, so an object that its scene's
  // on_init shows keeps its colour instead of the black of a bare RgbaColor.
  RgbaColor mSavedBaseColor{255, 255, 255, 255};
  bool mDerivedActive = false;
  bool mEffectiveVisible = false;
  RgbaColor mEffectiveColor;
  bool mTransformDirty = false;
  Matrix3x3 mWorldMatrix;
  bool mIsSlave = false;
  SceneAnimation* mCurrentAnimation = nullptr;
  // The loaded scene file, set by the loader on every object it reads (and
  // copied by Clone); null for objects made outside a file.
  AnimationContainer* mContainer = nullptr;

 private:
  // ---- The child index --------------------------------------------------
  // Lists shorter than this are searched child by child.
  static constexpr size_t kIndexedChildCount = 32;
  // Keeps the index up to date with a child that joined (at the front or
  // not) or left the list; drops it where that cannot be done exactly.
  void IndexChildAdded(SceneObject* child, bool atFront);
  void IndexChildRemoved(const SceneObject* child);
  void DropChildIndex() const { mChildIndex.reset(); }

  struct ChildIndex {
    std::unordered_map<std::string, SceneObject*> firstById;
    // Two children share an id (placed by InsertChildBefore): a removal or
    // reordering then drops the index rather than work out the new first.
    bool repeats = false;
  };
  // Made by FindChild once the list is long; null until then and after a
  // change that it cannot follow.
  mutable std::unique_ptr<ChildIndex> mChildIndex;

 protected:
  // The three steps of construction with init, for subclass constructors
  // whose own init argument is true: reset, type id 0, player bound.
  void InitObject();
};

// The property value, or the empty string when absent.
std::string GetProperty(const SceneObject& object, const std::string& name);
void RemoveProperty(SceneObject& object, const std::string& name);

// The object factory: a new object of the class of the type id, owned by the
// caller, with that type id stored; a plain SceneObject for unknown ids.
SceneObject* CreateSceneObject(int32_t typeId, AnimationCore* host);

}  // namespace Orvo
