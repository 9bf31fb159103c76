#pragma once

// The main menu's scene "data\menu.xml": the menu root "Menu" with its four
// entries (each with its "_select" glow and "_anim" sparkles), the players'
// button and the greeting, and beside it, hidden, the root of every menu
// dialog. Also the options dialog the pause menu opens from the interface
// scene, the "Menu" resource group, the texts, and the pictures.

#include <string>

namespace demo {

std::string MenuSceneText();
// The options dialog's root object of that id, hidden, for any scene.
std::string OptionsDialogObject(const std::string& rootId);
// The same dialog for the game screen's interface scene, on pictures and a
// font of the interface group (the "Menu" group is not loaded while the
// game screen is up), and the rows of the interface group they need.
std::string InGameOptionsDialogObject(const std::string& rootId);
std::string InGameOptionsResourceRows();
// The resource group "Menu".
std::string MenuResourceGroup();
// Lines "key;text" of the text table.
std::string MenuTextRows();
// The pictures below the demo folder (ending in "/"); false when one could
// not be written.
bool WriteMenuPictures(const std::string& loose);

}  // namespace demo
