// Reading the high scores (see HighscoreTable.h).

#include "frontend/profiles/HighscoreTable.h"

#include <algorithm>

#include "frontend/text/PlainFile.h"

namespace Orvo {

// Reads a score file into three lists of raw entries. Load remembers the name and hands the bytes
// to Parse, which checks the whole header before it fills a list, so a rejected file leaves them
// all empty.
HighscoreTable gHighscoreTable;

void HighscoreTable::Clear() {
  for (auto& list : mLists) list.clear();
}

bool HighscoreTable::Load(const std::string& fileName) {
  mFileName = fileName;
  Clear();
  LoadedFile file;
  file.path = fileName;
  if (!file.Load()) return false;
  return Parse(file.data.data(), file.data.size());
}

bool HighscoreTable::Parse(const uint8_t* data, size_t size) {
  Clear();
  if (data == nullptr || size < kHeaderSize) return false;
  std::array<int32_t, kListCount> counts{};
  uint64_t total = 0;
  for (size_t i = 0; i < kListCount; ++i) {
    const uint8_t* p = data + 4 * i;
    // Lowest byte first; the unsigned casts keep the shift by 24 out of the sign bit.
    counts[i] = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    if (counts[i] < 0) return false;
    // Summed in 64 bits, as three large counts would overflow 32.
    total += static_cast<uint64_t>(counts[i]);
  }
  // Every entry the counts promise must lie inside the file.
  if (total > (size - kHeaderSize) / HighscoreEntry::kSize) return false;
  const uint8_t* next = data + kHeaderSize;
  for (size_t i = 0; i < kListCount; ++i) {
    mLists[i].resize(static_cast<size_t>(counts[i]));
    for (HighscoreEntry& entry : mLists[i]) {
      std::copy_n(next, HighscoreEntry::kSize, entry.bytes.begin());
      next += HighscoreEntry::kSize;
    }
  }
  return true;
}

}  // namespace Orvo
