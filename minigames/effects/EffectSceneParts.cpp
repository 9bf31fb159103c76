// The pieces the effect scenes share: variable, source area, particle pool,
// images and the saved stage.

#include "minigames/effects/EffectSceneParts.h"

#include "render/image/memory/MemoryImage.h"
#include "scene/services/GameLookups.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/minigame/SceneBaseGame.h"
#include "sceneobjects/particles/SceneParticleSystem.h"

namespace Orvo {

// Lets a scene run with parts left out: a missing state manager, variable, source or particle
// child becomes 0, false or null, which the callers check or pass on. SetFinalMode is the writing
// side, storing the stage that RestoreGame later reads back.
int32_t ReadActivationVariable(const SceneBaseGame& game) {
  int32_t value = 0;
  if (gSceneStateManager != nullptr && !game.GetActivateVar().empty())
    gSceneStateManager->GetIntVar(game.GetActivateVar(), &value);
  return value;
}

bool SourceAreaInScene(const SceneObject& scene, const SceneObject* source, SceneQuad* area) {
  if (source == nullptr) return false;
  *area = scene.QuadWorldToLocal(source->GetWorldQuad());
  return true;
}

cParticleSystem* FindParticleSystemChild(SceneObject& scene, const std::string& id) {
  auto* system = dynamic_cast<SceneParticleSystem*>(scene.FindObject(id));
  // The pointer leads into the child object itself, so it must not be used after that child is
  // gone.
  return system != nullptr ? &system->mSystem : nullptr;
}

Image* FindEffectImage(const std::string& id) { return GetGameImage(id); }

void SetFinalMode(SceneObject& scene, const char* mode) { scene.mProperties["_sFinalMode"] = mode; }

}  // namespace Orvo
