/*
 * Checks the number parsers and the comma formatter, mostly through tables. One integer table
 * drives both ParseInt and ParseIntWide, and one decimal table both ParseDouble and
 * ParseDoubleWide, which holds the narrow and wide forms to the same rules. A parser reports
 * whether the whole text was acceptable and writes its output either way, with zero on failure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

struct IntCase {
  const char* text;
  bool ok;
  int value;
};

// An 'x' counts as the hexadecimal mark only at index 1, after '0' or '-', so "-x10" is -16 while
// "-0x10" fails. Missing digits after a sign or mark give 0 and succeed. Since 4294967297 is 2^32
// + 1, it wraps to 1.
const IntCase kIntCases[] = {
    {"12", true, 12},
    {"-7", true, -7},
    {"0", true, 0},
    {"0x1F", true, 31},
    {"0X1f", true, 31},
    {"0xffffffff", true, -1},
    {"-x10", true, -16},  // the 'x' stands at index 1
    {"-", true, 0},
    {"0x", true, 0},
    {"4294967297", true, 1},  // 32-bit arithmetic wraps
    {"2147483648", true, -2147483647 - 1},
    {"-2147483648", true, -2147483647 - 1},
    {"", false, 0},
    {" 1", false, 0},
    {" 7", false, 0},
    {"1 ", false, 0},
    {"+1", false, 0},
    {"1x5", false, 0},
    {"x5", false, 0},
    {"00x1", false, 0},
    {"-0x10", false, 0},  // the 'x' stands at index 2
    {"12a", false, 0},
    {"0x1g", false, 0},
    {"1.5", false, 0},
};

TEST(ParseIntTest, TableOfCases) {
  for (const IntCase& c : kIntCases) {
    // No row expects 12345, so an output left unwritten would be noticed.
    int value = 12345;
    EXPECT_EQ(ParseInt(c.text, &value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseIntTest, WideFormReadsCodeUnitsTheSameWay) {
  for (const IntCase& c : kIntCases) {
    int value = 12345;
    EXPECT_EQ(ParseIntWide(StringToWide(c.text), &value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
  // Starts non-zero so that the 0 expected afterwards must come from the failed call.
  int value = 5;
  // A code unit whose low byte looks like a digit is not a digit.
  EXPECT_FALSE(ParseIntWide(std::wstring(1, static_cast<wchar_t>(0x0131)), &value));
  EXPECT_EQ(value, 0);
}

struct DoubleCase {
  const char* text;
  bool ok;
  double value;
};

// One dot is allowed and the digits on either side of it may be missing. Exponents, a decimal
// comma, a plus sign and spaces are refused.
const DoubleCase kDoubleCases[] = {
    {"-2.25", true, -2.25}, {"2.", true, 2.0},     {"3.", true, 3.0},       {".5", true, 0.5},
    {".", true, 0.0},       {"0", true, 0.0},      {"10", true, 10.0},      {"0.125", true, 0.125},
    {"", false, 0.0},       {"1.2.3", false, 0.0}, {"1e3", false, 0.0},     {"1e5", false, 0.0},
    {"1,5", false, 0.0},    {"+1", false, 0.0},    {" 1.0", false, 0.0},    {"1.0 ", false, 0.0},
    {"--1", false, 0.0},    {"inf", false, 0.0},   {"-.5", true, -0.5},
};

TEST(ParseDoubleTest, TableOfCases) {
  for (const DoubleCase& c : kDoubleCases) {
    double value = 99.0;
    EXPECT_EQ(ParseDouble(c.text, &value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    // Reset between the two calls, or the wide form could pass on the value the narrow one left.
    value = 99.0;
    EXPECT_EQ(ParseDoubleWide(StringToWide(c.text), &value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseDoubleTest, LoneMinusIsNegativeZero) {
  double value = 1.0;
  EXPECT_TRUE(ParseDouble("-", &value));
  EXPECT_EQ(value, 0.0);
  // Negative zero compares equal to 0.0, so only the sign bit tells them apart.
  EXPECT_TRUE(std::signbit(value));
}

TEST(ParseDoubleTest, BuildsTheValueDigitByDigit) {
  // 0.1 + 2 * 0.01 + 3 * 0.001 in double steps, not the correctly rounded 0.123.
  double expected = 0.0;
  // Repeated division by ten carries its rounding error along, so the loop has to take the same
  // steps in the same order as the parser.
  double factor = 0.1;
  for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    expected += digit * factor;
    factor /= 10.0;
  }
  double value = 0.0;
  ASSERT_TRUE(ParseDouble("0.123456789", &value));
  // The comparison is exact: a parser that rounds differently, even in the last bit, fails here.
  EXPECT_EQ(value, expected);
}

TEST(FormatNumberWithCommasTest, GroupsOfThreeFromTheRight) {
  // Only the leading group may be shorter than three digits, as in 1,234,567. Negative values give
  // an empty text, not a signed one.
  const struct {
    int value;
    const wchar_t* text;
  } cases[] = {
      {0, L"0"},         {7, L"7"},           {100, L"100"},
      {999, L"999"},     {1000, L"1,000"},    {12345, L"12,345"},
      {123456, L"123,456"}, {1234567, L"1,234,567"}, {12345678, L"12,345,678"},
      {2147483647, L"2,147,483,647"}, {-5, L""}, {-2147483647 - 1, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumberWithCommas(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace Orvo
