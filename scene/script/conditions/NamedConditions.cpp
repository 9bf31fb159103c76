// Attributes and tests of the conditions that keep names.

#include "scene/script/conditions/NamedConditions.h"

#include "scene/script/SceneEvent.h"

namespace Orvo {

// Stores names while the attributes are read and compares them with the matching event later.
// Names taken here return true from SetAttribute, and all other attributes go on to
// SceneCondition. The effect condition also needs its init step before it can fire, because that
// is where it learns its object.
bool ConditionFinishAnimation::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_sObjName") {
    mObjectName = value;
    return true;
  }
  return SceneCondition::SetAttribute(name, value);
}

int ConditionFinishAnimation::TestEvent(const SceneEvent& event) {
  if (event.type != EVENT_ANIMATION_FINISHED) return 0;
  // An empty name accepts any finished animation.
  return mObjectName.empty() || mObjectName == event.name ? kConditionFired : 0;
}

bool ConditionFinishEffect::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_sEffectName") {
    mEffectName = value;
    return true;
  }
  return SceneCondition::SetAttribute(name, value);
}

// Until this has run the target is null and TestEvent returns 0 for every event.
void ConditionFinishEffect::OnInit() { mTarget = GetScriptContext(); }

int ConditionFinishEffect::TestEvent(const SceneEvent& event) {
  if (event.type != EVENT_EFFECT_FINISHED) return 0;
  // Both parts must match: the text carries the effect's name and the name carries the object's
  // id, so the same effect ending on another object does not fire.
  return event.text == mEffectName && mTarget != nullptr && event.name == mTarget->mId ? kConditionFired : 0;
}

bool ConditionCombination::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_sObjInv") {
    mInventoryItem = value;
    return true;
  }
  if (name == "_sObjMouse") {
    mMouseItem = value;
    return true;
  }
  return SceneCondition::SetAttribute(name, value);
}

int ConditionCombination::TestEvent(const SceneEvent& event) {
  if (event.type != EVENT_COMBINATION) return 0;
  // The roles are not interchangeable: with "rope" in the inventory and "hook" on the mouse, a
  // condition written the other way round does not fire.
  return event.name == mInventoryItem && event.text == mMouseItem ? kConditionFired : 0;
}

}  // namespace Orvo
