// The difficulty dialog's buttons and keys, and the description of the
// difficulty that stands.

#include "frontend/dialogs/DifficultyDialog.h"

#include "frontend/dialogs/DialogHost.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/ProfileStore.h"
#include "frontend/screens/ScreenIndex.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

namespace {

constexpr const char* kDescriptionText = "dlgStartGame_hint";
constexpr const char* kDescriptionProperty = "_sDescription";

}  // namespace

void cDlgDifficulty::Show(cMenu* owner) {
  cDialog::Show(owner);
  ShowSelectedDescription();
}

// A description that never changes reads as a choice already made: only
// the difficulty that stands is described.
void cDlgDifficulty::ShowSelectedDescription() {
  if (mRoot == nullptr) return;
  auto* text = dynamic_cast<SceneText*>(mRoot->FindObject(kDescriptionText));
  if (text == nullptr) return;
  const int32_t difficulty = gCurrentProfile != nullptr ? gCurrentProfile->difficulty : gGameSettings.difficulty;
  const char* buttonId = difficulty == 0 ? "btnNormal" : difficulty == 1 ? "btnHard" : nullptr;
  const SceneObject* button = buttonId != nullptr ? mRoot->FindObject(buttonId) : nullptr;
  const std::string key = button != nullptr ? GetProperty(*button, kDescriptionProperty) : std::string();
  text->SetText(key.empty() ? std::wstring() : GetFrontEndServices().GetText(key), false);
}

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
