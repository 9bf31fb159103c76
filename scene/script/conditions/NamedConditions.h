#pragma once

// The conditions that keep names parsed from their attributes: an animation
// that finished, an effect that finished on the script's own object, and
// an inventory combination of two items.

#include <string>

#include "scene/script/SceneCondition.h"

namespace Orvo {

class ConditionFinishAnimation : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  int TestEvent(const SceneEvent& event) override;

 private:
  std::string mObjectName;
};

class ConditionFinishEffect : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Binds the target: the object the script belongs to.
  void OnInit() override;
  int TestEvent(const SceneEvent& event) override;
  SceneObject* GetTarget() const { return mTarget; }

 private:
  SceneObject* mTarget = nullptr;  // in the same scene; set by the init walk
  std::string mEffectName;
};

class ConditionCombination : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  int TestEvent(const SceneEvent& event) override;

 private:
  std::string mInventoryItem;
  std::string mMouseItem;
};

}  // namespace Orvo
