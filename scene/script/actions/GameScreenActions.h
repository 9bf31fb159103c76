#pragma once

// The actions that hand their properties to the game screen: a location
// change, a play-mode change, a journal page and a tutorial step; and the
// two quest actions, which do nothing but let their children run. Without a
// game screen the calls are skipped.

#include "scene/script/SceneAction.h"

namespace Orvo {

class ActionAddQuest : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool Execute(SceneObject* context) override;
};

class ActionFinishQuest : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool Execute(SceneObject* context) override;
};

// "_sLocationName": "location.scene", or a scene of the current location.
class ActionChangeLocation : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool Execute(SceneObject* context) override;
};

class ActionChangeInterface : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool Execute(SceneObject* context) override;
};

class ActionAddPage : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool Execute(SceneObject* context) override;
};

// Moves to "_sTutorial", only from the step "_sCondition" when one is named.
class ActionSetTutorial : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool Execute(SceneObject* context) override;
};

}  // namespace Orvo
