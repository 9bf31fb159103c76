#pragma once

// The text form of the settings file (see SettingsStore.h).
//
//   # comment
//   [key\path]
//   name=string:text
//   name=dword:4294967295
//   name=binary:00ff10
//
// In key paths, names and texts, %XX (two hex digits) stands for one byte;
// '%', control bytes and the characters that would end a field are written
// that way, as are spaces at either end. Numbers are decimal and never depend
// on the user's locale.

#include <string>
#include <utility>
#include <vector>

#include "platform/files/SettingsStore.h"

namespace platform {

// Longer lines are not ours; they make the file unreadable.
inline constexpr size_t kMaxSettingsLineLength = 1u << 20;

struct SettingsSection {
  std::string key;
  std::vector<std::pair<std::string, SettingValue>> values;
  int line = 0;  // of the [key] line, from 1
};

std::string FormatSettingsFile(const std::vector<SettingsSection>& sections);

// Time and memory are linear in the text. False on the first malformed line, with its number (from 1) and the reason.
bool ParseSettingsFile(const std::string& text, std::vector<SettingsSection>* sections,
                       int* errorLine, std::string* error);

}  // namespace platform
