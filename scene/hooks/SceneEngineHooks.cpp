// The scene engine's hooks into the framework's frame drawing and
// screen-mode switch.

#include "scene/hooks/SceneEngineHooks.h"

#include "scene/files/AnimationContainer.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {
namespace {

SceneEngineHooks gSceneEngineHooks;

}  // namespace

void SceneEngineHooks::DrawDebugConsole(Graphics& g) { DrawSceneDebugConsole(g); }

void SceneEngineHooks::DrawSceneOverlay(Graphics& g, float x, float y) {
  if (gSceneStateManager != nullptr) gSceneStateManager->DrawOverlay(g, x, y);
}

void SceneEngineHooks::RefitLoadedScenes() { RefitSceneContainers(); }

void InstallSceneHooks() { SetSceneHooks(&gSceneEngineHooks); }

void RemoveSceneHooks() {
  if (GetSceneHooks() == &gSceneEngineHooks) SetSceneHooks(nullptr);
}

}  // namespace Orvo
