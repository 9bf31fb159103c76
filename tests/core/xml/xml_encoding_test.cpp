// Byte-order marks, forced encodings and malformed sequences.
#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakInterface.h"
#include "XmlTestSupport.h"

namespace {

using XmlEncodingTest = XmlFileTest;

std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes;
  for (char16_t unit : text) {
    char lo = static_cast<char>(unit & 0xFF);
    char hi = static_cast<char>(unit >> 8);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

// One document in three byte forms must give identical items. The mark itself must leave no trace,
// since a mark taken for text would show as a T[] item ahead of S[]a.
TEST_F(XmlEncodingTest, TheMarkChoosesTheReader) {
  const std::u16string doc = u"<a t=\"\u00e9\u4e2d\">\u20ac</a>";
  const Items expected = {"S[]a t=\\u00E9\\u4E2D", "T[a]\\u20AC", "E[a]a"};
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF<a t=\"\xC3\xA9\xE4\xB8\xAD\">\xE2\x82\xAC</a>"},
      {"UTF-16LE with mark", Utf16(u"\uFEFF" + doc, false)},
      {"UTF-16BE with mark", Utf16(u"\uFEFF" + doc, true)},
  };
  for (const Case& c : cases) {
    ParseResult result = Parse(c.bytes);
    EXPECT_EQ(result.items, expected) << c.what;
    EXPECT_FALSE(result.failed) << c.what << ": " << result.error;
  }
}

TEST_F(XmlEncodingTest, WithoutAMarkEveryByteIsACharacter) {
  ParseResult result = Parse("<a>\xE9\xC3\xA9</a>");
  EXPECT_EQ(result.items, (Items{"S[]a", "T[a]\\u00E9\\u00C3\\u00A9", "E[a]a"}));
}

TEST_F(XmlEncodingTest, ForcedEncodingsIgnoreTheMark) {
  struct Case {
    const char* what;
    // As the rows use it: 0 is single byte, 1 UTF-8, 2 UTF-16 that looks for a mark, 3
    // little-endian and 4 big-endian.
    int encoding;
    std::string bytes;
    Items items;
  } cases[] = {
      {"single byte shows a UTF-8 mark as text", 0, "\xEF\xBB\xBF<a/>",
       {"T[]\\u00EF\\u00BB\\u00BF", "S[]a", "E[a]a"}},
      {"UTF-8 without a mark", 1, "<a>\xC3\xA9</a>", {"S[]a", "T[a]\\u00E9", "E[a]a"}},
      {"UTF-8: only the first U+FEFF is skipped", 1, "<a>x\xEF\xBB\xBFy\xEF\xBB\xBFz</a>",
       {"S[]a", "T[a]xy\\uFEFFz", "E[a]a"}},
      {"UTF-16 mark reader without a mark reads little-endian", 2, Utf16(u"<b/>", false), {"S[]b", "E[b]b"}},
      {"UTF-16LE", 3, Utf16(u"<b>\u0101</b>", false), {"S[]b", "T[b]\\u0101", "E[b]b"}},
      {"UTF-16BE", 4, Utf16(u"<b>\u0101</b>", true), {"S[]b", "T[b]\\u0101", "E[b]b"}},
      {"UTF-16LE keeps a mark as a character", 3, Utf16(u"\uFEFF<b/>", false),
       {"T[]\\uFEFF", "S[]b", "E[b]b"}},
      {"a surrogate pair yields both units", 3, Utf16(u"<b>\U0001F600</b>", false),
       {"S[]b", "T[b]\\uD83D\\uDE00", "E[b]b"}},
      {"a four-byte UTF-8 sequence yields a pair", 1, "<b>\xF0\x9F\x98\x80</b>",
       {"S[]b", "T[b]\\uD83D\\uDE00", "E[b]b"}},
  };
  for (const Case& c : cases) {
    ParseResult result = Parse(c.bytes, c.encoding);
    EXPECT_EQ(result.items, c.items) << c.what;
    EXPECT_FALSE(result.failed) << c.what << ": " << result.error;
  }
}

// 7 gets past ReadAll's test for -1 and does reach SetEncoding, yet the mark still decides. Had
// the single-byte reader been used, a T[] item with the three mark bytes would come first.
TEST_F(XmlEncodingTest, OtherEncodingNumbersForceNothing) {
  ParseResult result = Parse("\xEF\xBB\xBF<a/>", 7);
  EXPECT_EQ(result.items, (Items{"S[]a", "E[a]a"}));
}

// Between items a bad sequence is an illegal character; inside an item it
// ends the input.
TEST_F(XmlEncodingTest, IllegalUtf8Sequences) {
  struct Case {
    const char* what;
    std::string sequence;
  } cases[] = {
      {"continuation byte alone", "\x80"},
      {"two-byte overlong C0", "\xC0\x80"},
      {"two-byte overlong C1", "\xC1\xBF"},
      {"three-byte overlong", "\xE0\x80\x80"},
      {"four-byte overlong", "\xF0\x80\x80\x80"},
      {"five-byte overlong", "\xF8\x80\x80\x80\x80"},
      {"surrogate", "\xED\xA0\x80"},
      {"U+FFFE", "\xEF\xBF\xBE"},
      {"U+FFFF", "\xEF\xBF\xBF"},
      {"six-byte lead", "\xFC\x80\x80\x80\x80\x80"},
      {"FE", "\xFE"},
      {"FF", "\xFF"},
      {"bad continuation", "\xC3\x41"},
      {"cut by the end", "\xE2\x82"},
  };
  for (const Case& c : cases) {
    ParseResult between = Parse("<a>\n</a>" + c.sequence, 1);
    EXPECT_EQ(between.error, "Illegal Character") << c.what;
    EXPECT_EQ(between.line, 2) << c.what;
    // The x opens a text item, so the bad bytes arrive in the middle of it and the closing tag
    // behind them is never reached. Here the sequence cut short is followed by '<', which is no
    // continuation byte.
    ParseResult inside = Parse("<a>x" + c.sequence + "</a>", 1);
    EXPECT_EQ(inside.error, "Unexpected End of File") << c.what;
  }
}

// 3D D8 is the high surrogate D83D in little-endian order, and the x after it is not the low half
// it needs. In the second case "<b>x" fills eight bytes and the ninth is half a unit. Both times
// the text item is still open when the input stops, hence the failure.
TEST_F(XmlEncodingTest, BrokenUtf16EndsTheInput) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"lone high surrogate", Utf16(u"<b>x", false) + std::string("\x3D\xD8", 2) + Utf16(u"x</b>", false)},
      {"odd last byte", Utf16(u"<b>x", false) + "<"},
  };
  for (const Case& c : cases) {
    ParseResult result = Parse(c.bytes, 3);
    EXPECT_TRUE(result.failed) << c.what;
    EXPECT_EQ(result.error, "Unexpected End of File") << c.what;
  }
}

TEST_F(XmlEncodingTest, LinesEndingInCarriageReturnLineFeedCountOnce) {
  ParseResult result = Parse("<a>\r\n<b>\r\n</c>");
  EXPECT_EQ(result.error, "End 'c' Doesn't Match Start 'b'");
  EXPECT_EQ(result.line, 3);
}

TEST(XmlFromArchive, AnArchiveEntryParsesLikeAFile) {
  auto folder = std::filesystem::temp_directory_path() / ("silva_xml_archive_" + ProcessTag());
  std::filesystem::create_directories(folder);
  std::vector<uint8_t> bytes;
  std::string xml = "<?xml version=\"1.0\"?>\r\n<data>\r\n  <image id=\"A\" path=\"x.png\"/>\r\n</data>\r\n";
  ASSERT_TRUE(BuildPakArchive({{"DATA\\DATA.XML", {xml.begin(), xml.end()}}}, bytes));
  std::string pakPath = (folder / "main.pak").string();
  {
    // The inner block closes the stream, so the archive is completely on disk before AddArchive
    // opens it.
    std::ofstream out(pakPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  PakInterface pak;
  ASSERT_TRUE(pak.AddArchive(pakPath.c_str()));
  Orvo::XMLParser parser;
  // The entry was stored as DATA\DATA.XML, so the lookup has to bridge both letter case and the
  // kind of slash.
  ASSERT_TRUE(parser.OpenFile("data/data.xml"));
  Items items;
  Orvo::XMLElement element;
  while (parser.NextElement(&element)) items.push_back(Describe(element));
  EXPECT_FALSE(parser.HasFailed());
  EXPECT_EQ(items, (Items{"I[]xml| version=\"1.0\"", "S[]data", "S[data]image id=A path=x.png",
                          "E[data/image]image", "E[data]data"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
