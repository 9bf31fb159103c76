#pragma once

// The hidden objects that hints may point at, in groups: a hint names one
// group, and every object of it counts as the answer. The game screen
// rebuilds it at every play-mode change and empties it when the location
// is unloaded; the objects belong to the location scene.

#include <list>
#include <string>
#include <vector>

namespace Orvo {

class SceneObject;

struct HintTarget {
  SceneObject* object = nullptr;  // not owned
  std::string text;
};

struct HintGroup {
  std::vector<HintTarget> targets;

  bool ContainsObject(const SceneObject* object) const;
};

class HintRegistry {
 public:
  // Null when no group holds it.
  HintGroup* FindByObject(const SceneObject* object);
  // The first group holding a target with the text.
  HintGroup* FindByName(const std::string& text);
  // Removes the first group holding an object of that id.
  void RemoveByObjectId(const std::string& id);
  void RemoveByObject(const SceneObject* object);

  HintGroup& AddGroup();
  void Clear() { mGroups.clear(); }
  bool Empty() const { return mGroups.empty(); }
  size_t Size() const { return mGroups.size(); }
  // A list, so groups keep their place while others are removed.
  std::list<HintGroup>& Groups() { return mGroups; }
  const std::list<HintGroup>& Groups() const { return mGroups; }

 private:
  std::list<HintGroup> mGroups;
};

}  // namespace Orvo
