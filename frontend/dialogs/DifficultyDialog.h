#pragma once

// cDlgDifficulty: the main menu's "new game" dialog. "btnNormal" and
// "btnHard" choose the difficulty (hard turns the tutorial tips off) for the
// settings and the current player; every button then starts a new game
// through the screen fade. Enter starts one with the difficulty as it is;
// Esc only closes. Keys do not reach the scene.

#include "frontend/dialogs/SceneDialog.h"

namespace Orvo {

struct cDlgDifficulty : public cDialog {
  using cDialog::cDialog;

 protected:
  void OnDialogButton(const std::string& name) override;
  void OnDialogKey(int32_t key) override;
};

}  // namespace Orvo
