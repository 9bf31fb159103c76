// Reordering children by their "_iLayer" property, so that a higher layer
// draws on top while unlayered children keep their places.

#include <utility>
#include <vector>

#include "scene/model/SceneObject.h"
#include "scene/model/SceneTextHelpers.h"

namespace Orvo {

void SceneObject::SortChildrenByLayer() {
  // Layered children leave the list in a stable order by layer, and their
  // former positions are remembered.
  std::vector<std::pair<int, SceneObject*>> sorted;
  std::vector<size_t> slots;
  // Among repeated ids another may come first afterwards.
  DropChildIndex();
  size_t k = 0;
  for (SceneObject* c = FirstChild(); c != nullptr; ++k) {
    SceneObject* next = c->NextSibling();
    const auto it = c->mProperties.find("_iLayer");
    if (it != c->mProperties.end() && !it->second.empty()) {
      const int layer = ParseLeadingInt(it->second);
      auto pos = sorted.begin();
      while (pos != sorted.end() && pos->first <= layer) ++pos;
      sorted.insert(pos, {layer, c});
      slots.push_back(k);
      mChildren.Remove(c);
    }
    c = next;
  }
  // Each goes back before whatever now stands at its slot (or at the end).
  for (size_t i = 0; i < sorted.size(); ++i) {
    SceneObject* at = FirstChild();
    for (size_t n = 0; n < slots[i] && at != nullptr; ++n) at = at->NextSibling();
    mChildren.InsertBefore(sorted[i].second, at);
  }
}

}  // namespace Orvo
