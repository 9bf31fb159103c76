// The number parsers of scene files and saved states: separator styles,
// token counts, and which out values a bad token leaves written.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "scene/util/ValueParsers.h"

namespace Orvo {
namespace {

TEST(ValueParsers, ParseFloatAcceptsOnlyPlainDecimals) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"0.2", true, 0.2f}, {"-3", true, -3.0f}, {"1024", true, 1024.0f}, {"1e3", false, 7.0f},
      {"+2", false, 7.0f}, {"", false, 7.0f},   {" 1", false, 7.0f},     {"1.5.2", false, 7.0f},
  };
  for (const Case& c : cases) {
    float value = 7.0f;
    EXPECT_EQ(ParseFloat(c.text, &value), c.ok) << c.text;
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
  }
  EXPECT_TRUE(ParseFloat("12", nullptr));
  float huge = 0.0f;
  EXPECT_TRUE(ParseFloat(std::string(60, '9'), &huge));
  EXPECT_FLOAT_EQ(huge, std::numeric_limits<float>::max());
}

TEST(ValueParsers, FloatPairs) {
  struct Case {
    const char* text;
    const char* separators;
    bool ok;
    float first, second;  // starting from (-1, -1)
  };
  const Case cases[] = {
      {"1024,768", ",", true, 1024.0f, 768.0f},
      {"1024, 768", ",", false, 1024.0f, -1.0f},  // the blank is part of the second token
      {"10.5, -3", ", ", true, 10.5f, -3.0f},
      {"3.5; 4", "; ", true, 3.5f, 4.0f},
      {",,5,,6,,", ",", true, 5.0f, 6.0f},         // runs and ends make no empty tokens
      {"1,2,junk", ",", true, 1.0f, 2.0f},         // further tokens are ignored
      {"x,2", ",", false, -1.0f, -1.0f},           // the first bad token stops at once
      {"7", ",", false, -1.0f, -1.0f},             // too few tokens: nothing stored
      {"", ",", false, -1.0f, -1.0f},
      {",,,", ",", false, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    float values[2] = {-1.0f, -1.0f};
    EXPECT_EQ(ParseFloatPair(c.text, c.separators, values), c.ok) << c.text;
    EXPECT_FLOAT_EQ(values[0], c.first) << c.text;
    EXPECT_FLOAT_EQ(values[1], c.second) << c.text;
  }
}

TEST(ValueParsers, IntPairsAndQuads) {
  int32_t pair[2] = {-1, -1};
  EXPECT_TRUE(ParseIntPair("0x10;-4", ";", pair));
  EXPECT_EQ(pair[0], 16);
  EXPECT_EQ(pair[1], -4);

  // A failing integer token is zeroed; the elements after it are untouched.
  struct Case {
    const char* text;
    bool ok;
    int32_t expected[4];
  };
  const Case cases[] = {
      {"255;128;64;32", true, {255, 128, 64, 32}},
      {"255;255;255", false, {-1, -1, -1, -1}},
      {"1;x;3;4", false, {1, 0, -1, -1}},
      {"1;2;3;4.5", false, {1, 2, 3, 0}},
      {"; 9 ;8;7;6", false, {0, -1, -1, -1}},  // " 9 " is one token of ";" and fails
  };
  for (const Case& c : cases) {
    int32_t quad[4] = {-1, -1, -1, -1};
    EXPECT_EQ(ParseIntQuad(c.text, ";", quad), c.ok) << c.text;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(quad[i], c.expected[i]) << c.text << " element " << i;
  }
}

}  // namespace
}  // namespace Orvo
