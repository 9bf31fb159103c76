// Dragging the pointer round a pivot, for the turning games' solvers.

#include "tests/minigames/harness/solvers/turning/TurningMoves.h"

#include <cmath>

namespace Orvo::mgtest {

ScenePoint DragRound(MiniGamePlayer& host, const ScenePoint& pivot, const ScenePoint& grip, double turn) {
  const double radius = std::hypot(grip.mX - pivot.mX, grip.mY - pivot.mY);
  const double start = std::atan2(grip.mY - pivot.mY, grip.mX - pivot.mX);
  const int steps = static_cast<int>(std::ceil(std::fabs(turn) / 0.2)) + 1;
  host.MouseMove(grip.mX, grip.mY);
  host.MouseDown(grip.mX, grip.mY);
  ScenePoint at = grip;
  for (int i = 1; i <= steps; ++i) {
    // On screen (y down) a counter-clockwise turn lowers the pointer's angle.
    const double a = start - turn * i / steps;
    at = ScenePoint(static_cast<float>(std::round(pivot.mX + radius * std::cos(a))),
                    static_cast<float>(std::round(pivot.mY + radius * std::sin(a))));
    host.MouseMove(at.mX, at.mY);
    host.Tick();
  }
  host.MouseUp(at.mX, at.mY);
  return at;
}

}  // namespace Orvo::mgtest
