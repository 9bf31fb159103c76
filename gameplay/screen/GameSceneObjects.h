#pragma once

// What the game screen asks of the scene object classes it drives by id:
// the lock check box, the skip button and bar, the speech balloons, flying
// items and the clickable objects' spark flash. Every call takes an object
// that may be missing (null) or of another class, and then does nothing.

#include <cstdint>
#include <string>

#include "scene/model/SceneGeometry.h"

namespace Orvo {

class AnimationCore;
class SceneFlyItem;
class SceneObject;

// ---- Check boxes and buttons ----
void SetCheckBoxChecked(SceneObject* checkBox, bool checked);
bool IsCheckBoxChecked(const SceneObject* checkBox);
bool ControlContainsPoint(SceneObject* control, float x, float y);
// A button's state (with or without its cross-fade) and the alpha of its
// white base colour.
void SetButtonStateAndAlpha(SceneObject* button, int32_t state, bool transition, int32_t alpha);
// A progress bar's value, clamped to 0..1.
void SetProgressValue(SceneObject* bar, float value);

// ---- Balloons ----
// Makes the balloon visible at alpha 0 and fades it in from the beginning of
// the built-in show effect, whatever ran on it: a balloon that a click has
// just begun to fade out would otherwise take the reversed fade as finished
// and stay at alpha 0.
void BalloonFadeInAnew(SceneObject* balloon);
// Shows the texts of the prefix, pointing at the quad, placed at the point.
void BalloonShowAt(SceneObject* balloon, const std::string& prefix, const ScenePoint& point, const SceneQuad& quad);
// Shows the texts of the prefix from the first one.
void BalloonSetTextPrefix(SceneObject* balloon, const std::string& prefix);
void BalloonSetText(SceneObject* balloon, const std::wstring& text);
// The balloon already shows that text (or, for an empty text, that prefix).
bool BalloonShows(SceneObject* balloon, const std::wstring& text, const std::string& prefix);

// ---- Flying items and clickable objects ----
// Starts the flight of a "fly_item" object between two points of its
// parent's space.
void LaunchFlyItem(SceneObject* flyItem, const ScenePoint& from, const ScenePoint& to);
// The scene object of a flying item; null for none.
SceneObject* FlyItemObject(SceneFlyItem* item);
// Detached and deleted by the host after its current update.
void QueueForDeletion(AnimationCore& host, SceneObject* object);
// The clickable object's spark flash, from its start; false when it
// already flashes or the object is no clickable object.
bool StartSparkFlash(SceneObject* object);

// ---- Walks ----
// Some object of the type below the root (the root included) is visible.
bool HasVisibleOfType(SceneObject* root, int32_t type);

}  // namespace Orvo
