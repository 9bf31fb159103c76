// Look-ups and removals in the hint registry.

#include "gameplay/screen/HintRegistry.h"

#include <algorithm>

#include "scene/model/SceneObject.h"

namespace Orvo {

// Finds and removes hint groups by going through them in order, so the first match wins. A group
// matches as soon as one of its targets does, and a removal takes the whole group with its other
// targets. An empty registry or group simply gives no match.
bool HintGroup::ContainsObject(const SceneObject* object) const {
  return std::any_of(targets.begin(), targets.end(), [&](const HintTarget& t) { return t.object == object; });
}

HintGroup* HintRegistry::FindByObject(const SceneObject* object) {
  for (HintGroup& group : mGroups)
    if (group.ContainsObject(object)) return &group;
  return nullptr;
}

HintGroup* HintRegistry::FindByName(const std::string& text) {
  for (HintGroup& group : mGroups)
    for (const HintTarget& target : group.targets)
      if (target.text == text) return &group;
  return nullptr;
}

void HintRegistry::RemoveByObjectId(const std::string& id) {
  for (auto it = mGroups.begin(); it != mGroups.end(); ++it) {
    // Targets without an object are passed over, since there is no id to compare.
    for (const HintTarget& target : it->targets) {
      if (target.object != nullptr && target.object->mId == id) {
        // Erasing ends the life of both the iterator and the targets being walked, so the method
        // must return at once.
        mGroups.erase(it);
        return;
      }
    }
  }
}

void HintRegistry::RemoveByObject(const SceneObject* object) {
  for (auto it = mGroups.begin(); it != mGroups.end(); ++it) {
    if (it->ContainsObject(object)) {
      mGroups.erase(it);
      return;
    }
  }
}

// The reference stays good while other groups come and go, because list nodes do not move.
HintGroup& HintRegistry::AddGroup() { return mGroups.emplace_back(); }

}  // namespace Orvo
