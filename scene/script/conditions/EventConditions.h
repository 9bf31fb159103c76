#pragma once

// The conditions without data of their own: each fires on one event type,
// most of them filtered by a property of the condition.

#include "scene/script/SceneCondition.h"

namespace Orvo {

// Something other than its "_sObjName" was carried onto a clicked object.
class ConditionNoClick : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;
  int TestEvent(const SceneEvent& event) override;
};

// A game (or the phase named by "_sInterfacePhase") was won.
class ConditionWin : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;
  int TestEvent(const SceneEvent& event) override;
};

// The object named by "_sObjName" (any, when empty) was closed.
class ConditionClose : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;
  int TestEvent(const SceneEvent& event) override;
};

class ConditionSkip : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;
  int TestEvent(const SceneEvent& event) override;
};

// The scene was entered for the "_iEnterCount"-th time (any time when 0).
class ConditionInit : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;
  int TestEvent(const SceneEvent& event) override;
};

// The balloon with the text prefix "_sDlgPref" said its last line.
class ConditionFinishMessage : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;
  int TestEvent(const SceneEvent& event) override;
};

}  // namespace Orvo
