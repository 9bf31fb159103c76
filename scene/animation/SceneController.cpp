// The controller's timeline of play and stop commands, and its key.

#include "scene/animation/SceneController.h"

#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

// Whether the object is still in the subtree: the target may have been
// deleted since a key found it, and its pointer must then not be used.
bool InSubtree(const SceneObject& root, const SceneObject* object) {
  // The root itself counts, so a controller may be its own target. The object pointer is only
  // compared, not dereferenced, which is why a stale pointer may be passed in.
  if (&root == object) return true;
  for (const SceneObject* c = root.FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (InSubtree(*c, object)) return true;
  }
  return false;
}

}  // namespace

// The base gets false because this constructor resets by itself: the qualified Reset below covers
// the base fields too.
SceneControllerKey::SceneControllerKey(bool init) : SceneObjectKey(false) {
  if (init) SceneControllerKey::Reset();
}

void SceneControllerKey::Reset() {
  SceneObjectKey::Reset();
  mCommand = 0;
  mObjectId.clear();
}

bool SceneControllerKey::CopyFrom(const SceneObjectKey* key) {
  // A null key ends here with false. A plain SceneObjectKey still returns true, with command and
  // object id left as they were.
  if (!SceneObjectKey::CopyFrom(key)) return false;
  if (const auto* other = dynamic_cast<const SceneControllerKey*>(key)) {
    mCommand = other->mCommand;
    mObjectId = other->mObjectId;
  }
  return true;
}

bool SceneControllerKey::Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) {
  SceneObjectKey::Interpolate(a, b, t);
  // A command and an id cannot be blended, so the values of a hold until the next segment starts.
  if (const auto* other = dynamic_cast<const SceneControllerKey*>(&a)) {
    mCommand = other->mCommand;
    mObjectId = other->mObjectId;
  }
  return true;
}

bool SceneControllerKey::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "cntrl_cmd") return ParseInt(value, &mCommand);
  if (name == "cntrl_object") {
    mObjectId = value;
    return true;
  }
  return SceneObjectKey::SetAttribute(name, value);
}

SceneController::SceneController(AnimationCore* owner, bool init) : SceneObject(owner, false) {
  if (init) {
    InitObject();
    SceneController::Reset();
  }
}

void SceneController::OnPlayerEvent(SceneObjectPlayer* player, int code) {
  SceneObject::OnPlayerEvent(player, code);
  // The player applies a key before it reports it as reached, so mCommand and mTarget already
  // belong to that key here.
  if (player != &mPlayer || code != SceneObjectPlayer::kKeyReached || mTarget == nullptr) return;
  if (!InSubtree(*this, mTarget)) {
    mTarget = nullptr;
    return;
  }
  // Commands other than these two, such as the default 0, do nothing.
  if (mCommand == SceneControllerKey::kPlay) {
    mTarget->PlayAnimationTree(true);
  } else if (mCommand == SceneControllerKey::kStop) {
    mTarget->StopAnimationTree(true);
  }
}

SceneObjectKey* SceneController::CreateKey() { return new SceneControllerKey(true); }

void SceneController::ApplyKey(const SceneObjectKey* key) {
  SceneObject::ApplyKey(key);
  const auto* controllerKey = dynamic_cast<const SceneControllerKey*>(key);
  if (controllerKey == nullptr) return;
  mCommand = controllerKey->mCommand;
  // ApplyKey also runs on blended steps, so the lookup is limited to a change of id.
  if (controllerKey->mObjectId != mTargetId) {
    mTargetId = controllerKey->mObjectId;
    mTarget = FindObject(mTargetId);
  }
}

void SceneController::Reset() {
  SceneObject::Reset();
  mTarget = nullptr;
  // Clearing the id with the target makes the next key that names an object look it up again.
  mTargetId.clear();
}

}  // namespace Orvo
