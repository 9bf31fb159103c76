// Settings files are edited by hand: any text must parse or fail cleanly, and
// whatever parses must come back unchanged through a write and a re-read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/SettingsFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<platform::SettingsSection> sections;
  int line = 0;
  std::string error;
  if (!platform::ParseSettingsFile(text, &sections, &line, &error)) return 0;

  std::vector<platform::SettingsSection> again;
  if (!platform::ParseSettingsFile(platform::FormatSettingsFile(sections), &again, &line, &error)) std::abort();
  if (again.size() != sections.size()) std::abort();
  for (size_t i = 0; i < sections.size(); ++i) {
    if (again[i].key != sections[i].key || again[i].values != sections[i].values) std::abort();
  }
  return 0;
}
