// The click condition: its attributes, its registration priority and the
// evaluation of a click with or without a carried item.

#include "scene/script/conditions/ConditionClick.h"

#include "scene/model/SceneTextHelpers.h"
#include "scene/script/SceneAction.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/PointerServices.h"
#include "scene/services/ScriptServices.h"

namespace Orvo {

// Decides what a click on the script's object does, with or without a carried item. Attributes and
// OnLoaded set up the state, TestEvent either registers the condition with the game screen or
// tests it at once, and TestItemUse gives the final result. The two classify methods only rank
// conditions against each other and change nothing.
bool ConditionClick::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_sObjName") {
    mObjectName = value;
    return false;  // also kept as a property
  }
  if (name == "_bNoHint") {
    mNoHint = IsTrueText(value);
    return true;
  }
  if (name == "_bNotWrong") {
    mNotWrong = IsTrueText(value);
    return true;
  }
  return SceneCondition::SetAttribute(name, value);
}

int ConditionClick::TestEvent(const SceneEvent& event) {
  if (event.type != EVENT_CLICK) return 0;
  ScriptServices* game = GetScriptServices();
  if (game == nullptr || event.immediate) return TestItemUse(event.name);
  // Registering is not firing: the 0 below leaves the decision to the later TestItemUse call.
  if (!IsTutorialBlocked()) game->RegisterClickCondition(*this);
  return 0;
}

void ConditionClick::OnLoaded() {
  const SceneObject* context = GetScriptContext();
  // Any id with this prefix counts, "tower" as well as "to_hall". The search for a location change
  // is made only for exits, so the flag stays false elsewhere.
  if (context != nullptr && context->mId.starts_with("to")) {
    mExitClick = true;
    mHasChangeLocation = ContainsChangeLocation();
  }
}

int ConditionClick::ClassifyClick() const {
  if (mExitClick && mHasChangeLocation) return 5;
  return WantsItem() ? 3 : 1;
}

int ConditionClick::ClassifyClickOn(const std::string& carriedItem) const {
  // With "key" carried, a condition naming "key" ranks 0, a plain click 1, one naming "rope" 4 and
  // an exit that changes location 5.
  if (mObjectName == carriedItem) return 0;
  if (mExitClick && mHasChangeLocation) return 5;
  return WantsItem() ? 4 : 1;
}

int ConditionClick::TestItemUse(const std::string& itemName) {
  // Tested here as well because immediate events reach this method without the check in TestEvent.
  if (IsTutorialBlocked()) return 0;
  PointerServices* pointer = GetPointerServices();
  const std::string sound = GetProperty(*this, "_SOUND");
  if (WantsItem()) {
    if (itemName != mObjectName) return 0;
    // The right item was brought but is not to be used up, so this returns before the sound and
    // before UseCarriedItem.
    if (GetProperty(*this, "_bNotUse") == "1") return 10;
    PlaySoundByName(sound.empty() ? "ITEMSUSE" : sound);
    if (pointer != nullptr) pointer->UseCarriedItem();
    return 6;
  }
  if (!sound.empty()) PlaySoundByName(sound);
  // Only exits go on from here: they mark the carried item for this click and return 10 in place
  // of the fired result.
  if (!mExitClick) return kConditionFired;
  if (pointer != nullptr) pointer->MarkCarriedItemUsedThisClick();
  return 10;
}

}  // namespace Orvo
