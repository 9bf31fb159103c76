#pragma once

// The folder of the current language's files. Game data name localized
// files with a leading "loc\" or "loc/" (case-sensitive); those four
// characters stand for this folder. The front end sets it from "loc\loc.ini"
// before any image or font loads.

#include <string>

namespace Orvo {

// "loc\" + language + "\"; "loc\" until the front end sets it.
extern std::string gLanguageFolder;

// Sets gLanguageFolder and the image fonts' own copy of it.
void SetLanguageFolder(const std::string& folder);

// The path with a leading "loc\" or "loc/" replaced by the language folder;
// any other path unchanged.
std::string RedirectLanguagePath(const std::string& path);

}  // namespace Orvo
