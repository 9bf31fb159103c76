#pragma once

// What the game screen asks of the front end built on top of it: the dialogs
// it opens over itself. The front end installs these services before the
// screen is built (gameplay/screen/InstalledDialogServices.h) or later with
// cGame::SetDialogServices; without them the screen skips the call and no
// dialog opens.

namespace Orvo {

class cGame;

// The dialogs the game screen opens over itself, owned by the front end.
enum class GameDialog { kPauseMenu, kMap, kJournal };

class ScreenDialogServices {
 public:
  virtual ~ScreenDialogServices() = default;

  // Shows the dialog with the game screen as its owner.
  virtual void OpenDialog(cGame& /*game*/, GameDialog /*dialog*/) {}
  // A modal dialog of the front end is up (the pause menu opens over none).
  virtual bool IsDialogUp() { return false; }
};

}  // namespace Orvo
