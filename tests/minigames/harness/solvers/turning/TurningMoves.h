#pragma once

// What the solvers of the turning games do with the mouse: press on a grip
// point of a piece and drag the pointer round a pivot by a given turn, in
// small steps with a tick after each, then release.

#include "scene/model/SceneGeometry.h"
#include "tests/minigames/harness/MiniGamePlayer.h"

namespace Orvo::mgtest {

// turn in radians, counter-clockwise on screen positive; steps of at most
// 0.2 rad. Returns the point of release.
ScenePoint DragRound(MiniGamePlayer& host, const ScenePoint& pivot, const ScenePoint& grip, double turn);

}  // namespace Orvo::mgtest
