// The law-of-cosines angle of a pointer sweep, shared by the games whose
// pieces are dragged round a pivot.

#include "minigames/turning/PointerSweep.h"

#include <algorithm>
#include <cmath>

namespace Orvo {

namespace {

// Half a screen pixel: the pointer stands on whole pixels.
constexpr double kOnCentre = 0.5;

}  // namespace

bool SweptAngle(const ScenePoint& centre, const ScenePoint& from, const ScenePoint& to, float* turn) {
  const double ax = static_cast<double>(to.mX) - centre.mX, ay = static_cast<double>(to.mY) - centre.mY;
  const double bx = static_cast<double>(from.mX) - centre.mX, by = static_cast<double>(from.mY) - centre.mY;
  const double cx = static_cast<double>(to.mX) - from.mX, cy = static_cast<double>(to.mY) - from.mY;
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  // A point on the centre (0 / 0 in the cosine), or so near it that a pixel
  // of pointer movement would swing the angle at random.
  if (!(a2 >= kOnCentre * kOnCentre) || !(b2 >= kOnCentre * kOnCentre)) return false;
  const double denominator = 2.0 * std::sqrt(a2) * std::sqrt(b2);
  if (!std::isfinite(denominator)) return false;
  const double t = std::acos(std::clamp((a2 + b2 - c2) / denominator, -1.0, 1.0));
  const double cross = bx * ay - by * ax;
  *turn = static_cast<float>(cross >= 0.0 ? -t : t);
  return true;
}

}  // namespace Orvo
