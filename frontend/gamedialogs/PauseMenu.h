#pragma once

// cDlgGameMenu: the pause menu of the game screen, the root "menu_game" of
// the interface scene. The game screen pauses itself before showing it
// (location scene, remembered sounds, cursor; cGame::OpenGameMenu), and the
// menu undoes that pause when the player continues: Esc, Enter or
// "btnContinue". "btnOptions" opens the game's options dialog above it;
// "btnExit" saves the player's progress and fades to the main menu, which
// deletes the game screen. The menu acts once: after continuing or leaving,
// further keys and buttons during its fade-out do nothing.

#include "frontend/dialogs/SceneDialog.h"

namespace Orvo {

class cGame;

class cDlgGameMenu : public cDialog {
 public:
  // The game screen outlives the dialog.
  cDlgGameMenu(const std::string& sceneName, const std::string& rootId, int32_t dialogId, cDialog* parent,
               cGame* game);

 protected:
  void OnDialogButton(const std::string& name) override;
  // Esc and Enter continue; no key reaches the scene.
  void OnDialogKey(int32_t key) override;

 private:
  cGame* mGame;  // not owned
};

}  // namespace Orvo
