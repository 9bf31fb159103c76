#pragma once

// The players' dialogs of the main menu. cDlgProfile lists the players and
// lets one be chosen, added ("button_new_player", while fewer than 12
// exist) or deleted ("button2", confirmed by cDlgDelete's "button5");
// cDlgPlayer asks for a new player's name, and complains about a blank or
// taken one through the "dlgEmpty" and "dlgDuplicate" messages (the latter
// also says when the name is a player's in other capital or small letters,
// or kept for one of the game's files). They change
// the profile store and keep the main menu's greeting up to date; the
// owner they are shown with is always the main menu.
//
// A name is judged as it will be stored (its first 19 code units), so the
// list, the store and the greeting always hold the same names.

#include <string>

#include "frontend/dialogs/SceneDialog.h"

namespace Orvo {

class CMainMenu;
class SceneEdit;
class SceneTextList;

class cDlgProfile : public cDialog {
 public:
  static constexpr size_t kMaxPlayers = 12;

  using cDialog::cDialog;

  // Fills the list with the players in the store's order and selects the
  // current one.
  void Show(cMenu* owner) override;
  // A line of "text_list" chosen: that player becomes current and is saved.
  void OnListSelect(const std::string& name, const std::wstring& text) override;

  // Adds the player to the store and the list, selects it and applies it;
  // false (and nothing changed) when the store refuses the name.
  bool AddPlayer(const std::u16string& name);
  // Deletes the selected line's player and writes the players file; without
  // a selected line nothing.
  // The line of the player the store makes current is selected next. When
  // no player is left, a name must be entered.
  void DeleteSelected();
  // "button_new_player" shows while fewer than 12 players exist.
  void UpdateNewPlayerButton();

  SceneTextList* mList = nullptr;  // "text_list"; not owned

 protected:
  void OnDialogButton(const std::string& name) override;
  void OnDialogKey(int32_t key) override;

 private:
  // The greeting shows the current player and the menu may ask for a name
  // again.
  void LeaveToMenu();
};

struct cDlgPlayer : public cDialog {
  // addDirectly: opened by the main menu, the dialog adds to the store
  // itself; otherwise through its parent, the profile list. mustEnter: the
  // last player was deleted, and Esc cannot leave.
  cDlgPlayer(const std::string& sceneName, const std::string& rootId, int32_t dialogId, cDialog* parent,
             bool addDirectly, bool mustEnter);

  // Binds "name_edit" and empties it.
  void Show(cMenu* owner) override;
  // Adds the typed name; false (with the message on top) for a blank or
  // taken one.
  bool Accept();

  SceneEdit* mNameEdit = nullptr;  // not owned
  bool mAddDirectly;
  bool mMustEnter;

 protected:
  void OnDialogButton(const std::string& name) override;
  void OnDialogKey(int32_t key) override;

 private:
  // With a text key, the message shows that text (English when the game's
  // texts lack it) in its "<root>_text".
  void ShowMessage(DialogId id, const char* textKey = nullptr, const wchar_t* english = nullptr);
};

// "button5" deletes the profile list's selected player once the
// confirmation has closed; every button, Enter and Esc close it.
struct cDlgDelete : public cStandartDialog {
  using cStandartDialog::cStandartDialog;

  void OnCloseRequest(const std::string& name) override;
};

// The main menu the dialog was shown with, or null.
CMainMenu* MainMenuOf(const cDialog& dialog);

}  // namespace Orvo
