// The INI reader's look-ups and blank rules, its one-file cache, the
// language choice built on it, and the plain-file helpers under both.

#include <sys/stat.h>

#include "GameAppTestSupport.h"
#include "frontend/text/IniReader.h"
#include "frontend/text/LanguageChoice.h"
#include "frontend/text/PlainFile.h"

namespace gameapp_test {
namespace {

using Orvo::IniReader;

// When result is not kFound, value is the empty string: a failed look-up must still leave a
// terminated, empty buffer.
struct IniCase {
  const char* what;
  std::string content;
  size_t bufferSize;
  int result;
  std::string value;
};

class IniReaderTest : public SandboxTest {
 protected:
  // Writes content as the INI file, looks up loc in [main] with a buffer of bufferSize bytes and
  // returns GetValue's result. The text goes to *value, cut at the buffer's end should no zero be
  // there. Expected values must not contain an 'x', since that letter marks bytes GetValue left
  // alone.
  int Look(const std::string& content, size_t bufferSize, std::string* value) {
    WriteText(start / "loc" / "loc.ini", content);
    // Each case rewrites the same path, so without this the reader would answer from the previous
    // case's text.
    IniReader::ReleaseCache();
    std::vector<char> buffer(bufferSize, 'x');
    const int result = IniReader::GetValue("loc\\loc.ini", "main", "loc", buffer.data(), buffer.size());
    *value = std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    // Zeroed first in every case: nothing of the 'x' filling is left.
    for (char ch : buffer) EXPECT_NE(ch, 'x');
    return result;
  }
};

TEST_F(IniReaderTest, FindsValuesByTheBlankRules) {
  // The blanks skipped after '=' include line ends, which is why an empty value takes the next
  // line's text; blanks after the value's first character belong to it. A size of 4 holds "abc"
  // and its zero, while "abcd" would need 5 bytes and is reported as kNoKey with an empty buffer,
  // not cut short. Section and key must match exactly, letter case and blanks included, and the
  // search for a key ends at the next section.
  const std::vector<IniCase> cases = {
      {"plain", "[main]\nloc=fr\n", 260, IniReader::kFound, "fr"},
      {"carriage returns", "[main]\r\nloc=fr\r\n", 260, IniReader::kFound, "fr"},
      {"no line end at the end", "[main]\nloc=fr", 260, IniReader::kFound, "fr"},
      {"key right after the bracket", "[main]loc=fr\n", 260, IniReader::kFound, "fr"},
      {"indented key", "[main]\n  \tloc=fr\n", 260, IniReader::kFound, "fr"},
      {"blanks after = skipped", "[main]\nloc= \t fr\n", 260, IniReader::kFound, "fr"},
      {"inner and trailing blanks kept", "[main]\nloc=f r \t\n", 260, IniReader::kFound, "f r \t"},
      {"empty value takes the next line", "[main]\nloc=\n\n  de\n", 260, IniReader::kFound, "de"},
      {"empty value on the last line", "[main]\nloc=", 260, IniReader::kFound, ""},
      {"first of two keys", "[main]\nloc=fr\nloc=de\n", 260, IniReader::kFound, "fr"},
      {"after another section", "[other]\nloc=xx\n[main]\nloc=fr\n", 260, IniReader::kFound, "fr"},
      {"candidate after an unmatched =", "[main]\na=loc=fr\n", 260, IniReader::kFound, "fr"},
      {"value just fits", "[main]\nloc=abc\n", 4, IniReader::kFound, "abc"},
      {"value too long", "[main]\nloc=abcd\n", 4, IniReader::kNoKey, ""},
      {"blank before =", "[main]\nloc =fr\n", 260, IniReader::kNoKey, ""},
      {"key in another letter case", "[main]\nLOC=fr\n", 260, IniReader::kNoKey, ""},
      {"key only in the next section", "[main]\nx=1\n[next]\nloc=fr\n", 260, IniReader::kNoKey, ""},
      {"section without keys at the end", "[main]", 260, IniReader::kNoKey, ""},
      {"blanks inside the brackets", "[ main ]\nloc=fr\n", 260, IniReader::kNoSection, ""},
      {"section in another letter case", "[Main]\nloc=fr\n", 260, IniReader::kNoSection, ""},
      {"bracket never closed", "[main\nloc=fr\n", 260, IniReader::kNoSection, ""},
      {"no sections", "loc=fr\n", 260, IniReader::kNoSection, ""},
  };
  for (const IniCase& c : cases) {
    std::string value;
    EXPECT_EQ(Look(c.content, c.bufferSize, &value), c.result) << c.what;
    EXPECT_EQ(value, c.value) << c.what;
  }
}

TEST_F(IniReaderTest, MissingOrEmptyFileIsNoFile) {
  char buffer[16];
  EXPECT_EQ(IniReader::GetValue("loc\\loc.ini", "main", "loc", buffer, sizeof buffer), IniReader::kNoFile);
  WriteText(start / "loc" / "loc.ini", "");
  // Makes the next look-up go to the disk, where the file now exists but is empty.
  IniReader::ReleaseCache();
  EXPECT_EQ(IniReader::GetValue("loc\\loc.ini", "main", "loc", buffer, sizeof buffer), IniReader::kNoFile);
  // The buffer was never initialised here, so this zero was written by GetValue although it found
  // no file.
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(IniReaderTest, TwoLookUpsOfOneFileReadItOnce) {
  WriteText(start / "a.ini", "[main]\nloc=fr\nskin=dark\n");
  char buffer[32];
  ASSERT_EQ(IniReader::GetValue("a.ini", "main", "loc", buffer, sizeof buffer), IniReader::kFound);
  // Changed on disk: the kept copy still answers.
  WriteText(start / "a.ini", "[main]\nloc=de\nskin=light\n");
  // Another key than before: the reader keeps the file's whole text, not just the value it last
  // found.
  ASSERT_EQ(IniReader::GetValue("a.ini", "main", "skin", buffer, sizeof buffer), IniReader::kFound);
  EXPECT_STREQ(buffer, "dark");
  // Another path replaces the kept file; coming back reads it again.
  WriteText(start / "b.ini", "[main]\nloc=it\n");
  ASSERT_EQ(IniReader::GetValue("b.ini", "main", "loc", buffer, sizeof buffer), IniReader::kFound);
  EXPECT_STREQ(buffer, "it");
  // "de" is the second version of a.ini. An answer of "fr" would mean that the first copy outlived
  // the look-up in b.ini.
  ASSERT_EQ(IniReader::GetValue("a.ini", "main", "loc", buffer, sizeof buffer), IniReader::kFound);
  EXPECT_STREQ(buffer, "de");
  // Released, the next look-up reads the disk.
  WriteText(start / "a.ini", "[main]\nloc=es\n");
  IniReader::ReleaseCache();
  ASSERT_EQ(IniReader::GetValue("a.ini", "main", "loc", buffer, sizeof buffer), IniReader::kFound);
  EXPECT_STREQ(buffer, "es");
}

TEST_F(IniReaderTest, LanguageFolderIsLocOrOnePlainName) {
  struct Case {
    const char* content;  // null: no file
    std::string folder;
  };
  // The value becomes part of a path, so one that is empty, "." or "..", or that holds a slash, a
  // backslash or a control character gives the plain "loc\\" folder. Dots at the start of a longer
  // name are allowed, as in "..fr", and a trailing blank stays in the name. The z after \x01 is no
  // hex digit, so it ends the escape.
  const std::vector<Case> cases = {
      {nullptr, "loc\\"},
      {"[main]\nloc=fr\n", "loc\\fr\\"},
      {"[main]\nloc=fr \n", "loc\\fr \\"},
      {"[other]\nloc=fr\n", "loc\\"},
      {"[main]\nlang=fr\n", "loc\\"},
      {"[main]\nloc=\n", "loc\\"},
      {"[main]\nloc=.\n", "loc\\"},
      {"[main]\nloc=..\n", "loc\\"},
      {"[main]\nloc=../../etc\n", "loc\\"},
      {"[main]\nloc=a/b\n", "loc\\"},
      {"[main]\nloc=..\\x\n", "loc\\"},
      {"[main]\nloc=/tmp\n", "loc\\"},
      {"[main]\nloc=a\x01z\n", "loc\\"},
      {"[main]\nloc=..fr\n", "loc\\..fr\\"},
  };
  for (const Case& c : cases) {
    // Removes the previous case's file, which the case without a file would otherwise find.
    fs::remove_all(start / "loc");
    if (c.content != nullptr) WriteText(start / "loc" / "loc.ini", c.content);
    IniReader::ReleaseCache();
    EXPECT_EQ(Orvo::ChooseLanguageFolder(), c.folder) << (c.content != nullptr ? c.content : "(no file)");
  }
}

TEST_F(IniReaderTest, PlainFilesReadAtMostTheBufferAndOpenOnlyWhatTheyShould) {
  WriteBytes(start / "ten.bin", std::vector<uint8_t>(100, 7));
  std::FILE* file = Orvo::OpenFileMode("ten.bin", 1);
  ASSERT_NE(file, nullptr);
  // Six bytes more than the capacity passed below, so a write past it lands in this buffer and
  // shows up as a changed 0xAA.
  std::vector<uint8_t> buffer(16, 0xAA);
  EXPECT_EQ(Orvo::ReadToEnd(file, buffer.data(), 10), 10u);
  EXPECT_EQ(buffer[9], 7);
  EXPECT_EQ(buffer[10], 0xAA) << "a byte past the caller's capacity was written";
  std::fclose(file);

  // The file exists, so these two fail because of the mode number alone.
  EXPECT_EQ(Orvo::OpenFileMode("ten.bin", 0), nullptr);
  EXPECT_EQ(Orvo::OpenFileMode("ten.bin", 4), nullptr);
  // Modes 1 and 3 need an existing file; mode 2, used further down, creates one.
  EXPECT_EQ(Orvo::OpenFileMode("missing.bin", 1), nullptr);
  EXPECT_EQ(Orvo::OpenFileMode("missing.bin", 3), nullptr);
  // A FIFO is refused at once instead of waiting for a writer.
  ASSERT_EQ(mkfifo((start / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(Orvo::OpenFileMode("pipe", 1), nullptr);
  EXPECT_EQ(Orvo::OpenFileMode("pipe", 3), nullptr);

  std::FILE* out = Orvo::OpenFileMode("written.bin", 2);
  ASSERT_NE(out, nullptr);
  const uint32_t words[3] = {1, 2, 3};
  EXPECT_TRUE(Orvo::WriteExact(out, words, sizeof words[0], 3));
  // Closed before the size is read, because the stream may still hold the 12 bytes in its own
  // buffer.
  std::fclose(out);
  EXPECT_EQ(fs::file_size(start / "written.bin"), 12u);
}

TEST_F(IniReaderTest, LoadedFileTakesLongPathsAndRefusesEmptyFiles) {
  // Deeper than the 256 characters a fixed path field would hold.
  fs::path deep = start;
  std::string gamePath;
  // Builds the same path twice, for the file system and with the game's backslashes. Twelve
  // folders of 30 letters and a separator make 372 characters, and "x.ini" brings the path to 377.
  for (int i = 0; i < 12; ++i) {
    deep /= std::string(30, static_cast<char>('a' + i));
    gamePath += std::string(30, static_cast<char>('a' + i)) + "\\";
  }
  WriteText(deep / "x.ini", "[main]\nloc=fr\n");
  Orvo::LoadedFile file;
  file.path = gamePath + "x.ini";
  ASSERT_GT(file.path.size(), 300u);
  ASSERT_TRUE(file.Load());
  // Two lines of 7 bytes each, line ends included: the size counts the file's own bytes and no
  // added terminator.
  EXPECT_EQ(file.data.size(), 14u);
  file.Free();
  EXPECT_FALSE(file.HasData());

  WriteText(start / "empty.ini", "");
  // The same object is used again after Free, with only its path changed.
  file.path = "empty.ini";
  EXPECT_FALSE(file.Load());
  EXPECT_FALSE(file.HasData());
}

}  // namespace
}  // namespace gameapp_test
