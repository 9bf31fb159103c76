// The scene engine's services into the framework's frame drawing and
// screen-mode switch.

#include "scene/engineservices/SceneEngineServices.h"

#include "scene/files/AnimationContainer.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {
namespace {

// The framework reaches the scene engine through this single stateless object, and its address
// also tells RemoveSceneServices whether the installed services are its own.
SceneEngineServices gSceneEngineServices;

}  // namespace

void SceneEngineServices::DrawDebugConsole(Graphics& g) { DrawSceneDebugConsole(g); }

bool SceneEngineServices::DrawSceneOverlay(Graphics& g, float x, float y, bool pointerOver) {
  // The null test comes first, so without a state manager the result is false.
  return gSceneStateManager != nullptr && gSceneStateManager->DrawOverlay(g, x, y, pointerOver);
}

void SceneEngineServices::RefitLoadedScenes() { RefitSceneContainers(); }

void InstallSceneServices() { SetSceneServices(&gSceneEngineServices); }

void RemoveSceneServices() {
  // Services that someone else installed meanwhile stay in place.
  if (GetSceneServices() == &gSceneEngineServices) SetSceneServices(nullptr);
}

}  // namespace Orvo
