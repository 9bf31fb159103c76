// Lookup keys, wildcard searches over archives then disk, and archives made
// by the makepak tool.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/pak/PakFileApi.h"
#include "core/pak/PakInterface.h"
#include "core/pak/PakWildcard.h"
#include "PakTestSupport.h"

namespace {

using PakPathsTest = ScratchFolderTest;

// Keys are upper case, with each run of separators reduced to one backslash. A ".." removes the
// folder before it, so X\A\..\B becomes X\B, but a leading one with nothing to remove stays. A
// single "." segment is kept. A path below the current folder loses that prefix, while other
// absolute paths keep theirs.
TEST_F(PakPathsTest, NormalizePathMakesTheLookupKey) {
  std::string here = std::filesystem::current_path().string();
  // The separator is left out on purpose: the folder's name is a prefix of this path, but the path
  // lies beside the folder, so nothing may be stripped.
  std::string outside = here + "data/x.png";  // not below the current folder
  std::string outsideKey;
  // Built at run time because the scratch folder's name varies. The cast to unsigned char is
  // required, since std::toupper is undefined for negative values.
  for (char c : outside) outsideKey += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string path, key;
  } cases[] = {
      {"data\\Images/x.png", "DATA\\IMAGES\\X.PNG"},
      {"a//b", "A\\B"},
      {"a\\/\\b", "A\\B"},
      {"X\\A\\..\\B", "X\\B"},
      {"A\\..\\B", "B"},
      {"\\A\\..\\B", "\\B"},
      {"..\\a", "..\\A"},
      {"a\\b\\..\\..\\c", "C"},
      {"\\..\\..\\a", "A"},
      {"a\\...", "."},
      {"a..b\\.\\c", "A..B\\.\\C"},
      {"", ""},
      {here + "/data/x.png", "DATA\\X.PNG"},
      {outside, outsideKey},
      {"/elsewhere/x.png", "\\ELSEWHERE\\X.PNG"},
      {"C:\\Game\\data\\x.png", "C:\\GAME\\DATA\\X.PNG"},
  };
  for (const Case& c : cases) EXPECT_EQ(PakInterface::NormalizePath(c.path), c.key) << c.path;
}

TEST_F(PakPathsTest, AFileOpenedByAbsolutePathIsFoundInTheArchive) {
  WriteArchive("main.pak", {{"DATA\\A.TXT", Bytes("abc")}});
  PakInterface pak;
  ASSERT_TRUE(pak.AddArchive("main.pak"));
  std::string absolute = std::filesystem::current_path().string() + "/data/a.txt";
  PakFile* file = pak.OpenFile(absolute.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // A record shows that the bytes come from the archive: the absolute path was reduced to the key
  // DATA\A.TXT.
  EXPECT_NE(file->record, nullptr);
  pak.CloseFile(file);
}

// As on Windows, "*.*" also matches names without a dot, and "*." matches only those. A star also
// crosses backslashes, so DATA\*.* reaches into subfolders, and a question mark needs exactly one
// character. The last argument makes the comparison ignore case.
TEST(PakWildcard, MatchesLikeWindowsFileNames) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "readme", true},     {"*.*", "a.b.c", true},      {"*", "", true},
      {"*.PNG", "X.PNG", true},    {"*.PNG", "X.PNGS", false},  {"A?C", "ABC", true},
      {"A?C", "AC", false},        {"*.", "NOEXT", true},       {"*.", "A.B", false},
      {"DATA\\*.*", "DATA\\SUB\\X", true}, {"DATA\\*", "DATAX", false}, {"X.PNG", "X.PNG", true},
      {"X.PNG", "Y.PNG", false},   {"*A*B*", "XXAYYBZZ", true}, {"*A*B*", "XXBYYAZZ", false},
      {"a*.*", "A", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesWildcard(c.pattern, c.name, true), c.matches) << c.pattern << " " << c.name;
  EXPECT_FALSE(MatchesWildcard("x.png", "X.PNG", false));
}

// Entries are listed by key, not in the order they were stored, so A.TXT precedes b.txt. Because a
// star crosses folders, deep.png is listed for data\*.* too, although only its last name part is
// reported.
TEST_F(PakPathsTest, SearchListsArchiveEntriesInKeyOrderThenLooseFiles) {
  WriteArchive("main.pak", {{"data\\b.txt", Bytes("b")},
                            {"DATA\\A.TXT", Bytes("a")},
                            {"data\\sub\\deep.png", Bytes("d")},
                            {"other\\c.txt", Bytes("c")}});
  WriteBytes("data/loose2.txt", Bytes("2"));
  WriteBytes("data/Loose1.png", Bytes("1"));
  PakInterface pak;
  ASSERT_TRUE(pak.AddArchive("main.pak"));

  EXPECT_EQ(ListAll(pak, "data\\*.*"),
            (std::vector<std::string>{"A.TXT", "b.txt", "deep.png", "Loose1.png", "loose2.txt"}));
  EXPECT_EQ(ListAll(pak, "DATA/*.txt"), (std::vector<std::string>{"A.TXT", "b.txt", "loose2.txt"}));
  EXPECT_EQ(ListAll(pak, "data\\loose1.png"), (std::vector<std::string>{"Loose1.png"}));
  EXPECT_TRUE(ListAll(pak, "data\\a.txt").empty());  // no '*': loose files only
  EXPECT_TRUE(ListAll(pak, "data\\*.bmp").empty());
  // A folder that does not exist gives an empty result, not an error.
  EXPECT_TRUE(ListAll(pak, "nowhere\\*.*").empty());

  PakFoundFile found;
  PakFindData* search = pak.FindFirst("data\\*.png", &found);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(found.fileName, "deep.png");
  // The same search passes from archive entries to loose files without the caller noticing.
  ASSERT_TRUE(pak.FindNext(search, &found));
  EXPECT_EQ(found.fileName, "Loose1.png");
  EXPECT_EQ(found.sizeLow, 1u);
  EXPECT_NE(found.lastWriteTime, 0u);
  EXPECT_FALSE(pak.FindNext(search, &found));
  // Asking again after the end must keep returning false; the search still has to be closed.
  EXPECT_FALSE(pak.FindNext(search, &found));
  pak.FindClose(search);
}

TEST_F(PakPathsTest, MakepakBuildsAnArchiveTheLayerReadsBackByteForByte) {
  std::string tool = std::string(SILVA_BINARY_DIR) + "/tools/makepak";
  // Stops early with a clear message, because the tool is a separate program that must be built
  // beforehand.
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: build the whole tree";
  std::vector<uint8_t> binary;
  // Multiplying by 7 alone would repeat every 256 bytes. Adding i / 256 makes neighbouring blocks
  // differ, so a block read from the wrong offset is noticed. The length also exceeds what 16 bits
  // can count.
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<uint8_t>(i * 7 + i / 256));
  struct File {
    std::string path;
    std::vector<uint8_t> bytes;
  } files[] = {
      {"content/data/Scene.xml", Bytes("<scene>\r\n</scene>\r\n")},
      {"content/data/images/big.bin", binary},
      {"content/empty.txt", {}},
      {"content/loc/en/text.txt", {0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0}},
  };
  for (const File& f : files) WriteBytes(f.path, f.bytes);
  // Relative names work because the scratch folder is the current folder. Names in the archive
  // start below content, so content/empty.txt is stored as empty.txt.
  std::string command = tool + " out.pak content > makepak.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  PakInterface pak;
  ASSERT_TRUE(pak.AddArchive("out.pak"));
  for (const File& f : files) {
    std::string name = f.path.substr(std::string("content/").size());
    PakFile* file = pak.OpenFile(name.c_str(), "rb");
    ASSERT_NE(file, nullptr) << name;
    // The loose originals exist only under content, and the record confirms that this file was
    // read from the archive.
    EXPECT_NE(file->record, nullptr) << name;
    // One byte more than expected is asked for, so an entry that is too long shows up in the
    // count. The spare byte is removed before the contents are compared.
    std::vector<uint8_t> back(f.bytes.size() + 1);
    EXPECT_EQ(pak.Read(back.data(), 1, back.size(), file), f.bytes.size()) << name;
    back.pop_back();
    EXPECT_EQ(back, f.bytes) << name;
    pak.CloseFile(file);
  }
  std::vector<std::string> names = ListAll(pak, "DATA\\*");
  // Ordered by full key: DATA\IMAGES\BIG.BIN comes before DATA\SCENE.XML. The tool keeps the case
  // of Scene.xml.
  EXPECT_EQ(names, (std::vector<std::string>{"big.bin", "Scene.xml"}));
}

}  // namespace
