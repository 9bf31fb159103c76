// The difficulty dialog's buttons and keys.

#include "frontend/dialogs/DifficultyDialog.h"

#include "frontend/dialogs/DialogHost.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/ProfileStore.h"
#include "frontend/screens/ScreenIndex.h"

namespace Orvo {

void cDlgDifficulty::OnDialogButton(const std::string& name) {
  if (name == "btnNormal") {
    gGameSettings.difficulty = 0;
  } else if (name == "btnHard") {
    gGameSettings.difficulty = 1;
    gGameSettings.tips = false;
  }
  if (gCurrentProfile != nullptr) {
    gCurrentProfile->difficulty = gGameSettings.difficulty;
    gCurrentProfile->tips = gGameSettings.tips ? 1 : 0;
  }
  CloseWithButton(name);
  if (DialogHost* host = GetDialogHost()) host->StartScreenFade(kScreenGame, 0);
}

void cDlgDifficulty::OnDialogKey(int32_t key) {
  if (key == kKeyEnter) {
    OnDialogButton("button0");
  } else if (key == kKeyEscape) {
    BeginClose();
  }
}

}  // namespace Orvo
