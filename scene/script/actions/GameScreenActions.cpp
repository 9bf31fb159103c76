// The actions that call the game screen.

#include "scene/script/actions/GameScreenActions.h"

#include "scene/services/GameLookups.h"
#include "scene/services/ScriptServices.h"

namespace Orvo {

// Reads the properties of script actions and passes them on to the game screen. Each Execute here
// returns true, even when GetScriptServices gives null, so RunActions goes on to the action's
// children whatever the game screen did. The two quest actions do nothing but let those children
// run.
bool ActionAddQuest::Execute(SceneObject* /*context*/) { return true; }

bool ActionFinishQuest::Execute(SceneObject* /*context*/) { return true; }

bool ActionChangeLocation::Execute(SceneObject* /*context*/) {
  ScriptServices* game = GetScriptServices();
  if (game == nullptr) return true;
  const std::string value = GetProperty(*this, "_sLocationName");
  const bool notScale = GetProperty(*this, "_bNotScale") == "1";
  // The last dot parts the location from the scene: "house.attic" gives "house" and "attic", while
  // plain "attic" stays in the game's current location.
  const bool hasDot = value.find('.') != std::string::npos;
  const std::string location = hasDot ? GetTextBeforeLastDot(value) : game->GetLocationName();
  const std::string scene = hasDot ? GetTextAfterLastDot(value) : value;
  const ScenePoint at = GetWorldPosition();
  game->ChangeLocation(location, scene, notScale, at.mX, at.mY);
  return true;
}

bool ActionChangeInterface::Execute(SceneObject* /*context*/) {
  if (ScriptServices* game = GetScriptServices()) {
    game->ChangeInterface(GetProperty(*this, "_sInterfaceType"), GetProperty(*this, "_sInterfacePhase"),
                          GetProperty(*this, "_sParam1"), GetProperty(*this, "_sParam2"),
                          GetProperty(*this, "_sParam3"), false);
  }
  return true;
}

bool ActionAddPage::Execute(SceneObject* /*context*/) {
  if (ScriptServices* game = GetScriptServices()) {
    const ScenePoint at = GetWorldPosition();
    game->AddJournalPage(GetProperty(*this, "_sObjName"), GetProperty(*this, "_sPhaseName"), at.mX, at.mY,
                         GetProperty(*this, "_sDiary"), GetProperty(*this, "_showDust"));
  }
  return true;
}

bool ActionSetTutorial::Execute(SceneObject* /*context*/) {
  ScriptServices* game = GetScriptServices();
  if (game == nullptr) return true;
  const std::string condition = GetProperty(*this, "_sCondition");
  // A "_sCondition" names the tutorial that must be current for the change: with "step2" given and
  // "step3" current nothing is set, while an empty condition lets the change through.
  if (!condition.empty() && condition != game->GetTutorial()) return true;
  game->SetTutorial(GetProperty(*this, "_sTutorial"), false);
  return true;
}

}  // namespace Orvo
