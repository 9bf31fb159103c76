#pragma once

// "set_visible": shows or hides a named object, with a named effect or the
// built-in fade or scale, in the action's scene, in another loaded scene, or
// in the saved state of a scene not loaded. Showing tells the object's
// scripts EVENT_INIT, hiding EVENT_CLOSE.

#include <cstdint>
#include <string>

#include "scene/script/SceneAction.h"

namespace Orvo {

class SceneEffect;
class cParticleSystem;
class ActionSetVisible;

struct VisibilityRequest {
  std::string targetName;
  const SceneEffect* effect = nullptr;
  bool visible = true;
  bool found = false;
  ActionSetVisible* action = nullptr;
  // Do nothing but report the object found when it is already so.
  bool check = false;
};

bool ApplyVisibilityRequest(SceneObject& object, VisibilityRequest& request);
// The same over a subtree, depth first, ending at the first match.
bool ApplyVisibilityRequestTree(SceneObject& object, VisibilityRequest& request);

class ActionSetVisible : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  bool Execute(SceneObject* context) override;
  // The particle system of the "particle_system" object named by
  // "_sObjDestroy"; receives the pieces and bursts of the named effects.
  cParticleSystem* GetDestroyParticles(const VisibilityRequest& request);

  int32_t GetVisible() const { return mVisible; }
  const SceneEffect* GetEffect() const { return mEffect; }

 private:
  int32_t mVisible = 1;
  const SceneEffect* mEffect = nullptr;
  std::string mDestroyName;
};

}  // namespace Orvo
