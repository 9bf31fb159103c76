#pragma once

// cDlgDifficulty: the main menu's "new game" dialog. "btnNormal" and
// "btnHard" choose the difficulty (hard turns the tutorial tips off) for the
// settings and the current player; every button then starts a new game
// through the screen fade. Enter starts one with the difficulty as it is;
// Esc only closes. Keys do not reach the scene.
//
// The text "dlgStartGame_hint" describes the choice under the pointer (the
// difficulty button the scene shows hovered or pressed), and with none the
// difficulty that stands (the player's, which Enter keeps): the text whose
// key its button names in "_sDescription", or nothing when it names none.

#include "frontend/dialogs/SceneDialog.h"

namespace Orvo {

class SceneObject;

struct cDlgDifficulty : public cDialog {
  using cDialog::cDialog;

  void Show(cMenu* owner) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  void MouseUp(int32_t x, int32_t y, int32_t clickCount) override;

 protected:
  void OnDialogButton(const std::string& name) override;
  void OnDialogKey(int32_t key) override;

 private:
  const SceneObject* PointedChoice() const;
  const SceneObject* StandingChoice() const;
  void ShowDescription();
};

}  // namespace Orvo
