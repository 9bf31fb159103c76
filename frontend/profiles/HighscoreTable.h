#pragma once

// The high scores of "highscore.dat", read at start-up: three lists of
// 24-byte entries whose content nothing in the game interprets. The file
// holds three 32-bit counts, then the entries of the lists back to back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {

struct HighscoreEntry {
  static constexpr size_t kSize = 24;
  std::array<uint8_t, kSize> bytes{};
};

class HighscoreTable {
 public:
  static constexpr const char* kFileName = "highscore.dat";
  static constexpr size_t kListCount = 3;
  static constexpr size_t kHeaderSize = 12;

  // Reads the plain file (relative to the working folder). False, with three
  // empty lists, when it cannot be read, or when a count is negative or the
  // counts ask for more entries than the file holds.
  bool Load(const std::string& fileName);
  // The same from the file's bytes.
  bool Parse(const uint8_t* data, size_t size);

  const std::vector<HighscoreEntry>& GetList(size_t list) const { return mLists[list]; }
  const std::string& GetFileName() const { return mFileName; }

 private:
  void Clear();

  std::string mFileName;
  std::array<std::vector<HighscoreEntry>, kListCount> mLists;
};

extern HighscoreTable gHighscoreTable;

}  // namespace Orvo
