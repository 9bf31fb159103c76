#pragma once

// Every dialog of the game by its id: the scene file ("data\" + name +
// ".xml") and the root object its scene is. The application keeps an open
// dialog under its id, so a dialog shown while one of the same id is up
// replaces it. Creators build a dialog from its entry here.

#include <cstdint>

namespace Orvo {

enum DialogId : int32_t {
  kDialogExit = 100,           // cDlgExit: quit the game?
  kDialogOptions = 101,        // cDlgOptions from the main menu
  kDialogPlayerName = 102,     // cDlgPlayer: a new player's name
  kDialogDeleteProfile = 103,  // cDlgDelete: delete the selected player?
  kDialogGameMenu = 105,       // the pause menu
  kDialogBook = 116,           // the journal
  kDialogProfiles = 118,       // cDlgProfile: the list of players
  kDialogEmptyName = 119,      // cStandartDialog: the name is blank
  kDialogDuplicateName = 120,  // cStandartDialog: the name is taken
  kDialogGameOptions = 121,    // cDlgOptions from the pause menu
  kDialogMap = 122,            // the map
  kDialogDifficulty = 123,     // cDlgDifficulty: start a new game
  kDialogCredits = 124,        // a plain cDialog
};

struct DialogEntry {
  DialogId id;
  const char* sceneName;
  const char* rootId;
};

inline constexpr DialogEntry kDialogCatalogue[] = {
    {kDialogExit, "Menu", "dlgExit"},
    {kDialogOptions, "Menu", "dlgOption"},
    {kDialogPlayerName, "Menu", "dlgName"},
    {kDialogDeleteProfile, "Menu", "dlgDeleteProfile"},
    {kDialogGameMenu, "interface", "menu_game"},
    {kDialogBook, "interface", "book"},
    {kDialogProfiles, "Menu", "dlgProfile"},
    {kDialogEmptyName, "Menu", "dlgEmpty"},
    {kDialogDuplicateName, "Menu", "dlgDuplicate"},
    {kDialogGameOptions, "interface", "dlgOptions"},
    {kDialogMap, "interface", "map"},
    {kDialogDifficulty, "Menu", "dlgStartGame"},
    {kDialogCredits, "Menu", "dlgCredits"},
};

// The entry of the id; every DialogId has one.
const DialogEntry& GetDialogEntry(DialogId id);

}  // namespace Orvo
