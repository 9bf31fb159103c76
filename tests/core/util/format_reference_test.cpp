#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/util/StringUtils.h"

namespace Orvo {
namespace {

// Random conversions compared with the C library's own formatter (the tests
// run in the "C" locale). A failure prints the seed and the format.
TEST(FormatReferenceTest, MatchesTheCLibrary) {
  const char kFlags[] = "-+ #0";
  const char kConversions[] = "diuxXofeEgGcs";
  const double kDoubles[] = {0.0, -0.0, 1.0, 0.5, 2.5, -1.25, 123456.789, 1e-7, 9.9999e5, 1e21, -3.14159265358979,
                             0.000123456, 999999.5, 1.0 / 3.0};
  const int kInts[] = {0, 1, -1, 42, -42, 255, 65536, 2147483647, -2147483647 - 1, 100000};
  std::mt19937 rng(12345);
  for (int round = 0; round < 20000; ++round) {
    std::string directive = "%";
    for (char f : kFlags) {
      if (f && rng() % 4 == 0) directive += f;
    }
    if (rng() % 2) directive += std::to_string(rng() % 25);
    if (rng() % 2) directive += "." + std::to_string(rng() % 12);
    const char conv = kConversions[rng() % (sizeof(kConversions) - 1)];
    if ((conv == 'c' || conv == 's') && directive.find_first_of("0#+ ") != std::string::npos) continue;
    if (conv == 'c' && directive.find('.') != std::string::npos) continue;
    // glibc drops the zeros of "%#g" when rounding carries into a new
    // exponent ("1.e+06" for 999999.5); that case has a test of its own.
    if ((conv == 'g' || conv == 'G') && directive.find('#') != std::string::npos) continue;
    directive += conv;
    const std::string format = "<" + directive + ">";
    char expected[512];
    std::string got;
    if (conv == 'f' || conv == 'e' || conv == 'E' || conv == 'g' || conv == 'G') {
      const double v = kDoubles[rng() % std::size(kDoubles)];
      std::snprintf(expected, sizeof(expected), format.c_str(), v);
      got = FormatString(format, v);
    } else if (conv == 's') {
      const char* v = rng() % 2 ? "hello" : "";
      std::snprintf(expected, sizeof(expected), format.c_str(), v);
      got = FormatString(format, v);
    } else if (conv == 'c') {
      const int v = 'A' + static_cast<int>(rng() % 26);
      std::snprintf(expected, sizeof(expected), format.c_str(), v);
      got = FormatString(format, v);
    } else if (conv == 'd' || conv == 'i') {
      const int v = kInts[rng() % std::size(kInts)];
      std::snprintf(expected, sizeof(expected), format.c_str(), v);
      got = FormatString(format, v);
    } else {
      const unsigned v = static_cast<unsigned>(kInts[rng() % std::size(kInts)]);
      std::snprintf(expected, sizeof(expected), format.c_str(), v);
      got = FormatString(format, v);
    }
    ASSERT_EQ(got, expected) << "round " << round << " format " << format;
  }
}

}  // namespace
}  // namespace Orvo
