// The tutorial gate: which objects take part in the game screen's current
// tutorial state.

#include "scene/model/SceneObject.h"
#include "scene/model/SceneTextHelpers.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/ScriptServices.h"

namespace Orvo {
namespace {

// A property counts when it is there and not empty.
const std::string* Counting(const SceneObject& o, const char* name) {
  const auto it = o.mProperties.find(name);
  return it != o.mProperties.end() && !it->second.empty() ? &it->second : nullptr;
}

}  // namespace

bool SceneObject::IsTutorialBlocked() const {
  const ScriptServices* game = GetScriptServices();
  if (game == nullptr) return false;
  const std::string tutorial = game->GetTutorial();
  if (!GetFrontEndServices().GetShowTutorials() || tutorial.empty()) {
    return Counting(*this, "_sTutorialReq") != nullptr;
  }
  if (const std::string* only = Counting(*this, "_sTutorial"); only != nullptr && *only != tutorial) return true;
  if (const std::string* req = Counting(*this, "_sTutorialReq"); req != nullptr && *req != tutorial) return true;
  if (const std::string* none = Counting(*this, "_sTutorialNone"); none != nullptr && *none == tutorial) return true;
  const std::string* less = Counting(*this, "_sTutorialNoneLess");
  if (less == nullptr) return false;
  return ParseLeadingInt(*less) > ParseTrailingNumber(tutorial);
}

}  // namespace Orvo
