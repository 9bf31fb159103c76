// The game dialogs' shared helpers (see GameDialogSupport.h).

#include "frontend/gamedialogs/GameDialogSupport.h"

#include "gameplay/screen/Game.h"
#include "scene/effects/SceneEffect.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

bool ObjectContainsPoint(const SceneObject* object, float x, float y) {
  if (object == nullptr) return false;
  // The quad is in the object's own coordinates, so the window point is converted before the test.
  return object->GetLocalQuad().Contains(object->WorldToLocal(ScenePoint(x, y)));
}

// Each call pops one cursor, so it must run once per closed dialog. The pop does not depend on the
// game having a location.
void ResumeGameAfterDialog(cGame& game) {
  if (SceneObject* location = game.GetLocationRoot()) location->ResumeTree();
  if (gSceneStateManager != nullptr) gSceneStateManager->PopCursor();
}

void StartNamedEffect(SceneObject* object, const std::string& effectName) {
  if (object != nullptr) object->StartEffect(FindSceneEffect(effectName), 0.0f, 0.0f, nullptr);
}

}  // namespace Orvo
