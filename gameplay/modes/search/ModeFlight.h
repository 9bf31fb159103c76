#pragma once

// The flight of a found object to the panel, shared by the list, mask, ident
// and double modes: a fly item made in the interface scene that carries the
// mode's fly type (a label) and the object's id, launched from where the
// object was clicked to the mode's target on the panel. Its listener, the
// launching mode as a rule, hears of the landing.

#include <string>

#include "scene/model/InterListener.h"
#include "scene/model/SceneGeometry.h"

namespace Orvo {

class PlayModeHost;
class SceneObject;

// A point of the screen (world space) in the interface root's space.
ScenePoint ToInterfaceRootSpace(PlayModeHost& game, const ScenePoint& world);

// Creates the fly item "spy_fly_item_<n>" under the interface root, reporting
// to the interface host and to the listener, with "type" and "inv_id" set,
// and launches it from the start (a screen point) to the target's origin (the
// screen origin when the target is null). Null when there is no interface
// scene to fly in.
SceneObject* LaunchModeFlight(PlayModeHost& game, InterListener& listener, const std::string& flyType,
                              const std::string& inventoryId, const ScenePoint& start, const SceneObject* target);

// The listener of a flight that counts for no mode (the first of a double
// mode's pair): on landing the host only removes the fly item.
class UncountedFlight : public InterListener {
 public:
  explicit UncountedFlight(PlayModeHost* game) : mGame(game) {}
  void OnFlyItemArrived(SceneFlyItem* item) override;

 private:
  PlayModeHost* mGame;  // not owned
};

}  // namespace Orvo
