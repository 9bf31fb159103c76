#pragma once

// Binds the game's handles to the framework's resources: the 427 sound ids
// (on the loading thread) and the two fonts of the group "Loading" (at
// start-up). A missing resource gives false, with the resource manager's
// error text ("Sound resource not found: <id>", "Font resource not found:
// <id>") in *error.

#include <string>

namespace Orvo {

class Font;
class ResourceManager;

// The tooltip font (also the debug log's and the inventory's), and the text
// font, bound by BindLoadingFonts.
extern Font* gFontGeneral;
extern Font* gFontText;

inline constexpr const char* kFontGeneralId = "FONT_GENERAL";
inline constexpr const char* kFontTextId = "FONT_TEXT";

// In ascending id order; ids bound before a missing one keep their handles,
// the later ones stay 0.
bool BindGameSounds(ResourceManager& resources, std::string* error = nullptr);
bool BindLoadingFonts(ResourceManager& resources, std::string* error = nullptr);
// Every sound handle back to 0 (tests, a second loading).
void UnbindGameSounds();

}  // namespace Orvo
