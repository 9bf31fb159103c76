#pragma once

// Placing the turning games' pieces by world (screen) points: the games
// read where their points and pivots lie on screen and put pieces there,
// whatever the parent's transform. World matrices are brought up to date by
// the first update after a load, so a game that reads them while it is
// initialised or loaded refreshes them first.

#include "scene/model/SceneGeometry.h"

namespace Orvo {

class SceneObject;

// Recomputes the world matrices of the whole scene the object is in.
void RefreshWorldMatrices(SceneObject& object);
// Puts the object's origin on the world point (through its parent's space).
void PlaceAtWorld(SceneObject& object, const ScenePoint& world);

}  // namespace Orvo
