#pragma once

// cDlgDifficulty: the main menu's "new game" dialog. "btnNormal" and
// "btnHard" choose the difficulty (hard turns the tutorial tips off) for the
// settings and the current player; every button then starts a new game
// through the screen fade. Enter starts one with the difficulty as it is;
// Esc only closes. Keys do not reach the scene.
//
// The text "dlgStartGame_hint" describes the difficulty that stands (the
// player's, which Enter keeps): the text whose key its button names in
// "_sDescription", or nothing when the button names none.

#include "frontend/dialogs/SceneDialog.h"

namespace Orvo {

struct cDlgDifficulty : public cDialog {
  using cDialog::cDialog;

  void Show(cMenu* owner) override;

 protected:
  void OnDialogButton(const std::string& name) override;
  void OnDialogKey(int32_t key) override;

 private:
  void ShowSelectedDescription();
};

}  // namespace Orvo
