// Closed chains of the pinball table as two-sided edges, and the checks that
// keep points the physics library cannot take out of its world.

#include "minigames/forces/PinBallPhysics.h"

#include <cmath>

#include "core/util/Format.h"

namespace Orvo::pinball {

std::string CheckClosedChain(const std::vector<b2Vec2>& points) {
  if (points.size() < 3) return FormatString("%i points, fewer than three", static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    const b2Vec2& p = points[i];
    // NaN compares false with the limit, so the range tests alone would let it through; the finite
    // tests stop it.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kFarthestMetres ||
        std::fabs(p.y) > kFarthestMetres)
      return FormatString("point %i lies out of reach (%f, %f m)", static_cast<int>(i), p.x, p.y);
  }
  // The index wraps, so with four points the last pair is 3 and 0: a list that repeats its first
  // point at the end is refused. Only neighbours are compared, so a chain that crosses itself
  // passes.
  for (size_t i = 0; i < points.size(); ++i) {
    const b2Vec2& a = points[i];
    const b2Vec2& b = points[(i + 1) % points.size()];
    if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop)
      return FormatString("points %i and %i are %f m apart, closer than the slop",
                          static_cast<int>(i), static_cast<int>((i + 1) % points.size()), b2Distance(a, b));
  }
  return std::string();
}

bool AddClosedChain(b2Body& body, const std::vector<b2Vec2>& points, const b2FixtureDef& settings, float radius) {
  if (!CheckClosedChain(points).empty()) return false;
  for (size_t i = 0; i < points.size(); ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(points[i], points[(i + 1) % points.size()]);
    edge.m_radius = radius;
    // A copy, because the shape pointer is set per segment; any shape in the caller's settings is
    // ignored.
    b2FixtureDef fixture = settings;
    fixture.shape = &edge;
    // The library clones the shape here, so the edge may go out of scope after each pass.
    body.CreateFixture(&fixture);
  }
  return true;
}

}  // namespace Orvo::pinball
