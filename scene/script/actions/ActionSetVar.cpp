// The variable action.

#include "scene/script/actions/ActionSetVar.h"

#include "core/util/StringUtils.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

// Turns an operator text into an operation and, when run, reads the variable, computes the new
// value and writes it back through the scene state manager. Execute returns true even without a
// variable name or a manager, so the action's children run in any case.
bool ActionSetVar::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_sOperation") {
    if (value == "~") mOperation = kAssign;
    if (value == "++") mOperation = kIncrement;
    if (value == "--") mOperation = kDecrement;
    if (value == "+") mOperation = kAdd;
    if (value == "-") mOperation = kSubtract;
    return true;
  }
  return SceneAction::SetAttribute(name, value);
}

bool ActionSetVar::Execute(SceneObject* /*context*/) {
  const std::string name = GetProperty(*this, "_sVarName");
  if (name.empty() || gSceneStateManager == nullptr) return true;
  // Starting from 0 lets a variable that GetIntVar leaves untouched count from 0.
  int32_t current = 0;
  gSceneStateManager->GetIntVar(name, &current);
  int32_t n = 0;
  ParseInt(GetProperty(*this, "_iValue"), &n);
  // Unsigned arithmetic: a counter at the edge wraps instead of overflowing.
  const auto cur = static_cast<uint32_t>(current);
  uint32_t v = 0;
  switch (mOperation) {
    case kAssign:
      v = static_cast<uint32_t>(n);
      break;
    case kIncrement:
      v = cur + 1u;
      break;
    case kDecrement:
      v = cur - 1u;
      break;
    case kAdd:
      v = cur + static_cast<uint32_t>(n);
      break;
    case kSubtract:
      v = cur - static_cast<uint32_t>(n);
      break;
    default:
      break;
  }
  // The cast restores the sign: 3 minus 5 is 4294967294 unsigned and becomes -2.
  gSceneStateManager->SetIntVar(name, static_cast<int32_t>(v));
  return true;
}

}  // namespace Orvo
