// Fuzzes the localized text table: parses the bytes as the text file and
// looks up a key that a line could give, the empty key and a missing one.
#include <cstddef>
#include <cstdint>

#include "frontend/text/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvo::TextTable table;
  const bool loaded = table.Parse(data, size);
  if (!loaded && table.GetCount() != 0) __builtin_trap();
  table.GetText("T_INTRO");
  table.GetText("");
  table.GetText("no such key");
  return 0;
}
