// The high-score table: where each list's entries come from, and the files
// it refuses whole.

#include "GameAppTestSupport.h"
#include "ProfileBytes.h"
#include "frontend/profiles/HighscoreTable.h"

namespace gameapp_test {
namespace {

using Orvo::HighscoreTable;

// Three counts, then `records` entries whose bytes all hold their offset / 12.
std::vector<uint8_t> HighscoreFile(int32_t a, int32_t b, int32_t c, size_t records) {
  // The number of entries is given apart from the three counts, so a case can build a file whose
  // counts and length disagree.
  std::vector<uint8_t> bytes(12 + 24 * records);
  PutU32(bytes, 0, static_cast<uint32_t>(a));
  PutU32(bytes, 4, static_cast<uint32_t>(b));
  PutU32(bytes, 8, static_cast<uint32_t>(c));
  // The subtraction takes i back to the start of its 24-byte entry: for i = 59, (59 - 12) % 24 is
  // 23, and 36 / 12 gives 3. Entries 0, 1 and 2 are thus filled with 1, 3 and 5.
  for (size_t i = 12; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i - (i - 12) % 24) / 12);
  return bytes;
}

class HighscoreTest : public SandboxTest {};

TEST_F(HighscoreTest, ListsTakeTheirEntriesBackToBack) {
  WriteBytes(start / "highscore.dat", HighscoreFile(2, 0, 1, 3));
  ASSERT_EQ(fs::file_size(start / "highscore.dat"), 84u);
  HighscoreTable table;
  ASSERT_TRUE(table.Load("highscore.dat"));
  ASSERT_EQ(table.GetList(0).size(), 2u);
  EXPECT_EQ(table.GetList(0)[0].bytes[0], 12 / 12) << "list 0 starts at offset 12";
  EXPECT_EQ(table.GetList(0)[1].bytes[23], 36 / 12) << "then offset 36";
  EXPECT_TRUE(table.GetList(1).empty());
  ASSERT_EQ(table.GetList(2).size(), 1u);
  EXPECT_EQ(table.GetList(2)[0].bytes[0], 60 / 12) << "list 2 starts at offset 60";
  EXPECT_EQ(table.GetFileName(), "highscore.dat");
}

TEST_F(HighscoreTest, DamagedFilesGiveAnEmptyTable) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loaded;
  };
  std::vector<uint8_t> shortHeader = HighscoreFile(0, 0, 0, 0);
  shortHeader.resize(11);
  // The counts 1, -1 and 1 add up to 1, which two entries would cover, so a check of the sum alone
  // would miss the negative one. INT32_MAX twice plus 2 is 2^32, which wraps to 0 in 32 bits and
  // would seem to fit the file.
  const std::vector<Case> cases = {
      {"counts 0", HighscoreFile(0, 0, 0, 0), true},
      {"shorter than the counts", shortHeader, false},
      {"negative count", HighscoreFile(1, -1, 1, 2), false},
      {"count beyond the file", HighscoreFile(1, 1, 1, 2), false},
      {"counts adding past 32 bits", HighscoreFile(INT32_MAX, INT32_MAX, 2, 2), false},
      {"one entry cut short", [] {
         auto b = HighscoreFile(1, 0, 0, 1);
         b.pop_back();
         return b;
       }(), false},
  };
  for (const Case& c : cases) {
    WriteBytes(start / "highscore.dat", c.bytes);
    HighscoreTable table;
    // A damaged table first, so that a refused file must empty it.
    WriteBytes(start / "good.dat", HighscoreFile(1, 1, 1, 3));
    // One entry in each list, so the empty lists checked below are the work of the second Load.
    ASSERT_TRUE(table.Load("good.dat"));
    EXPECT_EQ(table.Load("highscore.dat"), c.loaded) << c.what;
    for (size_t list = 0; list < 3; ++list) EXPECT_TRUE(table.GetList(list).empty()) << c.what;
  }
  HighscoreTable table;
  EXPECT_FALSE(table.Load("missing.dat"));
}

}  // namespace
}  // namespace gameapp_test
