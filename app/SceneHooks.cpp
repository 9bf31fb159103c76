/*
 * Forwards framework calls to the scene engine through one process-wide pointer, doing nothing
 * while it is null.
 */
#include "app/SceneHooks.h"

#include <atomic>

namespace Orvo {
namespace {

std::atomic<SceneHooks*> gSceneHooks{nullptr};

}  // namespace

void SetSceneHooks(SceneHooks* hooks) { gSceneHooks.store(hooks); }

SceneHooks* GetSceneHooks() { return gSceneHooks.load(); }

void DrawDebugConsole(Graphics& g) {
  // One load serves test and call, so removal in between cannot cause a null call.
  if (SceneHooks* hooks = GetSceneHooks()) hooks->DrawDebugConsole(g);
}

void DrawSceneOverlay(Graphics& g, float x, float y) {
  if (SceneHooks* hooks = GetSceneHooks()) hooks->DrawSceneOverlay(g, x, y);
}

void RefitLoadedScenes() {
  if (SceneHooks* hooks = GetSceneHooks()) hooks->RefitLoadedScenes();
}

}  // namespace Orvo
