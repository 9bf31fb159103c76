// The profile list, the player-name dialog and the delete confirmation.

#include "frontend/dialogs/ProfileDialogs.h"

#include <cwctype>

#include "core/util/CaseFolding.h"
#include "core/util/UnicodeText.h"
#include "frontend/menu/MainMenu.h"
#include "frontend/profiles/ProfileStore.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/controls/SceneEdit.h"
#include "sceneobjects/controls/SceneTextList.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

namespace {

// The taken-name message's texts, as the game's text table gives them;
// English where it lacks them.
constexpr const wchar_t* kSameNameText = L"A player of that name already exists.";
constexpr const wchar_t* kSameNameOtherLettersText =
    L"A player of that name already exists, written with other capital or small letters.";
constexpr const wchar_t* kGameFileNameText =
    L"That name is kept for one of the game's own files. Please choose another.";

bool IsBlank(const std::u16string& name) {
  for (char16_t unit : name) {
    if (!std::iswspace(static_cast<wint_t>(unit))) return false;
  }
  return true;
}

}  // namespace

CMainMenu* MainMenuOf(const cDialog& dialog) { return dynamic_cast<CMainMenu*>(dialog.GetOwner()); }

// ---- The profile list ----

void cDlgProfile::Show(cMenu* owner) {
  cDialog::Show(owner);
  mList = dynamic_cast<SceneTextList*>(mRoot->FindObject("text_list"));
  if (mList != nullptr) {
    mList->Clear();
    int32_t current = -1;
    for (size_t index = 0; index < gProfileStore.GetCount(); ++index) {
      const PlayerProfile* profile = gProfileStore.GetProfile(index);
      mList->AddLine(Utf16ToWide(profile->GetName()));
      if (profile == gCurrentProfile) current = static_cast<int32_t>(index);
    }
    if (current >= 0) mList->Select(current);
  }
  UpdateNewPlayerButton();
}

void cDlgProfile::UpdateNewPlayerButton() {
  if (SceneObject* button = FindObjectUnder("button_new_player", mRoot)) {
    button->SetVisible(gProfileStore.GetCount() < kMaxPlayers);
  }
}

void cDlgProfile::OnListSelect(const std::string& name, const std::wstring& text) {
  if (name != "text_list") return;
  gProfileStore.SelectProfile(WideToUtf16(text));
  if (CMainMenu* menu = MainMenuOf(*this)) menu->RefreshGreeting();
  gProfileStore.Save();
}

void cDlgProfile::LeaveToMenu() {
  if (CMainMenu* menu = MainMenuOf(*this)) {
    menu->RefreshGreeting();
    menu->mProfileDialogOpen = false;
  }
}

void cDlgProfile::OnDialogButton(const std::string& name) {
  if (name == "button_new_player") {
    OpenDialog<cDlgPlayer>(kDialogPlayerName, this, GetOwner(), false, false);
  } else if (name == "button3") {
    LeaveToMenu();
    CloseWithButton(name);
  } else if (name == "button2") {
    OpenDialog<cDlgDelete>(kDialogDeleteProfile, this, GetOwner());
  }
}

void cDlgProfile::OnDialogKey(int32_t key) {
  PassKeyToScene(key);
  if (key != kKeyEnter && key != kKeyEscape) return;
  LeaveToMenu();
  BeginClose();
}

bool cDlgProfile::AddPlayer(const std::u16string& name) {
  if (!gProfileStore.AddProfile(name)) return false;
  if (mList != nullptr) {
    mList->AddLine(Utf16ToWide(name.substr(0, kProfileNameMaxUnits)));
    mList->Select(static_cast<int32_t>(gProfileStore.GetCount()) - 1);
  }
  gProfileStore.ApplyCurrent();
  UpdateNewPlayerButton();
  return true;
}

void cDlgProfile::DeleteSelected() {
  if (mList == nullptr) return;
  const std::u16string name = WideToUtf16(mList->GetSelectedText());
  // No selected line (the forced name dialog was left another way), or a
  // line the store does not know: there is nobody to delete.
  if (name.empty() || gProfileStore.FindByName(name) == nullptr) return;
  gProfileStore.DeleteProfile(name);
  mList->RemoveSelected();
  // The list selects its last line after a removal, but the store made a
  // neighbour of the deleted player current: the line selected is the one a
  // further delete removes, so it must be the player the menu greets.
  if (const PlayerProfile* current = gProfileStore.GetCurrent()) mList->SelectByText(Utf16ToWide(current->GetName()));
  if (CMainMenu* menu = MainMenuOf(*this)) menu->RefreshGreeting();
  // At once, as an added player is: a kill before the next save would bring
  // the player back.
  gProfileStore.Save();
  if (gProfileStore.GetCount() == 0) {
    OpenDialog<cDlgPlayer>(kDialogPlayerName, this, GetOwner(), false, true);
  }
  UpdateNewPlayerButton();
}

// ---- The player's name ----

cDlgPlayer::cDlgPlayer(const std::string& sceneName, const std::string& rootId, int32_t dialogId, cDialog* parent,
                       bool addDirectly, bool mustEnter)
    : cDialog(sceneName, rootId, dialogId, parent), mAddDirectly(addDirectly), mMustEnter(mustEnter) {}

void cDlgPlayer::Show(cMenu* owner) {
  cDialog::Show(owner);
  mNameEdit = dynamic_cast<SceneEdit*>(mRoot->FindObject("name_edit"));
  if (mNameEdit != nullptr) mNameEdit->SetText(std::wstring());
}

void cDlgPlayer::ShowMessage(DialogId id, const char* textKey, const wchar_t* english) {
  cStandartDialog* message = OpenDialog<cStandartDialog>(id, this, GetOwner());
  if (message == nullptr || textKey == nullptr) return;
  // The scene is loaded once: its text stays as the last message set it, so
  // every message of the dialog sets its own.
  const std::string textId = std::string(GetDialogEntry(id).rootId) + "_text";
  if (auto* text = dynamic_cast<SceneText*>(FindObjectUnder(textId, message->GetRoot()))) {
    const std::wstring table = GetFrontEndServices().GetText(textKey);
    text->SetText(table.empty() ? english : table, false);
  }
}

bool cDlgPlayer::Accept() {
  if (mNameEdit == nullptr) return false;
  // Judged as it will be stored, so a longer name never passes as new and
  // is then refused.
  const std::u16string name = WideToUtf16(mNameEdit->mText).substr(0, kProfileNameMaxUnits);
  if (IsBlank(name)) {
    ShowMessage(kDialogEmptyName);
    return false;
  }
  if (ProfileStore::NamesAGameFile(name)) {
    ShowMessage(kDialogDuplicateName, "DLG_GAME_FILE_NAME_TEXT", kGameFileNameText);
    return false;
  }
  // Also a listed name in another letter case, in any alphabet ("анна"
  // beside "Анна"), and a name whose saved game would be a listed player's
  // file.
  if (const PlayerProfile* owner = gProfileStore.TakenBy(name)) {
    if (owner->GetName() != name && FoldCase(Utf16ToWide(owner->GetName())) == FoldCase(Utf16ToWide(name))) {
      ShowMessage(kDialogDuplicateName, "DLG_SAME_NAME_TEXT", kSameNameOtherLettersText);
    } else {
      ShowMessage(kDialogDuplicateName, "DLG_DUPLICATE_TEXT", kSameNameText);
    }
    return false;
  }
  CMainMenu* menu = MainMenuOf(*this);
  auto* list = dynamic_cast<cDlgProfile*>(GetParentDialog());
  if (mAddDirectly || list == nullptr) {
    if (!gProfileStore.AddProfile(name)) {
      ShowMessage(kDialogDuplicateName, "DLG_DUPLICATE_TEXT", kSameNameText);
      return false;
    }
    gProfileStore.ApplyCurrent();
    if (menu != nullptr) {
      menu->RefreshGreeting();
      if (mAddDirectly) menu->mProfileDialogOpen = false;
    }
  } else {
    if (!list->AddPlayer(name)) {
      ShowMessage(kDialogDuplicateName, "DLG_DUPLICATE_TEXT", kSameNameText);
      return false;
    }
    if (gProfileStore.GetCount() == 1) {
      gProfileStore.ApplyCurrent();
      if (menu != nullptr) menu->RefreshGreeting();
    }
  }
  gProfileStore.Save();
  return true;
}

void cDlgPlayer::OnDialogButton(const std::string& name) {
  if ((name == "btnOk" || name == "btnDone") && !Accept()) return;
  CloseWithButton(name);
}

void cDlgPlayer::OnDialogKey(int32_t key) {
  PassKeyToScene(key);
  if (key == kKeyEnter) {
    if (Accept()) BeginClose();
  } else if (key == kKeyEscape && !mAddDirectly && !mMustEnter) {
    BeginClose();
  }
}

// ---- The delete confirmation ----

// The deletion waits for the confirmation to be gone: it may open the name
// dialog, which must come above the list rather than above a closing
// dialog.
void cDlgDelete::OnCloseRequest(const std::string& name) {
  cDialog* parent = GetParentDialog();
  cStandartDialog::OnCloseRequest(name);
  if (name != "button5") return;
  if (auto* list = dynamic_cast<cDlgProfile*>(parent)) list->DeleteSelected();
}

}  // namespace Orvo
