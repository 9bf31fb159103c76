#pragma once

// "on_check_var": compares an integer game variable with a value on every
// event of any type, so a script can react as soon as a variable (or
// anything else) changes.

#include <cstdint>
#include <string>

#include "scene/script/SceneCondition.h"

namespace Orvo {

class ConditionCheckVar : public SceneCondition {
 public:
  enum Comparison : uint8_t { kLess = 1, kEqual = 2, kGreater = 4, kNotEqual = 8 };

  using SceneCondition::SceneCondition;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  int TestEvent(const SceneEvent& event) override;

  uint8_t GetComparisons() const { return mComparisons; }
  int32_t GetValue() const { return mValue; }
  const std::string& GetVarName() const { return mVarName; }

 private:
  uint8_t mComparisons = 0;
  int32_t mValue = 0;
  std::string mVarName;
};

}  // namespace Orvo
