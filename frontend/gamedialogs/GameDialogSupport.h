#pragma once

// What the game screen's dialogs share: finding a scene object of the
// dialog's scene, the point-in-object test they hit-test with, and the
// game's return from the pause that cGame::PrepareForDialog began.

#include <string>

namespace Orvo {

class SceneObject;
class cGame;

// The point (window coordinates) lies in the object's own quad. False for a
// null object.
bool ObjectContainsPoint(const SceneObject* object, float x, float y);

// Undoes cGame::PrepareForDialog: the location scene resumes and the cursor
// from before the dialog comes back.
void ResumeGameAfterDialog(cGame& game);

// Shows the object through the built-in effect of that name ("fade_in",
// "fade_out"); nothing for a null object.
void StartNamedEffect(SceneObject* object, const std::string& effectName);

}  // namespace Orvo
