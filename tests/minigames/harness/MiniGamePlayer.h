#pragma once

// What a solver needs to play a mini-game: the objects of the location, its
// game and status, time in updates, and the mouse in screen coordinates.
// The test host (MiniGameHost) implements it over a location of its own;
// the play-through recorder (tools/recordplaythrough) implements it over the
// real game, so the same solvers play the demo's hub rooms in the recorded
// play-through. Only the primitives are virtual; clicks, drags and waits
// are made of them here, so both players move the mouse the same way.

#include <cstdint>
#include <functional>
#include <string>

#include "scene/model/SceneGeometry.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SceneObject;

namespace mgtest {

class MiniGamePlayer {
 public:
  virtual ~MiniGamePlayer() = default;

  // ---- The location ----
  // The object of the location with that id; null when there is none.
  virtual SceneObject* Find(const std::string& id) const = 0;
  // The location's mini-game: the first object of a type id 55..100.
  virtual SceneBaseGame* Game() const = 0;
  // The game's status; idle when there is no game.
  MiniGameStatus Status() const;

  // ---- Time ----
  // Runs `count` updates of 10 ms.
  virtual void Tick(int32_t count = 1) = 0;
  // Ticks until the condition holds (checked before each tick); false when
  // the limit of ticks passed first.
  bool RunUntil(const std::function<bool()>& done, int32_t limit);

  // ---- Input, screen coordinates ----
  virtual void MouseMove(float x, float y) = 0;
  virtual void MouseDown(float x, float y, int32_t clickCount = 1) = 0;
  virtual void MouseUp(float x, float y, int32_t clickCount = 1) = 0;
  // A scene button's name, passed down the location ("btn_skip" skips an
  // active game).
  virtual void PressButton(const std::string& name) = 0;
  // Move, press and release at one point.
  void Click(float x, float y);
  // Press at one point, moves in steps (a tick after each), release at the
  // other.
  void Drag(const ScenePoint& from, const ScenePoint& to, int32_t steps = 5);
  // Clicks the centre of the object's world quad; false when there is no
  // such object.
  bool ClickObject(const std::string& id);
  static ScenePoint CentreOf(const SceneObject& object);
};

// The first object of a mini-game type id in the tree under `object`, the
// object itself first; null when there is none.
SceneBaseGame* FindMiniGame(SceneObject* object);

}  // namespace mgtest
}  // namespace Orvo
