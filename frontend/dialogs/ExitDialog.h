#pragma once

// cDlgExit: the main menu's "quit the game?" dialog. "btnYes" (or Enter)
// fades the screen out and ends the program; every other button and Esc
// only close the dialog.

#include "frontend/dialogs/SceneDialog.h"

namespace Orvo {

struct cDlgExit : public cDialog {
  using cDialog::cDialog;

 protected:
  void OnDialogButton(const std::string& name) override;
  void OnDialogKey(int32_t key) override;
};

}  // namespace Orvo
