#pragma once

// The front end's answer to the game screen's dialog services: the pause menu, the
// map and the journal opened over the screen, and whether any of the
// game's scene dialogs is up (the pause menu opens over none). The game's
// application object owns one and installs it before it builds a game
// screen; the dialogs need the dialog host to be shown.

#include "gameplay/screen/ScreenDialogServices.h"

namespace Orvo {

class GameScreenDialogs : public ScreenDialogServices {
 public:
  void OpenDialog(cGame& game, GameDialog dialog) override;
  bool IsDialogUp() override;
};

}  // namespace Orvo
