// Hover and clicks of the clickable game object: the hit rule, the context
// cursor offered to the game screen and the click events named after the
// carried item.

#include "scene/script/SceneEvent.h"
#include "scene/services/GameScreenServices.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

bool SceneGameObject::IsUnderPointer(int32_t x, int32_t y) {
  if (const GameScreenServices* game = GetGameScreen(); game != nullptr && !game->GetCarriedItemName().empty()) {
    SceneQuad carried;
    if (game->GetCarriedItemWorldQuad(&carried)) return QuadsOverlap(GetWorldQuad(), carried);
  }
  const ScenePoint local = WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
  if (!GetLocalQuad().Contains(local)) return false;
  return mImage == nullptr || HitTest(x, y);
}

bool SceneGameObject::IsInCurrentPhase() const {
  const GameScreenServices* game = GetGameScreen();
  if (game == nullptr || game->GetPlayModeIndex() == 0) return true;
  const std::string phase = game->GetPhaseName();
  const std::string own = GetProperty(*this, "_bISpy");
  return phase.empty() || own.empty() || own == phase;
}

void SceneGameObject::MouseMove(int32_t x, int32_t y) {
  GameScreenServices* game = GetGameScreen();
  if (game == nullptr || mCurrentEffect != nullptr || !IsUnderPointer(x, y)) return;
  const std::string cursor = GetProperty(*this, "_cursor");
  // The first object under the pointer names the cursor; later ones only
  // with a cursor of their own.
  if (!game->HasContextCursor() || !cursor.empty()) game->SetContextCursor(cursor, this);
}

bool SceneGameObject::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  GameScreenServices* game = GetGameScreen();
  if (game == nullptr || mCurrentEffect != nullptr || clickCount != 1) return false;
  if (!IsUnderPointer(x, y) || !IsInCurrentPhase()) return false;
  const std::string item = game->GetCarriedItemName();
  if (item.empty()) {
    game->ShowMonolog(GetProperty(*this, "_sContexClickID"));
    const int noClick = DispatchEvent(SceneEvent(EVENT_NO_CLICK, std::string()), false);
    const int click = DispatchEvent(SceneEvent(EVENT_CLICK, std::string()), false);
    return noClick != 0 || click != 0;
  }
  DispatchEvent(SceneEvent(EVENT_NO_CLICK, item), false);
  return (DispatchEvent(SceneEvent(EVENT_CLICK, item), false) & 3) != 0;
}

}  // namespace Orvo
