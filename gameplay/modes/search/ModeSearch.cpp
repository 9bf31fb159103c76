// The location walk, the search properties and the per-location variables
// the hidden-object modes share.

#include "gameplay/modes/search/ModeSearch.h"

#include <algorithm>

#include "core/util/StringUtils.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

void WalkLocation(SceneObject* root, const std::function<void(SceneObject&)>& visit) {
  if (root == nullptr) {
    return;
  }
  // An explicit stack: location trees may be deep, and the visit may not
  // change the tree's shape.
  std::vector<SceneObject*> pending{root};
  while (!pending.empty()) {
    SceneObject* object = pending.back();
    pending.pop_back();
    // The children are read only after the visit, which may change properties or visibility.
    visit(*object);
    const size_t firstChild = pending.size();
    for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling()) {
      pending.push_back(child);
    }
    // The stack is popped from its end, so children pushed as A, B, C are turned to C, B, A. A is
    // then visited first, and its whole subtree comes before B.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstChild), pending.end());
  }
}

bool IsSearchCandidate(const SceneObject& object, const std::string& phase) {
  const auto found = object.mProperties.find(kPropSpyPhase);
  if (found == object.mProperties.end() || found->second.empty()) {
    return false;
  }
  return phase.empty() || found->second == phase;
}

std::vector<SceneObject*> CollectCandidates(SceneObject* root, const std::string& phase, bool gameObjectsOnly) {
  std::vector<SceneObject*> candidates;
  WalkLocation(root, [&](SceneObject& object) {
    if (IsSearchCandidate(object, phase) && (!gameObjectsOnly || object.IsGameObject())) {
      candidates.push_back(&object);
    }
  });
  return candidates;
}

// Any non-empty text counts as a value, even "0"; a missing property and an empty one are treated
// alike.
bool HasValue(const SceneObject& object, const char* property) {
  const auto found = object.mProperties.find(property);
  return found != object.mProperties.end() && !found->second.empty();
}

bool IsFound(const SceneObject& object) { return HasValue(object, kPropComplete); }

void MarkChosen(SceneObject& object) { object.SetProperty(kPropChoose, "1"); }

void MarkFoundAndHide(SceneObject& object) {
  object.SetProperty(kPropComplete, "1");
  object.SetVisible(false);
}

// Location "attic" and phase "1" give "attic_ISPY_INITED_1", so each phase of a location has its
// own choice.
std::string SpyInitedVariable(const std::string& location, const std::string& phase) {
  return location + "_ISPY_INITED_" + phase;
}

// An unset variable and a stored 0 cannot be told apart, so flags kept this way need a non-zero
// value.
int32_t ReadModeVariable(const std::string& name) {
  int32_t value = 0;
  if (gSceneStateManager != nullptr && gSceneStateManager->GetIntVar(name, &value)) {
    return value;
  }
  return 0;
}

void WriteModeVariable(const std::string& name, int32_t value) {
  if (gSceneStateManager != nullptr) {
    gSceneStateManager->SetIntVar(name, value);
  }
}

// The fallback serves empty text only. A column count of "0" stays 0 and gives the list mode an
// empty grid, not the default one.
int32_t ParseModeInt(const std::string& text, int32_t fallback) {
  if (text.empty()) {
    return fallback;
  }
  int value = 0;
  ParseInt(text, &value);
  return value;
}

}  // namespace Orvo
