// The pointer read in a piece's space, the move rule through base values,
// distance thresholds and the sine ease of the mini-games.

#include "minigames/common/Placement.h"

#include <cmath>
#include <numbers>

#include "scene/model/SceneObject.h"

namespace Orvo {

void SetCombinedPosition(SceneObject& object, const ScenePoint& position) { object.PlaceAt(position); }

void SetCombinedAngle(SceneObject& object, float angle) {
  object.mBaseTransform.mAngle = angle - object.mAnimatedTransform.mAngle;
  object.UpdateTransformTree();
}

float GetCombinedAngle(const SceneObject& object) { return object.mCombinedTransform.mAngle; }

bool WithinDistance(const ScenePoint& a, const ScenePoint& b, float limit) { return a.Distance(b) < limit; }

float EaseSine(float start, float end, int32_t step, int32_t steps) {
  if (steps <= 0 || step >= steps) return end;
  if (step <= 0) return start;
  const double phase = static_cast<double>(step) * (std::numbers::pi / 2.0) / static_cast<double>(steps);
  return start + static_cast<float>(std::sin(phase)) * (end - start);
}

ScenePoint EaseSine(const ScenePoint& start, const ScenePoint& end, int32_t step, int32_t steps) {
  return ScenePoint(EaseSine(start.mX, end.mX, step, steps), EaseSine(start.mY, end.mY, step, steps));
}

}  // namespace Orvo
