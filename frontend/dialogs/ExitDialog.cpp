// The quit dialog's buttons and keys.

#include "frontend/dialogs/ExitDialog.h"

#include "frontend/dialogs/DialogHost.h"
#include "frontend/screens/ScreenIndex.h"

namespace Orvo {

// The dialog closes for whichever button was pressed; only then is the name checked.
void cDlgExit::OnDialogButton(const std::string& name) {
  CloseWithButton(name);
  if (name != "btnYes") return;
  if (DialogHost* host = GetDialogHost()) host->StartScreenFade(kScreenQuit, 0);
}

void cDlgExit::OnDialogKey(int32_t key) {
  PassKeyToScene(key);
  if (key == kKeyEnter) {
    // Enter takes the button's own path, so the dialog closes before the fade starts.
    OnDialogButton("btnYes");
  } else if (key == kKeyEscape) {
    BeginClose();
  }
}

}  // namespace Orvo
