/*
 * Compares FormatString, FormatWide and the va_list forms FormatStringV and FormatWideV with fixed
 * expected texts. The first two are given typed arguments, so an argument can be matched with its
 * conversion by its real type; the list forms have only the format to go by. ViaList and
 * ViaWideList turn a plain call into a va_list to reach that second path. The tests stand alone,
 * and the one that changes the process-wide numeric locale puts it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <limits>

#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The arguments undergo C's variadic promotions, so a char or short arrives as int and a float as
// double. Callers must pass exactly the types the conversions name, since nothing else describes
// the list.
std::string ViaList(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatStringV(format, args);
  va_end(args);
  return text;
}

std::wstring ViaWideList(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring text = FormatWideV(format, args);
  va_end(args);
  return text;
}

TEST(FormatStringTest, LengthsAroundTheStackBuffer) {
  // The lengths straddle 160 and its double, 320, where a miscounted terminator would show: 159
  // characters plus the NUL fill 160 exactly.
  for (size_t n : {0u, 1u, 158u, 159u, 160u, 161u, 319u, 320u, 321u, 1000u, 100000u}) {
    const std::string text(n, 'a');
    EXPECT_EQ(FormatString("%s", text), text) << n;
    EXPECT_EQ(FormatString("%s", text.c_str()), text) << n;
    EXPECT_EQ(FormatWide(L"%s", std::wstring(n, L'b')), std::wstring(n, L'b')) << n;
    EXPECT_EQ(ViaList("%s", text.c_str()), text) << n;
  }
  // A literal format of 159, 160 and 161 characters without conversions.
  for (size_t n : {159u, 160u, 161u}) {
    const std::string text(n, 'z');
    EXPECT_EQ(FormatString(text), text) << n;
  }
}

TEST(FormatStringTest, ResultsStopAtTheGrowthLimit) {
  // The '*' takes 5000000 as the width, so the uncut text would be 'x', 4999999 spaces and the
  // digit 1.
  const std::string text = FormatString("x%*d", 5000000, 1);
  EXPECT_EQ(text.size(), kMaxFormattedLength);
  EXPECT_EQ(text.back(), ' ');  // cut, the digit would come last
}

TEST(FormatStringTest, PrintfConversions) {
  // Some rows need working out. %hd keeps 16 bits, so 70000 gives 70000 - 65536 = 4464, and %hhu
  // keeps 8, so 300 gives 300 - 256 = 44. %.0f of 2.5 is a tie and goes to the even 2. A zero with
  // precision 0 prints no digits, and infinity is padded with spaces even under the 0 flag. An
  // unknown %y and an unfinished %5 come out as written.
  const struct {
    std::string got;
    const char* expected;
  } cases[] = {
      {FormatString("%d|%i|%5d|%-5d|%05d", 42, -42, 42, 42, -42), "42|-42|   42|42   |-0042"},
      {FormatString("%+d|% d|%.3d|%.0d|%3.0d", 5, 5, 7, 0, 0), "+5| 5|007||   "},
      {FormatString("%u|%x|%X|%#x|%#o|%o", -1, 255, 255, 255, 8, 0), "4294967295|ff|FF|0xff|010|0"},
      {FormatString("%x", 0x8876FFFFu), "8876ffff"},
      {FormatString("%d", 0xFFFFFFFFu), "-1"},
      {FormatString("%hd|%hhu|%lld", 70000, 300, int64_t{-5000000000}), "4464|44|-5000000000"},
      {FormatString("%I64d|%ld", int64_t{1} << 40, 7L), "1099511627776|7"},
      {FormatString("%c%c", 'o', 'k'), "ok"},
      {FormatString("%%|%5s|%-5s|%.2s", "ab", "ab", "abcdef"), "%|   ab|ab   |ab"},
      {FormatString("%f|%.2f|%8.3f|%-8.1f|%08.2f", 1.5, 2.345, -3.14159, 2.0, -1.5), "1.500000|2.35|  -3.142|2.0     |-0001.50"},
      {FormatString("%.0f|%#.0f|%.1f|%f", 2.5, 3.0, 0.05, -0.0), "2|3.|0.1|-0.000000"},
      {FormatString("%e|%.2E|%g|%g|%g|%G", 12345.678, 0.000123, 0.0001, 100000.0, 1000000.0, 1e-5), "1.234568e+04|1.23E-04|0.0001|100000|1e+06|1E-05"},
      {FormatString("%g|%.3g|%#g|%g", 1.5, 1234.5, 1.0, 0.0), "1.5|1.23e+03|1.00000|0"},
      {FormatString("%#g|%#.3g|%#G", 999999.5, 99.96, 0.0001), "1.00000e+06|100.|0.000100000"},
      {FormatString("%f|%F|%5.1f|%05f", kInf, -kInf, kNan, kInf), "inf|-INF|  nan|  inf"},
      {FormatString("%a|%A", 1.0, 0.5), "0x1p+0|0X1P-1"},
      {FormatString("Total Time: %.2f\n", 12.3456), "Total Time: 12.35\n"},
      {FormatString("%s (%d calls, %%%.2f time)", "Draw", 3, 12.5), "Draw (3 calls, %12.50 time)"},
      {FormatString("%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 2.25), "   1|2  |2.2"},
      {FormatString("%s", std::string("x")), "x"},
      {FormatString("%s", static_cast<const char*>(nullptr)), "(null)"},
      {FormatString("100%"), "100%"},
      {FormatString("%y|%5"), "%y|%5"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FormatStringTest, NumbersIgnoreTheUserLocale) {
  // A null locale only queries the current name. The name is copied because a later setlocale call
  // may overwrite the returned string.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  // Any locale with a decimal comma, if the machine has one.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"}) {
    // The first name the machine accepts ends the search; "C" always exists, so the loop leaves a
    // known locale set.
    if (std::setlocale(LC_NUMERIC, name)) break;
  }
  EXPECT_EQ(FormatString("%.2f|%g", 1.25, 0.5), "1.25|0.5");
  EXPECT_EQ(FormatWide(L"%.1f", 2.5), L"2.5");
  // The checks above are EXPECT, not ASSERT, so a failure still reaches this line and later tests
  // keep their locale.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatStringTest, TextArgumentsKeepTheirWidth) {
  // In a wide format %s takes wide text; narrow text is widened as Windows-1252.
  EXPECT_EQ(FormatWide(L"[%s|%s]", L"\u4E2D", "caf\xE9"), L"[\u4E2D|caf\u00E9]");
  // %S means the width opposite to the format's own, while %hs and %ls name the width outright.
  // Byte 0x80 is the euro sign in Windows-1252.
  EXPECT_EQ(FormatWide(L"%S|%hs|%ls", "n\x80", "h", L"w"), L"n\u20AC|h|w");
  // The result is narrow here, so wide text is encoded as Windows-1252, and a character without a
  // byte there becomes '?'.
  EXPECT_EQ(FormatString("%s|%ls|%S", L"\u00E9", L"\u20AC", L"\u4E2D"), "\xE9|\x80|?");
  EXPECT_EQ(FormatWide(L"%5s|%-3s|%.1s", L"ab", L"c", L"xyz"), L"   ab|c  |x");
  EXPECT_EQ(FormatWide(L"%c%c|%C", L'\u4E2D', L'a', '\x80'), L"\u4E2Da|\u20AC");
  EXPECT_EQ(FormatWide(L"%d / %d", 3, 10), L"3 / 10");
}

TEST(FormatStringTest, MismatchedOrMissingArgumentsAreHarmless) {
  // Templates come from data files: nothing here may read memory it was not given.
  EXPECT_EQ(FormatWide(L"%s left", 5), L"5 left");
  // The argument's type wins over the conversion: text passes through %d, as a number does through
  // %s.
  EXPECT_EQ(FormatWide(L"%d left", L"five"), L"five left");
  // A conversion without an argument adds nothing, and the text around it stays.
  EXPECT_EQ(FormatWide(L"%d of %d", 1), L"1 of ");
  EXPECT_EQ(FormatWide(L"%s%s%s%n%p"), L"");
  // Numbers are converted to what the conversion wants: 3 becomes 3.000000 under %f, and 2.9 is
  // truncated to 2 under %d.
  EXPECT_EQ(FormatString("%f|%d|%s", 3, 2.9, 1.5), "3.000000|2|1.5");
  EXPECT_EQ(FormatString("a", 1, 2, 3), "a");
  // This width does not fit a 64-bit integer; the result must still stop at the length limit.
  EXPECT_EQ(FormatString("%99999999999999999999d", 1).size(), kMaxFormattedLength);
}

TEST(FormatStringTest, ArgumentListsReadTheConversionsTypes) {
  // One argument read with the wrong size would spoil those after it, so the sizes are mixed on
  // purpose. 65537 under %hd keeps its low 16 bits, 1, and %*d takes 3 as the width before it
  // reads 7.
  EXPECT_EQ(ViaList("%d %s %.1f %c %lld %x %ls %hd %*d", -3, "t", 2.25, 'q', 1LL << 33, 255u, L"w", 65537, 3, 7),
            "-3 t 2.2 q 8589934592 ff w 1   7");
  EXPECT_EQ(ViaWideList(L"%s %S %hs %d %c %C %ls", L"wide", "narrow", "h", 9, L'\u4E2D', 'n', L"l"),
            L"wide narrow h 9 \u4E2D n l");
  EXPECT_EQ(ViaList("%zu %p", size_t{12}, static_cast<void*>(nullptr)), "12 0000000000000000");
}

}  // namespace
}  // namespace Orvo
