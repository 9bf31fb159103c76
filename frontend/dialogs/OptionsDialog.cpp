// The options dialog: binding its controls, and what each control changes.

#include "frontend/dialogs/OptionsDialog.h"

#include "frontend/app/GameApp.h"
#include "frontend/dialogs/DialogHost.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/ProfileStore.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/controls/SceneProgress.h"

namespace Orvo {

namespace {

// Null when the scene has no object of the id, or has one of another type.
template <class T>
T* FindControl(SceneObject* root, const std::string& id) {
  return dynamic_cast<T*>(root->FindObject(id));
}

void HideGroup(SceneObject* root, const std::string& id) {
  if (SceneObject* group = root->FindObject(id)) group->SetVisible(false);
}

// Takes a null box, so callers need not ask whether its group was hidden.
void ShowSetting(SceneCheckBox* box, bool on, bool animate) {
  if (box != nullptr) box->SetChecked(on, animate);
}

}  // namespace

// The controls are looked up again at each showing, and their values are set only after the groups
// that do not apply are hidden and their boxes nulled.
void cDlgOptions::Show(cMenu* owner) {
  cDialog::Show(owner);
  DialogHost* host = GetDialogHost();
  mSoundSlider = FindControl<SceneProgress>(mRoot, "progressOptSound");
  mMusicSlider = FindControl<SceneProgress>(mRoot, "progressOptMusic");
  mAmbientSlider = FindControl<SceneProgress>(mRoot, "progressOptAmbient");
  if (host != nullptr && host->IsWindowModeForced()) {
    HideGroup(mRoot, "fullscreen");
    mFullScreenBox = nullptr;
  } else {
    mFullScreenBox = FindControl<SceneCheckBox>(mRoot, "CheckFullScreen");
  }
  // Difficulty 1 is what "btnHard" stores in the difficulty dialog, which also turns the tips off;
  // with no box here they cannot be turned back on.
  if (gCurrentProfile != nullptr && gCurrentProfile->difficulty == 1) {
    HideGroup(mRoot, "show_hint");
    mTipsBox = nullptr;
  } else {
    mTipsBox = FindControl<SceneCheckBox>(mRoot, "CheckTips");
  }
  mCursorBox = FindControl<SceneCheckBox>(mRoot, "CheckCursor");

  // The player's own values win over the settings, which serve only when there is no player: with
  // 0.3 in the profile and 0.8 in the settings, the slider stands at 0.3.
  const PlayerProfile* profile = gCurrentProfile;
  const float sound = profile != nullptr ? profile->sfxVolume : gGameSettings.sfxVolume;
  const float music = profile != nullptr ? profile->musicVolume : gGameSettings.musicVolume;
  const float ambient = profile != nullptr ? profile->ambientVolume : gGameSettings.ambientVolume;
  if (mSoundSlider != nullptr) mSoundSlider->SetValue(sound);
  if (mMusicSlider != nullptr) mMusicSlider->SetValue(music);
  if (mAmbientSlider != nullptr) mAmbientSlider->SetValue(ambient);
  ShowSetting(mFullScreenBox, profile != nullptr ? profile->fullScreen != 0 : gGameSettings.fullScreen, true);
  ShowSetting(mTipsBox, profile != nullptr ? profile->tips != 0 : gGameSettings.tips, true);
  ShowSetting(mCursorBox, profile != nullptr ? profile->customCursor != 0 : gGameSettings.customCursor, true);
  // The boxes now show the present mode, so a switch made before the dialog opened needs no
  // further update.
  gScreenModeChanged = false;
}

void cDlgOptions::Update() {
  cDialog::Update();
  if (!gScreenModeChanged) return;
  if (mFullScreenBox != nullptr && gCurrentProfile != nullptr) {
    mFullScreenBox->SetChecked(gCurrentProfile->fullScreen != 0, true);
  }
  // Cleared even when there was no box or player to follow; otherwise UpdatesUntilChange would go
  // on asking for the next update.
  gScreenModeChanged = false;
}

// Only reads the flag and leaves clearing it to Update, so the answer stays kChangeNext until the
// box has been brought up to date.
int32_t cDlgOptions::UpdatesUntilChange() const {
  return gScreenModeChanged ? kChangeNext : cDialog::UpdatesUntilChange();
}

// Each volume goes to the settings, the player and the host, in that order. Without a player the
// settings still take it, and without a host it is stored but not applied. A sound slider moved to
// 0.5 makes both stored values 0.5. Other slider names change nothing.
void cDlgOptions::OnSliderChange(const std::string& name, float value) {
  DialogHost* host = GetDialogHost();
  PlayerProfile* profile = gCurrentProfile;
  if (name == "progressOptSound") {
    gGameSettings.sfxVolume = value;
    if (profile != nullptr) profile->sfxVolume = value;
    if (host != nullptr) host->SetSfxVolume(value);
  } else if (name == "progressOptMusic") {
    gGameSettings.musicVolume = value;
    if (profile != nullptr) profile->musicVolume = value;
    if (host != nullptr) host->SetMusicVolume(value);
  } else if (name == "progressOptAmbient") {
    gGameSettings.ambientVolume = value;
    if (profile != nullptr) profile->ambientVolume = value;
    if (host != nullptr) host->SetAmbientVolume(value);
  }
}

void cDlgOptions::OnCheckBoxChange(const std::string& name, bool checked) {
  DialogHost* host = GetDialogHost();
  PlayerProfile* profile = gCurrentProfile;
  if (name == "CheckFullScreen") {
    gGameSettings.fullScreen = checked;
    if (profile != nullptr) {
      profile->fullScreen = checked ? 1 : 0;
      // The host asks for windowed, the box says full screen, hence the negation.
      if (host != nullptr) host->SwitchScreenMode(!checked);
      // Set from the profile after the switch rather than from checked, so the box agrees with the
      // profile if the switch altered it. Unlike in Show, the change is not animated.
      ShowSetting(mFullScreenBox, profile->fullScreen != 0, false);
    }
  } else if (name == "CheckTips") {
    gGameSettings.tips = checked;
    if (profile != nullptr) profile->tips = checked ? 1 : 0;
    // The game screen is not told here but in OnCloseRequest, so ticking the box back and forth
    // reaches it once, with the final value.
    ShowSetting(mTipsBox, gGameSettings.tips, false);
  } else if (name == "CheckCursor") {
    gGameSettings.customCursor = checked;
    if (profile != nullptr) profile->customCursor = checked ? 1 : 0;
    ShowSetting(mCursorBox, gGameSettings.customCursor, false);
    if (host != nullptr) host->SetCustomCursor(checked);
  }
}

void cDlgOptions::OnDialogButton(const std::string& name) {
  // Any other button of the scene leaves the dialog open.
  if (name != "btnOptionDone") return;
  CloseWithButton(name);
  gProfileStore.Save();
}

// The scene gets every key first, Enter and Esc included.
void cDlgOptions::OnDialogKey(int32_t key) {
  PassKeyToScene(key);
  if (key == kKeyEnter || key == kKeyEscape) BeginClose();
}

void cDlgOptions::OnCloseRequest(const std::string& name) {
  if (DialogHost* host = GetDialogHost()) host->ApplyTipsSetting();
  cDialog::OnCloseRequest(name);
}

}  // namespace Orvo
