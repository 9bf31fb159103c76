// Fuzzes the language choice: any bytes in "loc\loc.ini" give "loc\" or
// "loc\" with one plain folder name, and the INI look-ups over the same bytes
// answer with a known code and a terminated value inside the buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "frontend/text/IniReader.h"
#include "frontend/text/LanguageChoice.h"
#include "fuzz/FuzzScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchFile("gameapp_ini", ".ini");
  fuzz::WriteScratchFile(path, data, size);
  // The reader keeps the last file by its path: this one changes each time.
  Orvo::IniReader::ReleaseCache();
  const std::string folder = Orvo::ChooseLanguageFolder(path);
  if (folder != "loc\\") {
    if (folder.size() < 6 || folder.compare(0, 4, "loc\\") != 0 || folder.back() != '\\') __builtin_trap();
    if (!Orvo::IsPlainFolderName(folder.substr(4, folder.size() - 5))) __builtin_trap();
  }
  Orvo::IniReader::ReleaseCache();

  const char* names[][2] = {{"main", "loc"}, {"", ""}, {"a", "b"}, {"main ", " loc"}};
  for (const auto& name : names) {
    for (size_t bufferSize : {size_t{1}, size_t{4}, size_t{260}}) {
      char buffer[261];
      std::memset(buffer, 'x', sizeof buffer);
      const int result = Orvo::IniReader::FindValue(data, size, name[0], name[1], buffer, bufferSize);
      if (result < Orvo::IniReader::kFound || result > Orvo::IniReader::kNoKey) __builtin_trap();
      if (buffer[bufferSize] != 'x') __builtin_trap();
      if (std::memchr(buffer, 0, bufferSize) == nullptr) __builtin_trap();
    }
  }
  return 0;
}
