#pragma once

// The common base of the script's condition objects (type ids 28 to 39):
// an empty step between SceneObject and the concrete conditions, which answer
// TestEvent and run their child actions when they fire.

#include "scene/model/SceneObject.h"

namespace Orvo {

class SceneCondition : public SceneObject {
 public:
  explicit SceneCondition(AnimationCore* owner) : SceneObject(owner, true) {}
};

// The value a condition returns to fire.
inline constexpr int kConditionFired = 2;

}  // namespace Orvo
