// The dispatch walk that offers a script event to the condition objects of a
// subtree, the runner of a fired condition's actions, and the search for the
// object a script belongs to.

#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/ScriptServices.h"

namespace Orvo {

int SceneObject::DispatchEvent(const SceneEvent& event, bool includeHidden) {
  if (!includeHidden && !IsEffectivelyVisible()) return 0;
  int result = 0;
  if (IsCondition()) {
    result = TestEvent(event);
    // A refusing condition hides the whole script below it.
    if (result == 0) return 0;
    if (ScriptServices* game = GetScriptServices()) {
      const std::string task = GetProperty(*this, "_sTask");
      if (!task.empty()) game->CompleteTask(task, GetPath());
    }
    if (RunActions(GetScriptContext())) result |= 1;
  }
  // Children of a fired condition are walked too: conditions nested under
  // its actions see the event after the actions ran.
  for (SceneObject* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
    // A clickable object takes clicks only when the walk starts at it.
    if (event.type == EVENT_CLICK && child->IsGameObject()) continue;
    result |= child->DispatchEvent(event, includeHidden);
  }
  return result;
}

bool SceneObject::RunActions(SceneObject* context) {
  bool handled = false;
  for (SceneObject* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->Execute(context)) {
      child->RunActions(context);
      handled = true;
    }
  }
  return handled;
}

SceneObject* SceneObject::GetScriptContext() {
  SceneObject* object = this;
  while (object != nullptr && (object->IsCondition() || object->IsAction())) object = object->mParent;
  return object;
}

bool SceneObject::ContainsChangeLocation() const {
  if (mTypeId == kTypeChangeLocation) return true;
  for (const SceneObject* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->ContainsChangeLocation()) return true;
  }
  return false;
}

}  // namespace Orvo
