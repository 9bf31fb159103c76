// Registering archives and reading their entries through the pak interface.
#include <cstring>
#include <string>

#include "core/pak/PakArchiveFormat.h"
#include "core/pak/PakFileApi.h"
#include "core/pak/PakInterface.h"
#include "core/pak/PakScramble.h"
#include "PakTestSupport.h"

namespace {

// Gives each test an interface of its own with nothing registered. Archives are written to the
// scratch folder, which is the current folder, so the tests can use short relative names.
class PakArchiveTest : public ScratchFolderTest {
 protected:
  // Reads through a deliberately small buffer so that longer entries take several calls: ten bytes
  // arrive as 7, then 3, then 0. A file that cannot be opened gives "<missing>", which keeps it
  // distinct from an empty one.
  std::string ReadAll(const char* name, const char* mode = "rb") {
    PakFile* file = pak_.OpenFile(name, mode);
    if (file == nullptr) return "<missing>";
    std::string text;
    char buffer[7];
    // With an item size of 1 the returned count is a number of bytes, so it can be used directly
    // as the length to append.
    size_t got;
    while ((got = pak_.Read(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    pak_.CloseFile(file);
    return text;
  }

  PakInterface pak_;
};

TEST_F(PakArchiveTest, EntriesFollowTheDirectoryInOrderAndAnySeparatorFindsThem) {
  // One name is stored in upper case and one in lower case; both must be found whatever case,
  // separator or read mode the caller uses.
  WriteArchive("main.pak", {{"DATA\\A.TXT", Bytes("abc")}, {"data\\b.txt", Bytes("de")}});
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  EXPECT_EQ(ReadAll("data/a.txt", "rb"), "abc");
  EXPECT_EQ(ReadAll("DATA\\B.TXT", "r"), "de");
  EXPECT_EQ(ReadAll("Data//B.txt", "RT"), "de");
  // The archive itself is an entry, read descrambled.
  std::string whole = ReadAll("main.pak");
  // Has to stop the test if it fails, since the lines below index into the text and subtract from
  // its size.
  ASSERT_GE(whole.size(), 8u);
  EXPECT_EQ(static_cast<uint8_t>(whole[0]), kPakMagic & 0xFF);
  // Entry data follows the directory in entry order without gaps, so abc and de form the last five
  // bytes.
  EXPECT_EQ(whole.substr(whole.size() - 5), "abcde");
}

// An archive stores a single time for each entry, and the search reports it as both the write and
// the creation time. The reported name has no folder but keeps its stored case.
TEST_F(PakArchiveTest, FileTimeAndSizeAreReportedBySearch) {
  WriteArchive("main.pak", {{"DATA\\A.TXT", Bytes("abc"), 0x0123456789ABCDEFull}});
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  PakFoundFile found;
  PakFindData* search = pak_.FindFirst("data\\*.txt", &found);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(found.fileName, "A.TXT");
  EXPECT_EQ(found.sizeLow, 3u);
  EXPECT_EQ(found.sizeHigh, 0u);
  EXPECT_EQ(found.lastWriteTime, 0x0123456789ABCDEFull);
  EXPECT_EQ(found.creationTime, 0x0123456789ABCDEFull);
  pak_.FindClose(search);
}

// The rule holds at two levels: a later entry replaces an earlier one of the same name within an
// archive, and a later archive replaces names from earlier ones. Names that the second archive
// lacks keep their first source.
TEST_F(PakArchiveTest, TheLastRegistrationWins) {
  WriteArchive("one.pak", {{"X.TXT", Bytes("first")}, {"x.txt", Bytes("second")}, {"Y.TXT", Bytes("y1")}});
  WriteArchive("two.pak", {{"y.txt", Bytes("y2!")}});
  ASSERT_TRUE(pak_.AddArchive("one.pak"));
  EXPECT_EQ(ReadAll("x.txt"), "second");
  // Checked before two.pak is added, so the change below can only come from that archive.
  EXPECT_EQ(ReadAll("y.txt"), "y1");
  ASSERT_TRUE(pak_.AddArchive("two.pak"));
  EXPECT_EQ(ReadAll("Y.TXT"), "y2!");
  EXPECT_EQ(ReadAll("x.txt"), "second");
}

// A requested path has its separators turned into backslashes, but a stored name does not, so the
// two keys never meet. Whoever builds an archive must store backslashes.
TEST_F(PakArchiveTest, AnEntryStoredWithForwardSlashesCannotBeOpened) {
  WriteArchive("main.pak", {{"data/a.txt", Bytes("abc")}});
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  EXPECT_EQ(pak_.OpenFile("data/a.txt", "rb"), nullptr);
  EXPECT_EQ(pak_.OpenFile("data\\a.txt", "rb"), nullptr);
}

TEST_F(PakArchiveTest, WritingANameTheArchiveHoldsCreatesAPlainFile) {
  WriteArchive("main.pak", {{"SAVE.DAT", Bytes("packed")}});
  // Kept to show later that writing did not touch the archive.
  auto before = ReadBytes("main.pak");
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  PakFile* file = pak_.OpenFile("save.dat", "wb");
  ASSERT_NE(file, nullptr);
  // A null record marks a file on disk; its C stream can then be used directly, as the next line
  // does.
  EXPECT_EQ(file->record, nullptr);
  std::fputs("loose", file->file);
  // Closing comes before the comparison so that buffered text has reached the disk.
  EXPECT_EQ(pak_.CloseFile(file), 0);
  EXPECT_EQ(ReadBytes("save.dat"), Bytes("loose"));
  EXPECT_EQ(ReadBytes("main.pak"), before);
  EXPECT_EQ(ReadAll("save.dat"), "packed");  // reading still prefers the archive
}

// Opening with "r" does not translate line ends: Read returns all three stored bytes, while
// GetChar steps over the 13 and gives 'a', then 10, then -1 at the end.
TEST_F(PakArchiveTest, GetCharSkipsCarriageReturnsButReadKeepsThem) {
  WriteArchive("main.pak", {{"T.TXT", {'a', 13, 10}}});
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  PakFile* file = pak_.OpenFile("t.txt", "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(pak_.GetChar(file), 'a');
  EXPECT_EQ(pak_.GetChar(file), 10);
  EXPECT_EQ(pak_.GetChar(file), -1);
  EXPECT_NE(pak_.AtEnd(file), 0);
  pak_.CloseFile(file);
  EXPECT_EQ(ReadAll("t.txt", "r"), std::string("a\r\n"));
}

// The count includes the terminating zero, so 4 yields three characters. A line feed is kept in
// the result and a carriage return is dropped: "ab\r\n" is read as "ab\n". With nothing left to
// read the result is null.
TEST_F(PakArchiveTest, GetLineStopsAtCountLineFeedOrEnd) {
  WriteArchive("main.pak", {{"L.TXT", Bytes("abcdef")}, {"M.TXT", Bytes("ab\r\ncd\n")}});
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  char line[16];
  PakFile* file = pak_.OpenFile("l.txt", "rb");
  ASSERT_EQ(pak_.GetLine(line, 4, file), line);
  EXPECT_STREQ(line, "abc");
  ASSERT_EQ(pak_.GetLine(line, 4, file), line);
  EXPECT_STREQ(line, "def");
  EXPECT_EQ(pak_.GetLine(line, 4, file), nullptr);
  pak_.CloseFile(file);

  file = pak_.OpenFile("m.txt", "rb");
  ASSERT_NE(pak_.GetLine(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "ab\n");
  ASSERT_NE(pak_.GetLine(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "cd\n");
  EXPECT_EQ(pak_.GetLine(line, sizeof line, file), nullptr);
  EXPECT_EQ(pak_.GetLine(line, 0, file), nullptr);
  pak_.CloseFile(file);
}

TEST_F(PakArchiveTest, UngetCharStepsBackOneStoredByte) {
  WriteArchive("main.pak", {{"U.TXT", {'0', '1', '2', '3', 13, '5', '6'}}});
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  PakFile* file = pak_.OpenFile("u.txt", "rb");
  EXPECT_EQ(pak_.UngetChar('x', file), 'x');
  // At the start there is nothing to step back over: the character is returned as if accepted, but
  // the position stays 0.
  EXPECT_EQ(pak_.Tell(file), 0);
  EXPECT_EQ(pak_.GetChar(file), '0');
  // Reads 1, 2 and 3, which leaves the position at 4, on the carriage return. The next GetChar
  // passes it, returns the byte at 5 and stops at 6, so stepping back leads to 5 again.
  for (int i = 0; i < 3; ++i) pak_.GetChar(file);
  EXPECT_EQ(pak_.GetChar(file), '5');  // the carriage return at 4 is skipped
  EXPECT_EQ(pak_.UngetChar('z', file), 'z');
  EXPECT_EQ(pak_.GetChar(file), '5');  // the stored byte, whatever was pushed
  pak_.CloseFile(file);
}

// Origins 0, 1 and 2 count from the start, the current position and the end of the ten bytes. From
// 4, moving by -9 stops at 0, and 5 past the end stops at 10. An unknown origin, 7 or -1, leaves
// the position alone. Seek returns 0 in all these cases, so only Tell shows where it ended.
TEST_F(PakArchiveTest, SeekClampsToTheEntry) {
  WriteArchive("main.pak", {{"S.BIN", Bytes("0123456789")}});
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  PakFile* file = pak_.OpenFile("s.bin", "rb");
  struct Case {
    long start, offset;
    int origin;
    long expected;
  } cases[] = {
      {0, 0, 2, 10}, {0, -5, 0, 0}, {0, 20, 0, 10}, {4, 3, 1, 7},  {4, -9, 1, 0},
      {4, -3, 2, 7}, {4, 5, 2, 10}, {4, 1, 7, 4},   {4, 1, -1, 4}, {0, 10, 0, 10},
  };
  for (const Case& c : cases) {
    // The cases share one open file, so each first sets its own starting position.
    pak_.Seek(file, c.start, 0);
    EXPECT_EQ(pak_.Seek(file, c.offset, c.origin), 0);
    EXPECT_EQ(pak_.Tell(file), c.expected) << c.start << " " << c.offset << " " << c.origin;
  }
  pak_.CloseFile(file);
}

TEST_F(PakArchiveTest, ReadReturnsWholeItemsAndCopiesWhatIsLeft) {
  WriteArchive("main.pak", {{"R.BIN", Bytes("0123456789")}});
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  PakFile* file = pak_.OpenFile("r.bin", "rb");
  char buffer[16] = {};
  // Twelve bytes are asked for and ten are left: all ten are copied and the position moves to 10,
  // but the result counts complete items, 10 / 4 = 2.
  EXPECT_EQ(pak_.Read(buffer, 4, 3, file), 2u);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(pak_.Tell(file), 10);
  EXPECT_EQ(pak_.Read(buffer, 1, 1, file), 0u);
  pak_.Seek(file, 0, 0);
  // An item size of zero reads nothing and does not move the position.
  EXPECT_EQ(pak_.Read(buffer, 0, 5, file), 0u);
  EXPECT_EQ(pak_.Tell(file), 0);
  // A size times count that overflows is simply "everything".
  EXPECT_EQ(pak_.Read(buffer, 1, static_cast<size_t>(-1), file), 10u);
  pak_.CloseFile(file);
}

TEST_F(PakArchiveTest, MissingFilesGiveNull) {
  EXPECT_FALSE(pak_.AddArchive("nothing.pak"));
  EXPECT_EQ(pak_.OpenFile("nothing.txt", "rb"), nullptr);
  EXPECT_EQ(pak_.OpenFileWide(L"x", L"rb"), nullptr);
  wchar_t wide[4] = L"abc";
  // Unlike GetLine, the wide variant hands back the caller's buffer even without a file.
  EXPECT_EQ(pak_.GetLineWide(wide, 4, nullptr), wide);
}

// Each archive is damaged in one way; none of its entries may be registered,
// and reading must never leave the mapping.
TEST_F(PakArchiveTest, DamagedArchivesAreRefusedWhole) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(BuildPakArchive({{"A.TXT", Bytes("abc")}, {"B.TXT", Bytes("de")}}, good));
  // Plain layout: 8 header, record A at 8 (2 + 5 + 12 = 19), record B at 27 (19), end byte at 46.
  auto withByte = [&](size_t at, uint8_t plainValue) {
    // Works on a copy, so each case starts from the intact archive and carries a single fault.
    auto bytes = good;
    // The file is stored scrambled by XOR, so the wanted plain value has to be scrambled before it
    // is put in place.
    bytes[at] = plainValue ^ kPakScrambleByte;
    return bytes;
  };
  // The cuts follow the layout above. Record B has its flags at 27, name length at 28, name at 29
  // to 33, size at 34 to 37 and time at 38 to 45. Keeping 36 bytes therefore splits the size, and
  // 44 splits the time.
  auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + length); };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty file", {}},
      {"header cut short", cut(6)},
      {"wrong magic", withByte(0, 0xC1)},
      {"wrong version", withByte(4, 1)},
      {"record cut after its flags", cut(28)},
      {"name past the end of the file", cut(31)},
      {"size cut short", cut(36)},
      {"file time cut short", cut(44)},
      {"data shorter than the sizes", cut(good.size() - 1)},
      {"no end byte, data missing", cut(46)},
      {"name length past the end", withByte(28, 200)},
      {"size overruns the file", withByte(27 + 2 + 5 + 3, 0x7F)},
      {"header not scrambled", {0xC0, 0x4A, 0xC0, 0xBA, 0, 0, 0, 0, 0x80}},
  };
  for (const Case& c : cases) {
    // Each case gets a new interface, and the one from the previous case is gone before bad.pak is
    // written again.
    PakInterface pak;
    WriteBytes("bad.pak", c.bytes);
    EXPECT_FALSE(pak.AddArchive("bad.pak")) << c.what;
    // Record A is intact in many of the cases, yet it must not be found. The whole archive
    // therefore has to be checked before its first entry is registered.
    EXPECT_EQ(pak.OpenFile("a.txt", "rb"), nullptr) << c.what;
    EXPECT_EQ(pak.OpenFile("b.txt", "rb"), nullptr) << c.what;
  }
}

TEST_F(PakArchiveTest, ADirectoryEndedByTheEndOfFileIsAccepted) {
  std::vector<uint8_t> bytes;
  // The entry has no data, so the end byte is the last byte of the file and can be removed by
  // itself.
  ASSERT_TRUE(BuildPakArchive({{"EMPTY.TXT", {}}}, bytes));
  bytes.pop_back();  // drop the end byte: the directory ends with the file
  WriteBytes("open.pak", bytes);
  ASSERT_TRUE(pak_.AddArchive("open.pak"));
  EXPECT_EQ(ReadAll("empty.txt"), "");

  std::vector<uint8_t> headerOnly;
  ASSERT_TRUE(BuildPakArchive({}, headerOnly));
  headerOnly.pop_back();
  WriteBytes("header.pak", headerOnly);
  // Just the 8 header bytes remain: an archive without entries is valid, whereas one cut inside
  // its header is refused.
  EXPECT_TRUE(pak_.AddArchive("header.pak"));
}

TEST_F(PakArchiveTest, TheFirstInterfaceIsPublishedUntilItGoes) {
  // pak_ was constructed first in this program's tests, so it is the one.
  EXPECT_EQ(GetPakInterface(), &pak_);
  {
    PakInterface second;
    // A later interface neither takes over while it exists nor clears the published pointer when
    // it is destroyed, as the check after the block confirms.
    EXPECT_EQ(GetPakInterface(), &pak_);
  }
  EXPECT_EQ(GetPakInterface(), &pak_);
  WriteArchive("main.pak", {{"A.TXT", Bytes("abc")}});
  ASSERT_TRUE(pak_.AddArchive("main.pak"));
  // The free functions take no interface argument and work on the published one. That is why an
  // archive added to pak_ is visible to them.
  PakFile* file = PakFileOpen("a.txt", "rb");
  ASSERT_NE(file, nullptr);
  // Zero-filled with one byte to spare, so the three bytes read form a terminated string.
  char buffer[4] = {};
  EXPECT_EQ(PakFileRead(buffer, 1, 3, file), 3u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(PakFileClose(file), 0);
}

}  // namespace
