/*
 * Holds the process-wide pointer to the scene engine's services and forwards drawing and refitting
 * to it, each call loading the pointer once.
 */
#include "app/SceneServices.h"

#include <atomic>

namespace Orvo {
namespace {

std::atomic<SceneServices*> gSceneServices{nullptr};

}  // namespace

void SetSceneServices(SceneServices* services) { gSceneServices.store(services); }

SceneServices* GetSceneServices() { return gSceneServices.load(); }

void DrawDebugConsole(Graphics& g) {
  if (SceneServices* services = GetSceneServices()) services->DrawDebugConsole(g);
}

bool DrawSceneOverlay(Graphics& g, float x, float y, bool pointerOver) {
  SceneServices* services = GetSceneServices();
  // Without services nothing was drawn, so false spares the caller a redraw.
  return services != nullptr && services->DrawSceneOverlay(g, x, y, pointerOver);
}

void RefitLoadedScenes() {
  if (SceneServices* services = GetSceneServices()) services->RefitLoadedScenes();
}

}  // namespace Orvo
