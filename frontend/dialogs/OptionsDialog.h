#pragma once

// cDlgOptions: the player's volumes, window mode, tutorial tips and cursor,
// from the main menu ("Menu", "dlgOption") and from the pause menu
// ("interface", "dlgOptions"). Every change takes effect at once, in the
// settings and the current player; only "btnOptionDone" closes the dialog
// and writes the players' file, while Enter and Esc close it and leave the
// changes to the next save. The full-screen group is hidden when the window
// mode is forced, the tips group on hard difficulty.

#include "frontend/dialogs/SceneDialog.h"

namespace Orvo {

class SceneCheckBox;
class SceneProgress;

class cDlgOptions : public cDialog {
 public:
  using cDialog::cDialog;

  void Show(cMenu* owner) override;
  // Follows a window-mode switch made elsewhere (Alt+Enter) in the box.
  void Update() override;
  // A screen mode changed by a key shows in the next update.
  int32_t UpdatesUntilChange() const override;
  void OnCheckBoxChange(const std::string& name, bool checked) override;
  void OnSliderChange(const std::string& name, float value) override;
  // The game screen, if any, applies the tips setting first.
  void OnCloseRequest(const std::string& name) override;

  // Bound by Show; a box is null when its group is hidden or the scene lacks
  // it.
  SceneProgress* mSoundSlider = nullptr;
  SceneProgress* mMusicSlider = nullptr;
  SceneProgress* mAmbientSlider = nullptr;
  SceneCheckBox* mFullScreenBox = nullptr;
  SceneCheckBox* mTipsBox = nullptr;
  SceneCheckBox* mCursorBox = nullptr;

 protected:
  void OnDialogButton(const std::string& name) override;
  void OnDialogKey(int32_t key) override;
};

}  // namespace Orvo
