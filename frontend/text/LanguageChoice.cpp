// Choosing the language folder (see LanguageChoice.h).

#include "frontend/text/LanguageChoice.h"

#include "frontend/app/FrontEndLog.h"
#include "frontend/text/IniReader.h"

namespace Orvo {

namespace {

constexpr const char* kDefaultFolder = "loc\\";
// The value's room, its terminating zero included.
constexpr size_t kValueBuffer = 260;

}  // namespace

bool IsPlainFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name) {
    // Plain char may be signed, and a byte such as 0xE9 would then compare below 0x20; the cast
    // keeps names with bytes of 0x80 and up acceptable.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '/' || ch == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

std::string ChooseLanguageFolder(const std::string& iniPath) {
  char value[kValueBuffer] = {};
  // A value of 260 characters or more comes back as kNoKey, so it falls back to the default here
  // without a log line.
  if (IniReader::GetValue(iniPath, "main", "loc", value, sizeof value) != IniReader::kFound) return kDefaultFolder;
  const std::string name(value);
  if (!IsPlainFolderName(name)) {
    LogFrontEndProblem("The language \"" + name + "\" of " + iniPath + " is not one folder name; using loc\\");
    return kDefaultFolder;
  }
  // A value "de" gives "loc\de\"; the closing separator lets callers append a file name directly.
  return kDefaultFolder + name + "\\";
}

}  // namespace Orvo
