// The localized text table: how lines of the UTF-16 file become entries
// (line ends, written-out line breaks, the first ';', the trailing ';' and
// blank), which files are refused, and the lookup by exact key, also through
// the services that the scene engine asks.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/text/TextTable.h"
#include "scene/services/GameLookups.h"

namespace Orvo {
namespace {

// The file's bytes: the signature (unless left out), then the text as
// UTF-16 little-endian code units.
std::vector<uint8_t> TextFileBytes(const std::u16string& text, bool signature = true) {
  std::vector<uint8_t> bytes;
  // FF FE is the byte order mark U+FEFF with its low byte first.
  if (signature) bytes = {0xFF, 0xFE};
  // The low byte goes first: U+00E9 becomes E9 00. A character beyond U+FFFF is already two units
  // in a u16string and so takes four bytes.
  for (char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

TextTable ParsedTable(const std::u16string& text) {
  TextTable table;
  const std::vector<uint8_t> bytes = TextFileBytes(text);
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is reported
  // and the table is returned all the same.
  EXPECT_TRUE(table.Parse(bytes.data(), bytes.size()));
  return table;
}

struct LineCase {
  const char* what;
  std::u16string file;
  const char* key;
  std::wstring value;
};

TEST(TextTableTest, LinesBecomeEntries) {
  // At the end of a value one ';' is removed first, then one blank. "b ;" loses the ';' and then
  // the blank, giving "b"; "b; " ends in a blank, so the first step finds nothing and the second
  // leaves "b;". The surrogate case is stored as the units D83C DF32, which must be joined where
  // wchar_t has 32 bits.
  const LineCase cases[] = {
      {"carriage return dropped", u"a;first\r\nb;second\r\n", "a", L"first"},
      {"last line without an end", u"a;first\r\nb;second", "b", L"second"},
      {"written-out line break", u"a;one\\ntwo\n", "a", L"one\ntwo"},
      {"backslash without n stays", u"a;c:\\x\n", "a", L"c:\\x"},
      {"only the first ';' splits", u"a;b;c\n", "a", L"b;c"},
      {"one trailing ';' removed", u"a;b;\n", "a", L"b"},
      {"blank and ';' both removed", u"a;b ;\n", "a", L"b"},
      {"';' and blank: only the blank", u"a;b; \n", "a", L"b;"},
      {"leading blanks stay", u"a;  b\n", "a", L"  b"},
      {"empty value", u"a;\n", "a", L""},
      {"first of a repeated key wins", u"a;old\na;new\n", "a", L"old"},
      {"non-ASCII value", u"a;\u00e9t\u00e9 \u263a\n", "a", L"\u00e9t\u00e9 \u263a"},
      {"surrogate pair is one character", u"a;\U0001F332\n", "a", L"\U0001F332"},
  };
  for (const LineCase& c : cases) {
    // Names the case in a failure message, since all cases share the one check below.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParsedTable(c.file).GetText(c.key), c.value);
  }
}

TEST(TextTableTest, LinesWithoutSeparatorAddNothing) {
  const TextTable table = ParsedTable(u"no separator\n\n\r\nkey;value\n");
  // The count is what proves it: GetText answers an empty string for an unknown key too, so it
  // could not show a stray entry.
  EXPECT_EQ(table.GetCount(), 1u);
  EXPECT_EQ(table.GetText("key"), L"value");
}

TEST(TextTableTest, LookupIsExact) {
  const TextTable table = ParsedTable(u"Door;the door\n");
  EXPECT_EQ(table.GetText("Door"), L"the door");
  // Case, a shortened key and an added blank each make a different key, and a miss gives empty
  // text, not an error.
  EXPECT_EQ(table.GetText("door"), L"");
  EXPECT_EQ(table.GetText("Doo"), L"");
  EXPECT_EQ(table.GetText("Door "), L"");
  EXPECT_EQ(table.GetText(""), L"");
}

TEST(TextTableTest, FilesWithoutTheSignatureLoadNothing) {
  TextTable table;
  const std::vector<uint8_t> unsigned16 = TextFileBytes(u"a;b\n", false);
  EXPECT_FALSE(table.Parse(unsigned16.data(), unsigned16.size()));
  // EF BB BF is the UTF-8 mark; the text after it is well formed, yet the file is refused on its
  // first bytes.
  const std::vector<uint8_t> utf8 = {0xEF, 0xBB, 0xBF, 'a', ';', 'b', '\n'};
  EXPECT_FALSE(table.Parse(utf8.data(), utf8.size()));
  // Half a signature, in an array of exactly one byte: the size has to be checked before the
  // second byte is read.
  const uint8_t oneByte[] = {0xFF};
  EXPECT_FALSE(table.Parse(oneByte, sizeof oneByte));
  EXPECT_EQ(table.GetCount(), 0u);

  // A file with nothing after its signature is valid: it parses, with no entries.
  const std::vector<uint8_t> onlySignature = TextFileBytes(u"");
  EXPECT_TRUE(table.Parse(onlySignature.data(), onlySignature.size()));
  EXPECT_EQ(table.GetCount(), 0u);
}

TEST(TextTableTest, OddLastByteIsIgnored) {
  std::vector<uint8_t> bytes = TextFileBytes(u"a;b");
  // The signature and three units make 8 bytes. The ninth is half a unit and must not reach the
  // value, which stays "b".
  bytes.push_back('c');
  TextTable table;
  ASSERT_TRUE(table.Parse(bytes.data(), bytes.size()));
  EXPECT_EQ(table.GetText("a"), L"b");
}

TEST(TextTableTest, LoadReplacesTheTableAndAMissingFileEmptiesIt) {
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "silva_text_table_test.txt";
  {
    const std::vector<uint8_t> bytes = TextFileBytes(u"T_INTRO;The glade\r\n");
    // Binary mode keeps the byte 0A from being expanded to 0D 0A on Windows, which would shift the
    // code units after it. The enclosing block closes the file before Load opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  TextTable table;
  ASSERT_TRUE(table.Load(path.string()));
  EXPECT_EQ(table.GetText("T_INTRO"), L"The glade");

  std::filesystem::remove(path);
  // The failed load must also drop the entry read before, so the old text does not outlive its
  // file.
  EXPECT_FALSE(table.Load(path.string()));
  EXPECT_EQ(table.GetText("T_INTRO"), L"");
}

TEST(TextTableTest, ServicesAnswerTheSceneEnginesLookups) {
  const TextTable table = ParsedTable(u"ISPY_SHELL;Shell\n");
  // Without services installed the lookup gives empty text, so the answer after
  // SetFrontEndServices can only come from the table.
  EXPECT_EQ(GetGameText("ISPY_SHELL"), L"");
  TextTableServices services(&table);
  SetFrontEndServices(&services);
  EXPECT_EQ(GetGameText("ISPY_SHELL"), L"Shell");
  EXPECT_EQ(GetGameText("ISPY_FLOWER"), L"");
  // services is a local object, so it has to be taken out before the test ends; later lookups
  // would otherwise go through a destroyed object.
  SetFrontEndServices(nullptr);
}

}  // namespace
}  // namespace Orvo
