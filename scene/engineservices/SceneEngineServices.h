#pragma once

// The scene engine's answer to the framework's SceneServices: after each frame
// it draws the debug console and then the scene overlay (letterbox bars and
// the game's cursor), and after a screen-mode switch it refits every loaded
// scene file to the new window. Each does nothing while the part it reaches
// (the console, the scene state manager) does not exist.

#include "app/SceneServices.h"

namespace Orvo {

class SceneEngineServices : public SceneServices {
 public:
  void DrawDebugConsole(Graphics& g) override;
  bool DrawSceneOverlay(Graphics& g, float x, float y, bool pointerOver) override;
  void RefitLoadedScenes() override;
};

// Installs the engine's services with the framework (once; again is harmless).
// The game's application objects call it once they made the scene engine's
// singletons, and remove them before those go.
void InstallSceneServices();
// Puts the framework's do-nothing behaviour back.
void RemoveSceneServices();

}  // namespace Orvo
