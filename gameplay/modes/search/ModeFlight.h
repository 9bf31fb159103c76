#pragma once

// The flight of a found object to the panel, shared by the list, mask, ident
// and double modes: a fly item made in the interface scene that carries the
// receiving mode's fly type and the object's id, launched from where the
// object was clicked to the mode's target on the panel.

#include <string>

#include "scene/model/SceneGeometry.h"

namespace Orvo {

class PlayModeHost;
class SceneObject;

// A point of the screen (world space) in the interface root's space.
ScenePoint ToInterfaceRootSpace(PlayModeHost& game, const ScenePoint& world);

// Creates the fly item "spy_fly_item_<n>" under the interface root, reporting
// to the interface host and the game screen, with "type" and "inv_id" set,
// and launches it from the start (a screen point) to the target's origin (the
// screen origin when the target is null). Null when there is no interface
// scene to fly in.
SceneObject* LaunchModeFlight(PlayModeHost& game, const std::string& flyType, const std::string& inventoryId,
                              const ScenePoint& start, const SceneObject* target);

}  // namespace Orvo
