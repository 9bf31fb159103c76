// Files longer than the reader's block: characters whose bytes straddle a
// block's end read the same as anywhere else, in every encoding.
#include <string>

#include "XmlTestSupport.h"

namespace {

using XmlBlockTest = XmlFileTest;

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf16Le(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

TEST_F(XmlBlockTest, CharactersAcrossBlockEndsReadWhole) {
  // An item of 2-, 3- and 4-byte characters, repeated past several blocks;
  // each padding shifts every block end to another byte of the sequences.
  const std::u16string item = u"<i a=\"\u00e9\u4e2d\">\u20ac\U0001F600x</i>\n";
  constexpr int kItems = 9000;
  for (int padding = 0; padding < 4; ++padding) {
    std::u16string doc = u"<r" + std::u16string(static_cast<size_t>(padding), u' ') + u">\n";
    for (int i = 0; i < kItems; ++i) doc += item;
    doc += u"</r>";
    // Blank runs between tags are no items.
    Items expected = {"S[]r"};
    for (int i = 0; i < kItems; ++i) {
      expected.push_back("S[r]i a=\\u00E9\\u4E2D");
      expected.push_back("T[r/i]\\u20AC\\uD83D\\uDE00x");
      expected.push_back("E[r/i]i");
    }
    expected.push_back("E[r]r");
    for (const bool utf16 : {false, true}) {
      SCOPED_TRACE(testing::Message() << "padding " << padding << (utf16 ? ", UTF-16" : ", UTF-8"));
      const std::string bytes = utf16 ? Utf16Le(u"\uFEFF" + doc) : "\xEF\xBB\xBF" + Utf8(doc);
      ASSERT_GT(bytes.size(), 3u * 65536u);
      const ParseResult result = Parse(bytes);
      EXPECT_FALSE(result.failed) << result.error;
      EXPECT_EQ(result.line, kItems + 2);
      ASSERT_EQ(result.items.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(result.items[i], expected[i]) << "item " << i;
    }
  }
}

}  // namespace
