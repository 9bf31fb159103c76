#pragma once

// "set_var": assigns, increments, decrements, adds to or subtracts from an
// integer game variable; the scene state manager then tells the loaded
// scenes that the variable changed.

#include <cstdint>
#include <string>

#include "scene/script/SceneAction.h"

namespace Orvo {

class ActionSetVar : public SceneAction {
 public:
  enum Operation : int32_t { kAssign = 0, kIncrement = 1, kDecrement = 2, kAdd = 3, kSubtract = 4 };

  using SceneAction::SceneAction;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool Execute(SceneObject* context) override;
  int32_t GetOperation() const { return mOperation; }

 private:
  int32_t mOperation = kAssign;
};

}  // namespace Orvo
