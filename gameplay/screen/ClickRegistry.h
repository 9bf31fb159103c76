#pragma once

// The click conditions that accepted one stage of a press or release, kept
// by priority: lower first, and among equal priorities the earlier
// registration first. The game screen runs only the first one.

#include <cstdint>
#include <utility>
#include <vector>

namespace Orvo {

class ConditionClick;

class ClickRegistry {
 public:
  using Entry = std::pair<int32_t, ConditionClick*>;

  // After every entry of lower or equal priority.
  void Add(int32_t priority, ConditionClick* condition);
  void Clear() { mEntries.clear(); }
  bool Empty() const { return mEntries.empty(); }
  bool HasPriority(int32_t priority) const;
  const std::vector<Entry>& Entries() const { return mEntries; }

 private:
  std::vector<Entry> mEntries;
};

}  // namespace Orvo
