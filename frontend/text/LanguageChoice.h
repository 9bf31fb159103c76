#pragma once

// The language of the game's pictures and fonts: "loc\loc.ini" names one
// folder below "loc\" (section main, key loc), read once at start-up relative
// to the folder the program was started in.

#include <string>

namespace Orvo {

constexpr const char* kLanguageIniPath = "loc\\loc.ini";

// "loc\" + the name + "\" when the file names a plain folder; "loc\" when
// the file, its section or its key is missing, or the name is empty, ".",
// "..", holds a separator or a control character (logged).
std::string ChooseLanguageFolder(const std::string& iniPath = kLanguageIniPath);

// One folder name that stays inside the folder it is joined to.
bool IsPlainFolderName(const std::string& name);

}  // namespace Orvo
