#pragma once

// What the framework asks of the scene engine, which lives in a library above
// this one: drawing the debug console and the scene's overlay (letterbox bars
// and the game's own cursor) over each finished frame, and refitting loaded
// scenes after a screen-mode change. The scene engine installs its hooks once
// it exists; until then each call does nothing.

namespace Orvo {

class Graphics;

class SceneHooks {
 public:
  virtual ~SceneHooks() = default;
  virtual void DrawDebugConsole(Graphics& g) { (void)g; }
  // (x, y): where the display last drew its cursor.
  virtual void DrawSceneOverlay(Graphics& g, float x, float y) {
    (void)g;
    (void)x;
    (void)y;
  }
  virtual void RefitLoadedScenes() {}
};

// Not owned; null removes the hooks.
void SetSceneHooks(SceneHooks* hooks);
SceneHooks* GetSceneHooks();

void DrawDebugConsole(Graphics& g);
void DrawSceneOverlay(Graphics& g, float x, float y);
void RefitLoadedScenes();

}  // namespace Orvo
