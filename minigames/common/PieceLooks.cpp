// Highlights and the built-in show and hide effects on mini-game pieces.

#include "minigames/common/PieceLooks.h"

#include "scene/effects/SceneEffect.h"
#include "scene/model/SceneObject.h"
#include "scene/services/MiniGameServices.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

namespace {

void StartBuiltIn(SceneObject* piece, const char* name) {
  // A null piece is skipped here, so FadeInPiece and FadeOutPiece pass theirs on unchecked.
  if (piece == nullptr) return;
  MiniGameServices* screen = GetMiniGameServices();
  // Without a game screen the effect is still started, with a null particle system.
  piece->StartEffect(FindSceneEffect(name), 0.0f, 0.0f, screen != nullptr ? screen->GetParticleSystem() : nullptr);
}

}  // namespace

void SetHighlight(SceneObject* piece, bool on, bool pulse) {
  // The cast gives null for a null piece as well as for one of another class, so this one test
  // covers both.
  auto* clickable = dynamic_cast<SceneGameObject*>(piece);
  if (clickable == nullptr) return;
  if (on) {
    clickable->StartHighlight(pulse);
  } else {
    clickable->StopHighlight();
  }
}

void FadeInPiece(SceneObject* piece) { StartBuiltIn(piece, kBuiltInFadeIn); }

void FadeOutPiece(SceneObject* piece) { StartBuiltIn(piece, kBuiltInFadeOut); }

}  // namespace Orvo
