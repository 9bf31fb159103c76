#pragma once

// "execute_script": the action through which scene files reach the game
// screen's services that have no action class of their own (sounds,
// balloons, the cursor, the carried item, inventory items, the map, hints,
// tutorials, tasks, locations, the end of the game). "_sScriptName" names
// the command; its arguments are further properties of the action.

#include <string>
#include <string_view>
#include <vector>

#include "scene/script/SceneAction.h"

namespace Orvo {

class ActionExecuteScript : public SceneAction {
 public:
  using SceneAction::SceneAction;
  // Runs the named command; always true, so the children always run.
  bool Execute(SceneObject* context) override;
  // The object named by "_sObjName", else by "obj"; null when a named
  // object is missing, the fallback when neither is set.
  SceneObject* FindTarget(SceneObject* fallback);
};

// The command names in the order they are matched: a read-only listing for
// the tools and tests that check which commands the content uses.
std::vector<std::string_view> GetScriptCommandNames();

}  // namespace Orvo
