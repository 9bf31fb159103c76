// The variable test of the scripts.

#include "scene/script/conditions/ConditionCheckVar.h"

#include "core/util/StringUtils.h"
#include "scene/script/SceneEvent.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

bool ConditionCheckVar::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_sOperation") {
    // Each sign anywhere in the text adds its comparison: "<~" is "<=".
    for (char c : value) {
      if (c == '~') mComparisons |= kEqual;
      if (c == '<') mComparisons |= kLess;
      if (c == '>') mComparisons |= kGreater;
      if (c == '!') mComparisons |= kNotEqual;
    }
    return true;
  }
  if (name == "_iValue") {
    ParseInt(value, &mValue);
    return true;
  }
  if (name == "_sVarName") {
    mVarName = value;
    return false;  // also kept as a property
  }
  return SceneCondition::SetAttribute(name, value);
}

int ConditionCheckVar::TestEvent(const SceneEvent& event) {
  if (mVarName.empty()) return 0;
  // Every event tests the variable, but of the change events only its own:
  // another variable's change leaves this one as it was, and rules that set
  // each other's variables would otherwise fire on every change in turn.
  if (event.type == EVENT_VAR_CHANGED && event.name != mVarName) return 0;
  int32_t v = 0;
  if (gSceneStateManager != nullptr) gSceneStateManager->GetIntVar(mVarName, &v);
  const bool holds = ((mComparisons & kEqual) && v == mValue) || ((mComparisons & kGreater) && v > mValue) ||
                     ((mComparisons & kLess) && v < mValue) || ((mComparisons & kNotEqual) && v != mValue);
  return holds ? kConditionFired : 0;
}

}  // namespace Orvo
