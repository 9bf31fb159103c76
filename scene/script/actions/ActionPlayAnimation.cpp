// The animation action and the request it applies to the target object.

#include "scene/script/actions/ActionPlayAnimation.h"

#include "core/util/StringUtils.h"
#include "scene/script/actions/ScriptObjectPath.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

namespace {

// Reads an operation and a start frame from the script and applies them to one object. Execute
// resolves "_sObjName" to a scene and an object id. If the other scene has no loaded container, it
// changes the saved state; otherwise it offers an AnimationRequest to the objects of the tree
// until an id matches. The request's found flag becomes the result of Execute, and so decides
// whether RunActions goes on to the action's children.
struct OperationName {
  const char* name;
  int32_t operation;
};

// Plain playing has no row: a value not listed here leaves mOperation as it was, which is
// kAnimPlay from the start.
constexpr OperationName kOperationNames[] = {
    {"stop", kAnimStop},          {"pause", kAnimPause},
    {"continue", kAnimContinue},  {"begin", kAnimBegin},
    {"end", kAnimEnd},            {"play_single", kAnimPlaySingle},
    {"play_wait_end", kAnimPlayWaitEnd},
};

// A scene that is not loaded keeps the change in its saved state.
void ChangeSavedState(const std::string& path, int32_t operation) {
  if (gSceneStateManager == nullptr) return;
  switch (operation) {
    case kAnimPlay:
      gSceneStateManager->SetSavedPlayState(path, 1, 0.0f);
      break;
    case kAnimStop:
      gSceneStateManager->SetSavedPlayState(path, 0, 0.0f);
      break;
    case kAnimPause:
      gSceneStateManager->SetSavedPlay(path, false);
      break;
    case kAnimContinue:
      gSceneStateManager->SetSavedPlay(path, true);
      break;
    // The remaining operations leave the saved state as it is, and Execute still reports success
    // for them.
    default:
      break;
  }
}

}  // namespace

bool ApplyAnimationRequest(SceneObject& object, AnimationRequest& request) {
  // The empty name is refused first, as it would otherwise match an object without an id.
  if (request.targetName.empty() || request.targetName != object.mId) return false;
  switch (request.operation) {
    case kAnimPlay:
      if (request.startFrame != 0) {
        object.SeekAnimationFrameTree(static_cast<uint32_t>(request.startFrame), true);
      } else {
        object.RewindAnimationTree(true);
        object.PlayAnimationTree(true);
      }
      break;
    case kAnimStop:
      object.StopAnimationTree(true);
      break;
    case kAnimPause:
      object.PauseAnimationTree(true);
      break;
    case kAnimContinue:
      object.ResumeAnimationTree(true);
      break;
    case kAnimBegin:
      object.RewindAnimationTree(true);
      break;
    case kAnimEnd:
      object.FinishAnimationTree(true);
      break;
    case kAnimPlaySingle:
      object.RewindAnimationTree(false);
      object.PlayAnimationTree(false);
      break;
    case kAnimPlayWaitEnd:
      // A running animation is left to go on instead of being started again; the request still
      // counts as found.
      if (!object.mPlayer.IsRunning()) object.PlayAnimationTree(false);
      break;
    default:
      break;
  }
  // Found means that the id matched, not that anything changed, so an unknown operation also ends
  // the search here.
  request.found = true;
  return true;
}

bool ApplyAnimationRequestTree(SceneObject& object, AnimationRequest& request) {
  return ApplyToFirstMatch(object, [&](SceneObject& o) { return ApplyAnimationRequest(o, request); });
}

bool ActionPlayAnimation::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_sOperation") {
    for (const OperationName& entry : kOperationNames) {
      if (value == entry.name) mOperation = entry.operation;
    }
    return true;
  }
  if (name == "_iStartFrame") {
    ParseInt(value, &mStartFrame);
    return true;
  }
  return SceneAction::SetAttribute(name, value);
}

bool ActionPlayAnimation::Execute(SceneObject* context) {
  const std::string value = GetProperty(*this, "_sObjName");
  const ScriptObjectPath path = ResolveScriptObjectPath(value, *this);
  if (path.otherScene && path.otherContainer == nullptr) {
    ChangeSavedState(path.SavedStatePath(), mOperation);
    return true;
  }
  AnimationRequest request;
  request.targetName = path.objectId;
  request.operation = mOperation;
  request.startFrame = mStartFrame;
  if (!request.targetName.empty()) {
    ApplyAnimationRequestTree(path.SearchRoot(*this), request);
  } else if (value.empty() && context != nullptr) {
    // The context stands in only when "_sObjName" itself is empty. Taking over its id makes the
    // name test pass, and no subtree is searched.
    request.targetName = context->mId;
    ApplyAnimationRequest(*context, request);
  }
  return request.found;
}

}  // namespace Orvo
