// Tests of the conditions without data of their own.

#include "scene/script/conditions/EventConditions.h"

#include "core/util/StringUtils.h"
#include "scene/script/SceneEvent.h"

namespace Orvo {

// Each test first rejects every event type but its own, then compares the event with a property
// read at that moment, so nothing is stored between events. The skip test has no property to
// compare. A match returns kConditionFired and anything else 0.
int ConditionNoClick::TestEvent(const SceneEvent& event) {
  if (event.type != EVENT_NO_CLICK) return 0;
  // An event without a name does not fire, even though it differs from "_sObjName".
  return !event.name.empty() && event.name != GetProperty(*this, "_sObjName") ? kConditionFired : 0;
}

int ConditionWin::TestEvent(const SceneEvent& event) {
  if (event.type != EVENT_WIN) return 0;
  const std::string phase = GetProperty(*this, "_sInterfacePhase");
  return phase.empty() || phase == event.name ? kConditionFired : 0;
}

int ConditionClose::TestEvent(const SceneEvent& event) {
  if (event.type != EVENT_CLOSE) return 0;
  const std::string name = GetProperty(*this, "_sObjName");
  return name.empty() || name == event.name ? kConditionFired : 0;
}

int ConditionSkip::TestEvent(const SceneEvent& event) { return event.type == EVENT_SKIP ? kConditionFired : 0; }

int ConditionInit::TestEvent(const SceneEvent& event) {
  if (event.type != EVENT_INIT) return 0;
  int count = 0;
  ParseInt(GetProperty(*this, "_iEnterCount"), &count);
  // With "_iEnterCount" at "3" only an event value of 3 fires; 0 fires on every entry.
  return count == 0 || count == event.value ? kConditionFired : 0;
}

int ConditionFinishMessage::TestEvent(const SceneEvent& event) {
  if (event.type != EVENT_MESSAGE_FINISHED) return 0;
  // There is no "any" case here: an empty prefix matches only an event whose name is empty too.
  return GetProperty(*this, "_sDlgPref") == event.name ? kConditionFired : 0;
}

}  // namespace Orvo
