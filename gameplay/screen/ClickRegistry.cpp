// The ordered insert of the click registry.

#include "gameplay/screen/ClickRegistry.h"

#include <algorithm>

namespace Orvo {

// Keeps the list sorted on insertion, so its front is the condition to run: adding priority 5 to
// entries 3, 5, 7 puts it between the 5 and the 7.
void ClickRegistry::Add(int32_t priority, ConditionClick* condition) {
  auto at = std::upper_bound(mEntries.begin(), mEntries.end(), priority,
                             [](int32_t p, const Entry& entry) { return p < entry.first; });
  mEntries.insert(at, Entry(priority, condition));
}

bool ClickRegistry::HasPriority(int32_t priority) const {
  return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.first == priority; });
}

}  // namespace Orvo
