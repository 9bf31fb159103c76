// Fuzzes the high-score file: any bytes give an empty table or lists whose
// entries all lie inside the file.
#include <cstddef>
#include <cstdint>

#include "frontend/profiles/HighscoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvo::HighscoreTable table;
  const bool loaded = table.Parse(data, size);
  size_t entries = 0;
  for (size_t list = 0; list < Orvo::HighscoreTable::kListCount; ++list) entries += table.GetList(list).size();
  if (!loaded && entries != 0) __builtin_trap();
  if (loaded && Orvo::HighscoreTable::kHeaderSize + entries * Orvo::HighscoreEntry::kSize > size) __builtin_trap();
  return 0;
}
