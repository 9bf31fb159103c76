// Hover and clicks of the clickable game object: the hit rule, the context
// cursor offered to the game screen and the click events named after the
// carried item.

#include "scene/script/SceneEvent.h"
#include "scene/services/MiniGameServices.h"
#include "scene/services/PointerServices.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

bool SceneGameObject::IsUnderPointer(int32_t x, int32_t y) {
  if (const PointerServices* pointer = GetPointerServices();
      pointer != nullptr && !pointer->GetCarriedItemName().empty()) {
    SceneQuad carried;
    if (pointer->GetCarriedItemWorldQuad(&carried)) return QuadsOverlap(GetWorldQuad(), carried);
  }
  const ScenePoint local = WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
  if (!GetLocalQuad().Contains(local)) return false;
  return mImage == nullptr || HitTest(x, y);
}

bool SceneGameObject::IsInCurrentPhase() const {
  const PointerServices* pointer = GetPointerServices();
  if (pointer == nullptr || pointer->GetPlayModeIndex() == 0) return true;
  const std::string phase = pointer->GetPhaseName();
  const std::string own = GetProperty(*this, "_bISpy");
  return phase.empty() || own.empty() || own == phase;
}

void SceneGameObject::MouseMove(int32_t x, int32_t y) {
  PointerServices* pointer = GetPointerServices();
  if (pointer == nullptr || mCurrentEffect != nullptr || !IsUnderPointer(x, y)) return;
  const std::string cursor = GetProperty(*this, "_cursor");
  // The first object under the pointer names the cursor; later ones only
  // with a cursor of their own.
  if (!pointer->HasContextCursor() || !cursor.empty()) pointer->SetContextCursor(cursor, this);
}

bool SceneGameObject::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  PointerServices* pointer = GetPointerServices();
  if (pointer == nullptr || mCurrentEffect != nullptr || clickCount != 1) return false;
  if (!IsUnderPointer(x, y) || !IsInCurrentPhase()) return false;
  const std::string item = pointer->GetCarriedItemName();
  if (item.empty()) {
    if (MiniGameServices* screen = GetMiniGameServices()) screen->ShowMonolog(GetProperty(*this, "_sContexClickID"));
    const int noClick = DispatchEvent(SceneEvent(EVENT_NO_CLICK, std::string()), false);
    const int click = DispatchEvent(SceneEvent(EVENT_CLICK, std::string()), false);
    return noClick != 0 || click != 0;
  }
  DispatchEvent(SceneEvent(EVENT_NO_CLICK, item), false);
  return (DispatchEvent(SceneEvent(EVENT_CLICK, item), false) & 3) != 0;
}

}  // namespace Orvo
