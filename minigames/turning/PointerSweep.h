#pragma once

// The angle the pointer sweeps about a centre between two of its positions:
// how the turning games read a drag that turns a piece about its pivot. The
// two arms (centre to the last point, centre to the new one) and the chord
// between the points give the angle by the law of cosines; the sign follows
// the scene's rotation, where a positive angle turns counter-clockwise on
// screen (y grows downwards), so a piece turned by the result follows the
// pointer.

#include "scene/model/SceneGeometry.h"

namespace Orvo {

// The turn from `from` to `to` about `centre`, in radians within [-pi, pi]:
// negative (clockwise on screen) when the cross product
// (from - centre) x (to - centre) is 0 or more, else positive. False, and
// *turn untouched, when either point lies on the centre (within half a
// pixel, as the pointer stands on whole pixels): the angle is undefined
// there and the move must turn nothing.
bool SweptAngle(const ScenePoint& centre, const ScenePoint& from, const ScenePoint& to, float* turn);

}  // namespace Orvo
