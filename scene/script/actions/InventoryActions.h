#pragma once

// The actions that hand an item to the game screen: into the inventory (it
// flies there from the action's position) or straight onto the mouse.

#include "scene/script/SceneAction.h"
#include "scene/services/InventoryItem.h"

namespace Orvo {

class ActionPutInventar : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool Execute(SceneObject* context) override;
  // Fills the item from the action's properties; false when no image can be
  // found for it (no "_imgInv" and the object is not a sprite).
  bool BuildItem(SceneObject* context, const ScenePoint& start, InventoryItem* item);
};

class ActionPutOnMouse : public SceneAction {
 public:
  using SceneAction::SceneAction;
  bool Execute(SceneObject* context) override;
};

}  // namespace Orvo
