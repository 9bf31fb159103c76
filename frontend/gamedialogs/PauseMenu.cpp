// The pause menu's keys and buttons.

#include "frontend/gamedialogs/PauseMenu.h"

#include "frontend/dialogs/OptionsDialog.h"
#include "frontend/screens/ScreenIndex.h"
#include "gameplay/screen/Game.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

cDlgGameMenu::cDlgGameMenu(const std::string& sceneName, const std::string& rootId, int32_t dialogId,
                           cDialog* parent, cGame* game)
    : cDialog(sceneName, rootId, dialogId, parent), mGame(game) {}

// Undoes the pause in pieces: the location's tree, the cursor and the sounds. PopCursor takes one
// cursor off a stack, so it must run once for each opening of the menu.
void cDlgGameMenu::OnDialogKey(int32_t key) {
  if (key != kKeyEscape && key != kKeyEnter) return;
  if (mGame != nullptr) {
    if (SceneObject* location = mGame->GetLocationRoot()) location->ResumeTree();
  }
  if (gSceneStateManager != nullptr) gSceneStateManager->PopCursor();
  BeginClose();
  if (mGame != nullptr) mGame->ResumeSounds();
  gPauseMenuOpen = false;
}

void cDlgGameMenu::OnDialogButton(const std::string& name) {
  if (name == "btnContinue") {
    if (mGame != nullptr) {
      mGame->ResumeSounds();
      if (SceneObject* location = mGame->GetLocationRoot()) location->ResumeTree();
    }
    if (gSceneStateManager != nullptr) gSceneStateManager->PopCursor();
    // The same undoing as for Esc and Enter, but the close carries the button's name.
    CloseWithButton(name);
    gPauseMenuOpen = false;
  } else if (name == "btnExit") {
    // Leaving does not resume the location or its sounds: the sounds are stopped for good, since
    // the screen is about to go.
    CloseWithButton(name);
    // Written before the fade starts: the main menu's "play" resumes it.
    if (mGame != nullptr) {
      mGame->SaveGame(GetFrontEndServices().GetPlayerName());
      mGame->StopAllSounds();
    }
    if (DialogHost* host = GetDialogHost()) host->StartScreenFade(kScreenMainMenu, 0);
  } else if (name == "btnOptions") {
    // The pause stays in force under the options dialog; the cursor, sounds and open flag are
    // untouched.
    OpenDialog<cDlgOptions>(kDialogGameOptions, this, GetOwner());
  }
}

}  // namespace Orvo
