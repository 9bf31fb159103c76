#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Orvo
