// The scene host: binding, updates, drawing, layers and run-time objects.
#include "scene/host/AnimationCore.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/util/StringUtils.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/files/AnimationContainer.h"
#include "scene/host/RunTimeObjectServices.h"
#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

// Binds a host to a scene, shared through the scene state manager or loaded privately when there
// is none, and runs it from there. Input goes to the topmost layer or, without layers, to the
// bound root, which may be the whole scene or one named object in it. Object player events come
// back through OnObjectEvent, which keeps the running and paused counts and passes the events on
// to the listener. Deletions asked for during an update wait in a queue until the tree walk is
// over. Objects made at run time are added to the same tree.
AnimationCore::AnimationCore(const std::string& sceneName, const std::string& objectName) {
  // Only the scene name is lowered: "Intro" counts its entries in "intro_ENTER_CNT".
  const std::string enterVariable = ToLowerString(sceneName) + "_ENTER_CNT";
  if (gSceneStateManager != nullptr) {
    int32_t entered = 0;
    gSceneStateManager->GetIntVar(enterVariable, &entered);
    mEntryCount = entered + 1;
    // The new count is stored before the scene is acquired, so anything that reads the variable
    // during the acquisition already sees this entry.
    gSceneStateManager->SetIntVar(enterVariable, mEntryCount);
    mContainer = gSceneStateManager->AcquireScene(sceneName, this);
  } else {
    mEntryCount = 1;
    // Here the host owns the container, which ends with it; mContainer points at whichever
    // container is in use, so the rest of the class need not tell the two cases apart.
    mOwnContainer = std::make_unique<AnimationContainer>();
    mOwnContainer->Load(sceneName, this);
    mOwnContainer->FitToScreen();
    mContainer = mOwnContainer.get();
  }
  mContainer->AttachHost(this);
  if (!objectName.empty()) mRoot = mContainer->FindObject(objectName);
  // An empty object name, or one the scene does not contain, binds the host to the whole scene.
  if (mRoot == nullptr) mRoot = &mContainer->GetRoot();
  mRoot->mOwner = this;
  mObjectName = objectName;
}

namespace {

// Objects of the tree that report to the ending host report to the next one.
void HandOverListener(SceneObject* object, SceneObjectListener* from, SceneObjectListener* to) {
  // Objects that report to someone else keep their listener; `to` is null when no other host is
  // left.
  if (object->mObjectListener == from) object->mObjectListener = to;
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling())
    HandOverListener(child, from, to);
}

}  // namespace

AnimationCore::~AnimationCore() {
  // Detaching comes first so that GetHost below names the next host and not this one. The release
  // comes last because the tree must still exist while its listeners are handed over.
  mContainer->DetachHost(this);
  // Another host may keep the file, and its objects, alive.
  HandOverListener(&mContainer->GetRoot(), this, mContainer->GetHost());
  if (mOwnContainer == nullptr && gSceneStateManager != nullptr) gSceneStateManager->ReleaseScene(mContainer);
}

void AnimationCore::Reset() {
  // The listener is set before the rewind and initialisation, so what they report reaches this
  // host.
  mRoot->SetListenerTree(this);
  const int32_t holders =
      mOwnContainer != nullptr || gSceneStateManager == nullptr ? 1 : gSceneStateManager->GetReferenceCount(mContainer);
  // A sole holder may reload the resources and restart the whole tree. With two or more holders
  // only the part below this host's root is rewound and initialised, since the others are showing
  // the same objects.
  if (holders <= 1) {
    mContainer->Reload();
  } else {
    mRoot->RewindAnimationTree(true);
    mRoot->InitTree();
  }
}

void AnimationCore::ResolveResources() { mRoot->ResolveResources(); }

void AnimationCore::Update() {
  mRoot->UpdateTree(kUpdateStep);
  // Runs after the walk, so no object is freed while UpdateTree may still be standing on it.
  DeleteQueuedObjects();
}

void AnimationCore::DeleteAfterUpdate(SceneObject* object) {
  // The bound root cannot be queued, and an object already in the queue is not added again.
  if (object == nullptr || object == mRoot) return;
  if (std::find(mDeletionQueue.begin(), mDeletionQueue.end(), object) == mDeletionQueue.end())
    mDeletionQueue.push_back(object);
}

namespace {

// An object counts as part of its own subtree; a null object belongs to none, which lets cleared
// queue entries pass through.
bool IsInSubtree(const SceneObject* object, const SceneObject* top) {
  for (; object != nullptr; object = object->mParent) {
    if (object == top) return true;
  }
  return false;
}

}  // namespace

void AnimationCore::DeleteQueuedObjects() {
  // A deleted subtree takes its queued descendants out of the list before
  // they dangle; objects queued while deleting wait for the next update.
  std::vector<SceneObject*> queue;
  queue.swap(mDeletionQueue);
  for (size_t i = 0; i < queue.size(); ++i) {
    SceneObject* object = queue[i];
    // The bound root and what holds it stay.
    if (object == nullptr || IsInSubtree(mRoot, object)) continue;
    for (size_t j = i + 1; j < queue.size(); ++j) {
      // For a queue of a panel and then its button, the button's entry becomes null before the
      // panel is deleted and takes the button with it. In the opposite order the button goes first
      // and unlinks itself, and the panel follows.
      if (IsInSubtree(queue[j], object)) queue[j] = nullptr;
    }
    // A layer inside the deleted subtree must go as well, or InputTarget could return a freed
    // object.
    std::erase_if(mLayers, [object](const SceneObject* layer) { return IsInSubtree(layer, object); });
    delete object;  // unlinks itself from its parent
  }
}

void AnimationCore::Draw(Graphics& g) { mRoot->DrawTree(g); }

SceneObject* AnimationCore::FindObject(const std::string& id) { return mRoot->FindObject(id); }

SceneObject* AnimationCore::FindObjectUnder(const std::string& id, SceneObject* start) {
  return (start != nullptr ? start : mRoot)->FindObject(id);
}

void AnimationCore::PushLayer(SceneObject* object) {
  // An object that is already a layer keeps its place; pushing it again does not bring it to the
  // top.
  if (object != nullptr && std::find(mLayers.begin(), mLayers.end(), object) == mLayers.end())
    mLayers.push_back(object);
}

// Removes the object wherever it stands: popping A from layers A, B leaves B on top, and popping B
// gives the input back to A.
void AnimationCore::PopLayer(SceneObject* object) { std::erase(mLayers, object); }

SceneObject* AnimationCore::InputTarget() const { return mLayers.empty() ? mRoot : mLayers.back(); }

void AnimationCore::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  // The target is picked once, so a layer pushed or popped by one pass does not redirect the next.
  // The passes run in order until one of them returns true.
  SceneObject* target = InputTarget();
  if (target->MouseDownCaptureTree(x, y, clickCount)) return;
  if (target->DispatchMouseDown(x, y, clickCount)) return;
  target->MouseDownFallbackTree(x, y, clickCount);
}

void AnimationCore::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  SceneObject* target = InputTarget();
  if (target->MouseUpBroadcastTree(x, y, clickCount)) return;
  if (target->MouseUpTree(x, y, clickCount)) return;
  target->MouseUpBroadcastTreeChildrenFirst(x, y, clickCount);
}

void AnimationCore::MouseMove(int32_t x, int32_t y) { InputTarget()->MouseMoveTree(x, y); }

void AnimationCore::MouseDrag(int32_t x, int32_t y) { InputTarget()->MouseMoveTree(x, y); }

void AnimationCore::MouseWheel(int32_t delta) { InputTarget()->MouseWheelTree(delta); }

void AnimationCore::KeyUp(int32_t keyCode) { InputTarget()->KeyUpTree(keyCode); }

void AnimationCore::KeyDown(int32_t keyCode) { InputTarget()->KeyDownTree(keyCode); }

void AnimationCore::KeyChar(wchar_t character) { InputTarget()->KeyCharTree(character); }

void AnimationCore::Notify(int code, SceneObject* object) {
  if (mListener != nullptr) mListener->OnAnimationEvent(code, this, object);
}

// When two objects start and then stop, the listener gets kFirstStarted and kStarted, then
// kStarted, then kStopped, and finally kStopped and kLastStopped.
void AnimationCore::OnObjectEvent(SceneObject* object, int code) {
  switch (code) {
    case SceneObjectPlayer::kStarted:
      // The count is raised after the notices, so kFirstStarted goes out while it is still 0.
      if (mRunningCount == 0) Notify(kFirstStarted, object);
      Notify(kStarted, object);
      ++mRunningCount;
      break;
    case SceneObjectPlayer::kStopped:
      // A stop the host never saw start (its tree was bound mid-run) does
      // not drive the counts below zero.
      if (mRunningCount > 0) --mRunningCount;
      // An object that stops while paused leaves the paused count too.
      if (object->mPlayer.IsPaused() && mPausedCount > 0) --mPausedCount;
      Notify(kStopped, object);
      // The count is read again after kStopped: if the listener started another animation in
      // reply, the host is not idle and kLastStopped is not sent.
      if (mRunningCount == 0) Notify(kLastStopped, object);
      break;
    case SceneObjectPlayer::kRewound: Notify(kRewound, object); break;
    case SceneObjectPlayer::kLooped: Notify(kLooped, object); break;
    case SceneObjectPlayer::kKeyReached: Notify(kKeyReached, object); break;
    case SceneObjectPlayer::kStep: Notify(kStep, object); break;
    case SceneObjectPlayer::kPaused:
      ++mPausedCount;
      Notify(kPaused, object);
      break;
    case SceneObjectPlayer::kResumed:
      if (mPausedCount > 0) --mPausedCount;
      Notify(kResumed, object);
      break;
    default: break;  // the transform notice and anything else
  }
}

void AnimationCore::OnAnimationEvent(int code, AnimationCore* /*host*/, SceneObject* object) {
  // Turns a stopped animation into a script event carrying the object's id, with 1 for a looping
  // animation and 0 for any other or none. Nothing is sent while the manager is seeking.
  if (code != kStopped || object == nullptr || gSceneStateManager == nullptr || gSceneStateManager->IsSeeking()) return;
  const SceneAnimation* animation = object->GetCurrentAnimation();
  const SceneEvent event(EVENT_ANIMATION_FINISHED, object->mId, animation != nullptr && animation->GetLoop() ? 1 : 0);
  object->DispatchEvent(event, false);
}

SceneObject* AnimationCore::CreateObject(const std::string& typeName, const std::string& id, SceneObject* parent,
                                         bool atFront, SceneObject* beforeSibling) {
  SceneObject* object = CreateObjectByTypeName(typeName, this);
  // Reset runs before the id and the run-time mark are set, so it cannot clear them.
  object->Reset();
  object->mId = id;
  object->mCreatedAtRunTime = true;
  if (parent != nullptr) {
    SceneObject* placed = object;
    // A given sibling decides the place and atFront is then ignored. Without a parent the object
    // is returned unlinked, and placing it is left to the caller.
    if (beforeSibling != nullptr) {
      parent->InsertChildBefore(object, beforeSibling);
    } else if (atFront) {
      placed = parent->AddChildFirst(object);
    } else {
      placed = parent->AddChildLast(object);
    }
    // Getting back a pointer other than the new object means the parent did not take it, so it is
    // still ours to delete.
    if (placed != object) {
      DebugLog("%s: an object \"%s\" already stands in \"%s\"; none made", mContainer->GetSceneName(), id, parent->mId);
      delete object;
      return nullptr;
    }
  }
  // The object gets an unnamed animation with a key at frame 0, filled from a fresh key of its own
  // type. Callers can then set its starting state through that key, as CreateParticleSystem does
  // with the position.
  SceneAnimation* animation = object->AddAnimation("");
  std::unique_ptr<SceneObjectKey> key(object->CreateKey());
  if (animation != nullptr && key != nullptr) {
    key->mFrame = 0;
    animation->AddKey(0);
    if (SceneObjectKey* stored = animation->GetKeyAt(0)) stored->CopyFrom(key.get());
  }
  return object;
}

SceneObject* AnimationCore::CreateSprite(const std::string& id, SceneObject* parent, float x, float y, Image* image,
                                         bool atFront) {
  // This maker and the text, button, check box and border makers below leave the construction to
  // the run-time object services, passing this host along.
  return GetRunTimeObjectServices().CreateSprite(*this, id, parent, ScenePoint(x, y), image, atFront);
}

SceneObject* AnimationCore::CreateText(const std::string& id, SceneObject* parent, float x, float y,
                                       const std::wstring& text, const std::string& fontId, int32_t alignment,
                                       bool atFront) {
  return GetRunTimeObjectServices().CreateText(*this, id, parent, ScenePoint(x, y), text, fontId, alignment, atFront);
}

SceneObject* AnimationCore::CreateButton(const std::string& id, SceneObject* parent, float x, float y,
                                         const std::wstring& label, const std::string& fontId, Image* image,
                                         bool atFront) {
  return GetRunTimeObjectServices().CreateButton(*this, id, parent, ScenePoint(x, y), label, fontId, image, atFront);
}

SceneObject* AnimationCore::CreateCheckBox(const std::string& id, SceneObject* parent, float x, float y, Image* image,
                                           bool atFront) {
  return GetRunTimeObjectServices().CreateCheckBox(*this, id, parent, ScenePoint(x, y), image, atFront);
}

SceneObject* AnimationCore::CreateBorder(const std::string& id, SceneObject* parent, float x, float y,
                                         const SceneQuad& quad, const std::string& imagePrefix, bool atFront,
                                         SceneObject* beforeSibling) {
  return GetRunTimeObjectServices().CreateBorder(*this, id, parent, ScenePoint(x, y), quad, imagePrefix, atFront,
                                                 beforeSibling);
}

SceneObject* AnimationCore::CreateParticleSystem(const std::string& id, SceneObject* parent, float x, float y,
                                                 int32_t particleCount, int32_t emitterCount, bool atFront) {
  SceneObject* object = CreateObject("particle_system", id, parent, atFront, nullptr);
  if (object == nullptr) return nullptr;
  const std::pair<const char*, int32_t> counts[] = {{"_iNumPart", particleCount}, {"_iNumEmitter", emitterCount}};
  for (const auto& [name, count] : counts) {
    const std::string value = std::to_string(count);
    // The same rule as for attributes read from a scene file: what the object does not accept as
    // an attribute is kept as a property.
    if (!object->SetAttribute(name, value)) object->SetProperty(name, value);
  }
  SceneAnimation* animation = object->GetCurrentAnimation();
  // The position goes into the key and not straight into the object, so it has to be written
  // before the rewind below.
  if (SceneObjectKey* key = animation != nullptr ? animation->GetKeyAt(0) : nullptr) key->mPosition = ScenePoint(x, y);
  object->RewindAnimationTree(true);
  object->UpdateColorTree();
  object->UpdateTransformTree();
  // Initialisation comes last, when the counts, position, colours and transforms are in place.
  object->InitTree();
  return object;
}

}  // namespace Orvo
