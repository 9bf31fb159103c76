/*
 * Checks Windows-1252 coding, conversion between narrow and wide text, case changes, trimming,
 * searching and XML entities. Narrow text is Windows-1252, so each byte can be widened, while
 * narrowing fails for characters outside the code page. WideToString reports that failure as an
 * empty string, never as partly converted text. The tests share no state and mostly run through
 * tables of input and result.
 */
#include <gtest/gtest.h>

#include "core/util/StringUtils.h"
#include "platform/text/Cp1252.h"

namespace Orvo {
namespace {

TEST(Cp1252Test, EveryByteSurvivesARoundTrip) {
  std::string all;
  // The counter is an int because an unsigned char would wrap at 255 and never end the loop. Byte
  // 0 is included, so both directions must go by length and not stop at a NUL.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::wstring wide = platform::DecodeCp1252(all);
  ASSERT_EQ(wide.size(), 256u);
  std::string back;
  ASSERT_TRUE(platform::EncodeCp1252(wide, &back));
  EXPECT_EQ(back, all);
}

TEST(Cp1252Test, TypographicBytesAndUndefinedOnes) {
  // Each row is checked in both directions. The undefined bytes need characters of their own, or
  // they could not survive the round trip.
  const struct {
    unsigned char byte;
    wchar_t ch;
  } cases[] = {
      {0x41, L'A'},      {0x80, 0x20AC},  // euro sign
      {0x85, 0x2026},    {0x92, 0x2019},  {0x96, 0x2013}, {0x9F, 0x0178},
      {0x81, 0x0081},  // undefined: kept as the control of the same value
      {0x8D, 0x008D},    {0x8F, 0x008F},  {0x90, 0x0090}, {0x9D, 0x009D},
      {0xA0, 0x00A0},    {0xE9, 0x00E9},  {0xFF, 0x00FF},
  };
  for (const auto& c : cases) {
    // The cast to int makes a failure print the byte's number and not a raw character.
    EXPECT_EQ(platform::Cp1252ToUnicode(c.byte), c.ch) << int{c.byte};
    unsigned char byte = 0;
    EXPECT_TRUE(platform::UnicodeToCp1252(c.ch, &byte));
    EXPECT_EQ(byte, c.byte);
  }
}

TEST(Cp1252Test, CharactersOutsideTheCodePage) {
  // C1 controls the code page reuses, and characters it never had.
  for (wchar_t ch : {wchar_t{0x80}, wchar_t{0x85}, wchar_t{0x9F}, wchar_t{0x0100}, wchar_t{0x4E2D},
                     wchar_t{0xFFFD}, wchar_t{0x1F600}, wchar_t{-1}}) {
    unsigned char byte = 0;
    // U+0080 has to be refused because byte 0x80 already stands for U+20AC; encoding it would read
    // back as a different character.
    EXPECT_FALSE(platform::UnicodeToCp1252(ch, &byte)) << static_cast<long>(ch);
  }
}

TEST(TextConversionTest, WideToStringEncodesOrGivesEmpty) {
  // The literal is split before the 5 because a hex escape takes every hex digit that follows, and
  // "\x805" would be one escape.
  EXPECT_EQ(WideToString(L"caf\u00E9 \u20AC5"), "caf\xE9 \x80" "5");
  // One character outside the code page empties the whole result, so a caller cannot tell this
  // from empty input by the result alone.
  EXPECT_EQ(WideToString(L"abc\u4E2D"), "");
  EXPECT_EQ(WideToString(L""), "");
  // Conversion stops at the first NUL; what follows does not matter.
  EXPECT_EQ(WideToString(std::wstring(L"ab\0\u4E2D", 4)), "ab");
  EXPECT_EQ(TextToString(L"x\u0101"), "");
}

TEST(TextConversionTest, LongTextsConvertWhole) {
  const std::wstring wide(20000, L'q');
  EXPECT_EQ(WideToString(wide), std::string(20000, 'q'));
  std::wstring bad = wide;
  // The bad character comes last, so the 19999 good ones before it must be discarded too.
  bad[19999] = 0x3042;
  EXPECT_EQ(WideToString(bad), "");
}

TEST(TextConversionTest, StringToWideNeverFails) {
  EXPECT_EQ(StringToWide("a\x80\xFF"), L"a\u20AC\u00FF");
  // Unlike WideToString, the widening carries a NUL through. The length 3 is passed because a bare
  // literal would end at that NUL.
  EXPECT_EQ(StringToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
  EXPECT_EQ(StringToText("x"), L"x");
  // U+4E2D has no Windows-1252 byte, so its survival shows that these two conversions do not pass
  // through narrow text.
  EXPECT_EQ(WideToText(L"\u4E2D"), L"\u4E2D");
  EXPECT_EQ(TextToWide(L"\u4E2D"), L"\u4E2D");
}

TEST(CaseTest, AsciiOnlyWhateverTheLocale) {
  EXPECT_EQ(ToUpperWide(L"font_Big-1 \u00E9"), L"FONT_BIG-1 \u00E9");
  EXPECT_EQ(ToLowerString("Data\\Images\\Title.PNG"), "data\\images\\title.png");
  // Byte 0xC9 is a capital E with acute in Windows-1252, yet it stays, since only A to Z change.
  EXPECT_EQ(LowerCaseCopy("ABC\xC9"), "abc\xC9");
  EXPECT_EQ(ToLowerString(""), "");
}

TEST(TrimStringTest, StripsOnlyTheEnds) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},          {" \t\r\n\v\f", ""}, {"  a b  ", "a b"},
      {"\tx\n", "x"},    {"abc", "abc"},      {"\xA0x\xA0", "\xA0x\xA0"},  // no-break space is not white
  };
  for (const auto& c : cases) EXPECT_EQ(TrimString(c.in), c.out) << '"' << c.in << '"';
}

TEST(FindNoCaseTest, TableOfCases) {
  // The result is the index of the first match: in "aaab" the pattern fails at 0 against "aaa" and
  // fits at 1. An empty pattern is found at 0, except in an empty text, which gives -1.
  const struct {
    const char* text;
    const char* pattern;
    int index;
  } cases[] = {
      {"Hello World", "WORLD", 6}, {"abc", "", 0},     {"", "", -1},        {"", "a", -1},
      {"abc", "abcd", -1},         {"aaab", "AAB", 1}, {"GeForce 2 MX", "geforce", 0},
      {"xyz", "Z", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(FindNoCase(c.text, c.pattern), c.index) << c.text << " / " << c.pattern;
}

TEST(DecodeXmlEntitiesTest, TableOfCases) {
  // An unknown name is replaced by a bare '&', and the name and its ';' are dropped. In "1 & 2; 3"
  // the name is " 2", so what remains is "1 &" followed by " 3". An '&' with no ';' after it stays
  // as it is.
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"&lt;b&gt;", L"<b>"},
      {L"&amp;&quot;&apos;", L"&\"'"},
      {L"&nbsp;", L" "},
      {L"&cr;", L"\n"},
      {L"&what;x", L"&x"},
      {L"a &x; b", L"a & b"},
      {L"A & B", L"A & B"},      // no ';' at all
      {L"1 & 2; 3", L"1 & 3"},   // the name runs to the next ';' anywhere
      {L"&LT;", L"&"},           // names are case-sensitive
      {L"&;", L"&"},
      {L"&amp;lt;", L"&lt;"},    // decoded once only
      {L"&#65;", L"&"},          // no numeric references
      {L"x&", L"x&"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeXmlEntities(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace Orvo
