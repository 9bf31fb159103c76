#pragma once

// One loaded file of the resource cache and the list of them. An entry is
// keyed by its path (exact bytes) and remembers every (id, group) pair that
// named it; a group release drops one reference per group, and the entry is
// freed at 0. Permanent entries (preloaded ones) are never released by a
// group. The lists take no lock: the cache that holds them does.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvo {

struct ResourceOwner {
  std::string id;
  std::string group;
  bool operator==(const ResourceOwner&) const = default;
};

template <typename T>
struct ResourceEntry {
  std::string path;  // as listed, before language redirection
  int32_t refCount = 0;
  std::unique_ptr<T> object;  // null when loading failed
  bool permanent = false;
  std::vector<ResourceOwner> owners;  // in the order added, no repeats

  // False when the pair is already there.
  bool AddOwner(const std::string& id, const std::string& group) {
    if (FindOwner(id, group)) return false;
    owners.push_back({id, group});
    return true;
  }
  // True when at least one pair of the group went.
  bool RemoveGroup(const std::string& group) {
    const auto removed = std::erase_if(owners, [&](const ResourceOwner& o) { return o.group == group; });
    return removed > 0;
  }
  bool FindOwner(const std::string& id, const std::string& group) const {
    return std::find(owners.begin(), owners.end(), ResourceOwner{id, group}) != owners.end();
  }
  bool FindOwnerById(const std::string& id) const {
    return std::any_of(owners.begin(), owners.end(), [&](const ResourceOwner& o) { return o.id == id; });
  }
};

template <typename T>
class ResourceEntryList {
 public:
  using Entry = ResourceEntry<T>;

  void Reserve(size_t count) { mEntries.reserve(count); }
  void Clear() { mEntries.clear(); }
  const std::vector<std::unique_ptr<Entry>>& Entries() const { return mEntries; }

  Entry* FindByPath(const std::string& path) const {
    for (const auto& entry : mEntries)
      if (entry->path == path) return entry.get();
    return nullptr;
  }
  // The first entry, in load order, owned under the id in any group.
  Entry* FindById(const std::string& id) const {
    for (const auto& entry : mEntries)
      if (entry->FindOwnerById(id)) return entry.get();
    return nullptr;
  }

  // One more reference to the path's entry under (id, group). A path not
  // listed yet gets an entry holding `loaded` (null when its load failed);
  // otherwise `loaded` stays with the caller.
  Entry* Acquire(const std::string& path, bool permanent, const std::string& id, const std::string& group,
                 std::unique_ptr<T>& loaded) {
    Entry* entry = FindByPath(path);
    if (entry != nullptr) {
      entry->permanent = entry->permanent || permanent;
    } else {
      auto made = std::make_unique<Entry>();
      made->path = path;
      made->object = std::move(loaded);
      made->permanent = permanent;
      entry = made.get();
      mEntries.push_back(std::move(made));
    }
    ++entry->refCount;
    entry->AddOwner(id, group);
    return entry;
  }

  // Every entry that is not permanent loses the group's pairs and, when it
  // had any, one reference; entries at 0 are freed.
  void ReleaseGroup(const std::string& group) {
    std::erase_if(mEntries, [&](const std::unique_ptr<Entry>& entry) {
      if (entry->permanent || !entry->RemoveGroup(group)) return false;
      return --entry->refCount <= 0;
    });
  }

  // Frees the entry of the object whatever its count; false when none holds it.
  bool ReleaseObject(const T* object) {
    if (object == nullptr) return false;
    return std::erase_if(mEntries, [&](const std::unique_ptr<Entry>& entry) { return entry->object.get() == object; }) >
           0;
  }

 private:
  std::vector<std::unique_ptr<Entry>> mEntries;
};

}  // namespace Orvo
