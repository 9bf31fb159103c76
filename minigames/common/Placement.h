#pragma once

// Where the mini-games put their pieces and how they read the pointer, the
// same way in every game:
//   - the mouse arrives in screen coordinates; a game reads it in its own
//     space or a piece's through the inverse of the world matrix;
//   - an object is put at a wanted combined position or angle by setting
//     its base value to the wanted value minus the animated one, then
//     recomputing the transforms of its subtree; positions are in the space
//     of the moved object's parent;
//   - distances are ScenePoint::Distance (alias Vector2), one over the fast
//     inverse square root, slightly longer than the exact distance: a
//     threshold compares that value, never an exact length;
//   - an eased slide over N ticks stands at start + sin(step x pi/2 / N) x
//     (end - start) after step 1..N.

#include <cstdint>

#include "scene/model/SceneGeometry.h"
// ScreenToLocal and ScreenToParent (the pointer in a piece's own space and in
// its parent's) are the mini-game base's, with its other piece helpers.
#include "sceneobjects/minigame/GamePieces.h"

namespace Orvo {

class SceneObject;

// Combined position and angle set through the base value; the subtree's
// transforms are recomputed.
void SetCombinedPosition(SceneObject& object, const ScenePoint& position);
void SetCombinedAngle(SceneObject& object, float angle);
// The combined angle as the engine keeps it: in [0, 2 pi) for angles above
// -2 pi.
float GetCombinedAngle(const SceneObject& object);

// True when the two points are closer than the limit, measured the engine's
// way (ScenePoint::Distance).
bool WithinDistance(const ScenePoint& a, const ScenePoint& b, float limit);

// The sine ease after step 1..steps of a slide from start to end; step 0 is
// the start and steps the end.
float EaseSine(float start, float end, int32_t step, int32_t steps);
ScenePoint EaseSine(const ScenePoint& start, const ScenePoint& end, int32_t step, int32_t steps);

}  // namespace Orvo
