// The difficulty dialog's buttons and keys, and the description of the
// choice under the pointer or the difficulty that stands.

#include "frontend/dialogs/DifficultyDialog.h"

#include <iterator>

#include "frontend/dialogs/DialogHost.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/profiles/ProfileStore.h"
#include "frontend/screens/ScreenIndex.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

namespace {

constexpr const char* kDescriptionText = "dlgStartGame_hint";
constexpr const char* kDescriptionProperty = "_sDescription";
// The difficulty buttons, by the difficulty each chooses.
constexpr const char* kChoiceButtons[] = {"btnNormal", "btnHard"};

}  // namespace

void cDlgDifficulty::Show(cMenu* owner) {
  cDialog::Show(owner);
  ShowDescription();
}

// A drag reaches the scene as a move, through here.
void cDlgDifficulty::MouseMove(int32_t x, int32_t y) {
  cDialog::MouseMove(x, y);
  ShowDescription();
}

void cDlgDifficulty::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  cDialog::MouseDown(x, y, clickCount);
  ShowDescription();
}

void cDlgDifficulty::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  cDialog::MouseUp(x, y, clickCount);
  ShowDescription();
}

// The button the scene shows under the pointer, as its highlight does.
const SceneObject* cDlgDifficulty::PointedChoice() const {
  for (const char* id : kChoiceButtons) {
    const auto* button = dynamic_cast<const SceneButton*>(mRoot->FindObject(id));
    if (button != nullptr && (button->mState == SceneButton::kHover || button->mState == SceneButton::kPressed)) {
      return button;
    }
  }
  return nullptr;
}

const SceneObject* cDlgDifficulty::StandingChoice() const {
  const int32_t difficulty = gCurrentProfile != nullptr ? gCurrentProfile->difficulty : gGameSettings.difficulty;
  if (difficulty < 0 || difficulty >= static_cast<int32_t>(std::size(kChoiceButtons))) return nullptr;
  return mRoot->FindObject(kChoiceButtons[difficulty]);
}

// A description that never changes reads as a choice already made: the one
// under the pointer is described, else the difficulty that stands.
void cDlgDifficulty::ShowDescription() {
  if (mRoot == nullptr) return;
  auto* text = dynamic_cast<SceneText*>(mRoot->FindObject(kDescriptionText));
  if (text == nullptr) return;
  const SceneObject* button = PointedChoice();
  if (button == nullptr) button = StandingChoice();
  const std::string key = button != nullptr ? GetProperty(*button, kDescriptionProperty) : std::string();
  std::wstring description = key.empty() ? std::wstring() : GetFrontEndServices().GetText(key);
  // Setting a text restarts its animation: only a new one is set.
  if (description != text->mText) text->SetText(description, false);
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
