#pragma once

// What the framework asks of the scene engine, which lives in a library above
// this one: drawing the debug console and the scene's overlay (letterbox bars
// and the game's own cursor) over each finished frame, and refitting loaded
// scenes after a screen-mode change. The scene engine installs its services once
// it exists; until then each call does nothing.

namespace Orvo {

class Graphics;

class SceneServices {
 public:
  virtual ~SceneServices() = default;
  virtual void DrawDebugConsole(Graphics& /*g*/) {}
  // (x, y): where the display last drew its cursor; pointerOver: the
  // pointer is over the picture (off it, the game's cursor and its tooltip
  // are not drawn, as the system's own pointer shows there). True when
  // anything was drawn: the picture under it must be drawn anew before it
  // moves.
  virtual bool DrawSceneOverlay(Graphics& /*g*/, float /*x*/, float /*y*/, bool /*pointerOver*/) { return false; }
  virtual void RefitLoadedScenes() {}
};

// Not owned; null removes the services.
void SetSceneServices(SceneServices* services);
SceneServices* GetSceneServices();

void DrawDebugConsole(Graphics& g);
bool DrawSceneOverlay(Graphics& g, float x, float y, bool pointerOver);
void RefitLoadedScenes();

}  // namespace Orvo
