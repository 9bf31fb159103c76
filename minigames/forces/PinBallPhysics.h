#pragma once

// The pinball table's side of the physics library: pixels of the game's
// space to metres (100 px a metre, y up) and back, and the closed chains of
// the table built as two-sided edges, one fixture a segment, so the ball is
// held from both sides (the library's own chains collide on one side only).
// A chain the library cannot take (fewer than three points, neighbours
// closer than its linear slop, a point not finite or beyond 1000 m) is
// refused with its reason: the library is built without its checks and
// would corrupt the world silently.

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "scene/model/SceneGeometry.h"

namespace Orvo::pinball {

inline constexpr float kMetresPerPixel = 0.01f;
// Beyond this a table point is taken for garbage: the solver's products
// of such coordinates no longer fit a float.
inline constexpr float kFarthestMetres = 1000.0f;

inline b2Vec2 ToPhysics(const ScenePoint& p) { return b2Vec2(p.mX * kMetresPerPixel, p.mY * -kMetresPerPixel); }
inline ScenePoint ToPixels(const b2Vec2& v) { return ScenePoint(v.x * 100.0f, v.y * -100.0f); }

// Empty when the closed chain can be built, else why not.
std::string CheckClosedChain(const std::vector<b2Vec2>& points);

// One two-sided edge fixture per segment, the last point joined to the
// first; every fixture takes the settings (density, friction, restitution,
// sensor) and the edges the vertex radius. Checked first: false and nothing
// built when CheckClosedChain refuses the points.
bool AddClosedChain(b2Body& body, const std::vector<b2Vec2>& points, const b2FixtureDef& settings, float radius);

}  // namespace Orvo::pinball
