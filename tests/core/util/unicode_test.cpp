#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "core/util/UnicodeText.h"

namespace Orvo {
namespace {

TEST(Utf16Test, LittleEndianBytes) {
  const std::string bytes("A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 10);  // A, é, €, U+1F600
  const std::wstring text = L"A\u00E9\u20AC\U0001F600";
  EXPECT_EQ(Utf16LeToWide(bytes.data(), bytes.size()), text);
  EXPECT_EQ(WideToUtf16Le(text), bytes);
  EXPECT_EQ(Utf16LeToWide(bytes.data(), 5), L"A\u00E9");  // the odd byte is ignored
  EXPECT_EQ(Utf16LeToWide(nullptr, 0), L"");
}

TEST(Utf16Test, MalformedUnitsBecomeReplacements) {
  const struct {
    std::u16string units;
    std::wstring text;
  } cases[] = {
      {u"\xD800", L"\uFFFD"},
      {std::u16string{0xDC00, u'x'}, L"\uFFFDx"},
      {std::u16string{0xD83D, u'x'}, L"\uFFFDx"},
      {std::u16string{0xD83D, 0xD83D, 0xDE00}, L"\uFFFD\U0001F600"},
      {u"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToWide(c.units), c.text);
  // Characters that are not Unicode scalar values.
  EXPECT_EQ(WideToUtf16(std::wstring{static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)}), u"\uFFFD\uFFFD");
}

TEST(Utf8Test, RoundTripAndMalformedBytes) {
  const std::wstring text = L"a\u00E9\u20AC\U0001F600";
  EXPECT_EQ(WideToUtf8(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
  const struct {
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {"\xFF", L"\uFFFD"},
      {"\xC3", L"\uFFFD"},               // cut short at the end
      {"\xC3x", L"\uFFFDx"},             // cut short by a plain byte
      {"\xE2\x82x", L"\uFFFDx"},
      {"\xC0\x80", L"\uFFFD"},           // overlong
      {"\xED\xA0\x80", L"\uFFFD"},       // a surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD"},   // above U+10FFFF
      {"\x80z", L"\uFFFDz"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.bytes), c.text);
}

// Names from hand-edited records may hold a surrogate without its partner;
// as narrow text they keep it, so that no two unit strings share a text,
// and the text reads back as the same characters.
TEST(Wtf8Test, LoneSurrogatesKeepTheirOwnCodes) {
  const auto wide = [](std::initializer_list<uint32_t> codes) {
    std::wstring text;
    for (uint32_t code : codes) text.push_back(static_cast<wchar_t>(code));
    return text;
  };
  const struct {
    std::u16string units;
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {u"Anna", "Anna", L"Anna"},
      {u"J\u00F6rg\u20AC", "J\xC3\xB6rg\xE2\x82\xAC", L"J\u00F6rg\u20AC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80", L"\U0001F600"},
      {u"\uFFFD", "\xEF\xBF\xBD", L"\uFFFD"},
      {std::u16string{u'A', 0xD800}, "A\xED\xA0\x80", wide({'A', 0xD800})},
      {std::u16string{u'A', 0xDC00}, "A\xED\xB0\x80", wide({'A', 0xDC00})},
      {std::u16string{0xDE00, 0xD83D}, "\xED\xB8\x80\xED\xA0\xBD", wide({0xDE00, 0xD83D})},
      {std::u16string{0xD83D, 0xD83D, 0xDE00}, "\xED\xA0\xBD\xF0\x9F\x98\x80", wide({0xD83D, 0x1F600})},
      {u"", "", L""},
  };
  std::set<std::string> texts;
  for (const auto& c : cases) {
    const std::string bytes = Utf16ToWtf8(c.units);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_TRUE(texts.insert(bytes).second) << bytes;
    std::wstring text = L"untouched";
    ASSERT_TRUE(Wtf8ToWide(bytes, &text)) << bytes;
    EXPECT_EQ(text, c.text) << bytes;
  }
  // Not of that form: the text stays as it was.
  for (const std::string bad : {"\xFF", "\xC3", "\xC0\x80", "\xF4\x90\x80\x80", "\x80z",
                                "\xED\xA0\xBD\xED\xB8\x80" /* a pair as two halves */}) {
    std::wstring text = L"untouched";
    EXPECT_FALSE(Wtf8ToWide(bad, &text)) << bad;
    EXPECT_EQ(text, L"untouched");
  }
}

}  // namespace
}  // namespace Orvo
