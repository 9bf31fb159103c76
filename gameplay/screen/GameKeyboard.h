#pragma once

// The typed word that switches the game's debug mode. It is a setting, not
// a constant of the program: the registry value "DebugKeyword" replaces the
// default word, which the game screens compare with the typed characters.

#include <string>

namespace Orvo {

inline constexpr char kDebugKeywordSetting[] = "DebugKeyword";
inline constexpr wchar_t kDefaultDebugKeyword[] = L"vormk";

// The setting's word; the default without an application, or when the value
// is missing, empty or not a string.
std::wstring ReadDebugKeywordSetting();
// An empty word puts the default back.
void SetDebugKeyword(const std::wstring& word);
const std::wstring& GetDebugKeyword();

}  // namespace Orvo
