// The file calls on plain files: with no interface published, and through an
// interface for names no archive holds.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/pak/PakFileApi.h"
#include "core/pak/PakInterface.h"
#include "core/pak/PakWholeFile.h"
#include "PakTestSupport.h"

namespace {

using PakPlainFileTest = ScratchFolderTest;

// Gathers the file one character at a time, the slowest and plainest way to read it, so the tests
// below can use the result as a reference. ch is an int so that the end mark -1 stays apart from
// the bytes. A file that does not open gives "<missing>", which then shows up in the failed
// comparison.
std::string ReadThroughApi(const char* name, const char* mode) {
  PakFile* file = PakFileOpen(name, mode);
  if (file == nullptr) return "<missing>";
  std::string text;
  int ch;
  while ((ch = PakFileGetChar(file)) != -1) text += static_cast<char>(ch);
  PakFileClose(file);
  return text;
}

TEST_F(PakPlainFileTest, WithNoInterfacePublishedEveryCallWorksOnPlainFiles) {
  // With an interface published the calls could go through it, and the plain path would not be
  // tested.
  ASSERT_EQ(GetPakInterface(), nullptr);
  WriteBytes("data/Plain.bin", Bytes("0123456789"));
  PakFile* file = PakFileOpen("DATA\\plain.BIN", "rb");  // backslashes, any case
  ASSERT_NE(file, nullptr);
  // Origin 2 counts from the end, as SEEK_END does, so the position afterwards is the file's
  // length, 10.
  EXPECT_EQ(PakFileSeek(file, 0, 2), 0);
  EXPECT_EQ(PakFileTell(file), 10);
  // Origin 0 counts from the start: offset 2 lands on the digit '2'.
  EXPECT_EQ(PakFileSeek(file, 2, 0), 0);
  char buffer[4] = {};
  // One item of three bytes, so the result is 1 and not 3. The fourth byte of the buffer stays
  // zero and ends the string for the comparison.
  EXPECT_EQ(PakFileRead(buffer, 3, 1, file), 1u);
  EXPECT_STREQ(buffer, "234");
  EXPECT_EQ(PakFileGetChar(file), '5');
  // The character pushed back is the next one read, so '5' comes twice and the position ends up
  // where it was.
  EXPECT_EQ(PakFileUngetChar('5', file), '5');
  EXPECT_EQ(PakFileGetChar(file), '5');
  EXPECT_EQ(PakFileAtEnd(file), 0);
  // Reads on until a read fails; the end is reported after that, not while bytes remain.
  while (PakFileGetChar(file) != -1) {
  }
  EXPECT_NE(PakFileAtEnd(file), 0);
  EXPECT_EQ(PakFileClose(file), 0);
  EXPECT_EQ(PakFileOpen("missing.bin", "rb"), nullptr);
}

TEST_F(PakPlainFileTest, TextModeReadsCarriageReturnLineFeedAsLineFeed) {
  // Ten bytes on disk. Text mode drops the three carriage returns that stand before a line feed
  // and keeps the lone one between b and c, which leaves seven.
  WriteBytes("t.txt", Bytes("a\r\nb\rc\r\n\r\n"));
  // The mode letters count in either case, and a mode without b means text.
  const char* textModes[] = {"r", "rt", "R", "RT"};
  for (const char* mode : textModes) EXPECT_EQ(ReadThroughApi("t.txt", mode), "a\nb\rc\n\n") << mode;
  EXPECT_EQ(ReadThroughApi("t.txt", "rb"), "a\r\nb\rc\r\n\r\n");

  PakFile* file = PakFileOpen("t.txt", "r");
  char buffer[16] = {};
  EXPECT_EQ(PakFileRead(buffer, 1, sizeof buffer, file), 7u);
  EXPECT_EQ(std::string(buffer, 7), "a\nb\rc\n\n");
  PakFileClose(file);

  // Two-byte items: a pair cut by the end is not counted.
  file = PakFileOpen("t.txt", "r");
  // The items here are three bytes long: the seven translated bytes make two whole items, and the
  // one byte left over is not counted.
  EXPECT_EQ(PakFileRead(buffer, 3, 5, file), 2u);
  PakFileClose(file);
}

// Text-mode reads take the file in bulk; byte by byte (the reference) they
// must give the same bytes, for line ends split across reads, lone and
// doubled carriage returns, and items of several bytes.
TEST_F(PakPlainFileTest, TextModeBulkReadsMatchReadingByteByByte) {
  std::string content;
  uint32_t seed = 12345;
  for (int i = 0; i < 5000; ++i) {
    // The fixed seed gives the same content on each run, and unsigned overflow simply wraps. The
    // piece is picked from the upper bits because the low bits of such a generator repeat after
    // few steps.
    seed = seed * 1664525u + 1013904223u;
    // Neighbouring pieces join into new cases: "\r" followed by "\n" makes a line end, and "\r\r"
    // followed by "\n" makes one with a lone carriage return before it.
    static const char kPieces[][3] = {"\r\n", "\r", "\n", "a", "\r\r", "b", "\n\r"};
    content += kPieces[(seed >> 16) % 7];
  }
  WriteBytes("bulk.txt", Bytes(content.c_str()));
  const std::string expected = ReadThroughApi("bulk.txt", "r");
  for (size_t itemSize : {1, 2, 3}) {
    // Small chunks make a line end fall across two reads; 100000 is more than the file can hold
    // (5000 pieces of at most two bytes), so one call takes it all.
    for (size_t chunk : {1, 2, 7, 64, 4096, 100000}) {
      PakFile* file = PakFileOpen("bulk.txt", "r");
      ASSERT_NE(file, nullptr);
      std::string read;
      std::vector<char> buffer(chunk * itemSize);
      size_t items;
      while ((items = PakFileRead(buffer.data(), itemSize, chunk, file)) > 0) read.append(buffer.data(), items * itemSize);
      PakFileClose(file);
      // Only whole items come back: the bytes of a partial last item are lost.
      EXPECT_EQ(read, expected.substr(0, expected.size() / itemSize * itemSize)) << itemSize << " x " << chunk;
    }
  }
}

TEST_F(PakPlainFileTest, GetLineOnPlainFilesTranslatesInTextModeOnly) {
  WriteBytes("g.txt", Bytes("ab\r\ncd"));
  PakInterface pak;
  char line[16];
  PakFile* file = pak.OpenFile("g.txt", "r");
  ASSERT_NE(pak.GetLine(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "ab\n");
  // The last line has no line end and still comes back; the call after it finds no bytes left and
  // gives null.
  ASSERT_NE(pak.GetLine(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "cd");
  EXPECT_EQ(pak.GetLine(line, sizeof line, file), nullptr);
  pak.CloseFile(file);
  file = pak.OpenFile("g.txt", "rb");
  ASSERT_NE(pak.GetLine(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "ab\r\n");
  pak.CloseFile(file);
}

TEST_F(PakPlainFileTest, ReadWholeFileGivesABufferOrNull) {
  // ReadWholeFile and FileExists take no interface argument, yet they must find the archive added
  // here, so pak has to live until the last of these calls.
  PakInterface pak;
  WriteArchive("main.pak", {{"EMPTY.DAT", {}}, {"FULL.DAT", Bytes("packed")}});
  ASSERT_TRUE(pak.AddArchive("main.pak"));
  WriteBytes("loose.dat", Bytes("loose bytes"));
  WriteBytes("zero.dat", {});

  // Starts as a non-null value that is not to be dereferenced, so that a result stored by the call
  // can be told from an untouched pointer.
  unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
  EXPECT_EQ(ReadWholeFile("full.dat", &buffer), 6u);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::memcmp(buffer, "packed", 6), 0);
  // The caller owns the buffer and releases it with free, not delete.
  std::free(buffer);

  // The archive has no such name, so the loose file is found, whatever the case of its letters.
  EXPECT_EQ(ReadWholeFile("LOOSE.DAT", &buffer), 11u);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::memcmp(buffer, "loose bytes", 11), 0);
  std::free(buffer);

  // One empty file from the archive and one from the disk: both open, have length 0 and must set
  // the pointer to null.
  const char* nothing[] = {"empty.dat", "zero.dat"};
  for (const char* name : nothing) {
    buffer = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(ReadWholeFile(name, &buffer), 0u) << name;
    EXPECT_EQ(buffer, nullptr) << name;
  }

  EXPECT_TRUE(FileExists("empty.dat"));
  EXPECT_TRUE(FileExists("Loose.dat"));
  EXPECT_FALSE(FileExists("missing.dat"));
}

TEST_F(PakPlainFileTest, WriteWholeFileReplacesAtomically) {
  EXPECT_EQ(WriteWholeFile("save.dat", "first", 5), 5u);
  EXPECT_EQ(ReadBytes("save.dat"), Bytes("first"));
  // Narrows the rights before the second write. A file newly created under the common umask 022
  // would get 0644, so owner-only rights afterwards show that the replacement took over the old
  // mode.
  std::filesystem::permissions("save.dat", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(WriteWholeFile("save.dat", "second!", 7), 7u);
  EXPECT_EQ(ReadBytes("save.dat"), Bytes("second!"));
  EXPECT_EQ(std::filesystem::status("save.dat").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A target that cannot be replaced: nothing written, nothing left behind.
  std::filesystem::create_directories("folder/inside");
  // The target is a folder with something in it, which a file cannot replace.
  EXPECT_EQ(WriteWholeFile("folder", "x", 1), 0u);
  EXPECT_EQ(WriteWholeFile("no_such_folder/save.dat", "x", 1), 0u);
  // Counts the entries of the current folder without going into subfolders. A temporary file left
  // by one of the failed writes would make the count 3.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);  // save.dat and folder
  EXPECT_TRUE(std::filesystem::is_directory("folder/inside"));
}

TEST_F(PakPlainFileTest, ToUpperStringChangesOnlyLetters) {
  // Digits and punctuation stay, and the forward slash is not turned into a backslash.
  EXPECT_EQ(ToUpperString("data\\Images/x-1.png"), "DATA\\IMAGES/X-1.PNG");
  EXPECT_EQ(ToUpperString(""), "");
}

}  // namespace
