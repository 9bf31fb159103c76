// Whether an object takes part in the current tutorial step. Click
// conditions of blocked objects do not fire, and the game screen and the
// inventory leave such objects out.

#include "scene/model/SceneObject.h"
#include "scene/model/SceneTextHelpers.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/GameScreenServices.h"

namespace Orvo {

bool SceneObject::IsTutorialBlocked() const {
  const GameScreenServices* game = GetGameScreen();
  if (game == nullptr) return false;
  // A property counts only when it is present and not empty.
  const auto counts = [this](const char* name, std::string* value) {
    *value = GetProperty(*this, name);
    return !value->empty();
  };
  const std::string tutorial = game->GetTutorial();
  std::string value;
  if (!GetFrontEndServices().GetShowTutorials() || tutorial.empty()) return counts("_sTutorialReq", &value);
  if (counts("_sTutorial", &value) && value != tutorial) return true;
  if (counts("_sTutorialReq", &value) && value != tutorial) return true;
  if (counts("_sTutorialNone", &value) && value == tutorial) return true;
  if (!counts("_sTutorialNoneLess", &value)) return false;
  return ParseLeadingInt(value) > ParseTrailingNumber(tutorial);
}

}  // namespace Orvo
