// Points, quads, the scene's matrix use, the approximate square root, the
// segment test, the game's random generator, typed keys and trailing numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "scene/model/SceneCamera.h"
#include "scene/model/SceneGeometry.h"
#include "scene/model/SceneRandom.h"
#include "scene/model/SceneTextHelpers.h"

namespace Orvo {
namespace {

// Pins the scene's numeric and text helpers to fixed inputs, with tolerances where a result is
// approximate or rounded. The tests do not call one another, but some use process-wide state: the
// sine and cosine tables are filled before they are read, the typed-key buffer is cleared first,
// and two global random seeds must still hold their starting value. The generator keeps its state
// in the caller's seed, so the order of its calls decides each result.
TEST(FastInverseSqrtTest, ExactAtPowersOfFourAndCloseElsewhere) {
  for (float v : {1.0f, 4.0f, 0.25f, 16.0f, 1.0f / 16}) EXPECT_FLOAT_EQ(FastInverseSqrt(v), 1.0f / std::sqrt(v)) << v;
  for (float v : {2.0f, 3.0f, 10.0f, 12345.0f, 0.3f}) {
    EXPECT_NEAR(FastInverseSqrt(v) * std::sqrt(v), 1.0f, 0.007f) << v;
  }
  EXPECT_GT(FastInverseSqrt(0.0f), 1e18f);
  EXPECT_NEAR(ScenePoint(0, 0).Length(), 0.0f, 1e-12f);
  EXPECT_NEAR(ScenePoint(3, 4).Length(), 5.0f, 0.03f);
  // The squared distance is 16, a power of four, so the tolerance is far tighter than for the 25
  // under the root above.
  EXPECT_NEAR(ScenePoint(1, 1).Distance({1, 5}), 4.0f, 1e-5f);
  ScenePoint v(0, 8);
  v.Normalize(2);
  EXPECT_FLOAT_EQ(v.mY, 2.0f);
}

TEST(SegmentsIntersectTest, Cases) {
  const struct {
    float x1, y1, x2, y2, x3, y3, x4, y4;
    bool expected;
  } cases[] = {
      {0, 0, 10, 10, 0, 10, 10, 0, true},   // crossing
      {0, 0, 10, 0, 10, 0, 10, 5, true},    // touching at an end point
      {0, 0, 10, 0, 5, 0, 15, 0, false},    // collinear and overlapping
      {0, 0, 10, 0, 0, 1, 10, 1, false},    // parallel
      {0, 0, 4, 4, 10, 0, 6, 3.9f, false},  // would meet beyond the ends
  };
  for (const auto& c : cases) {
    // In the last case the lines meet near (4.94, 4.94), past the end of both segments.
    EXPECT_EQ(SegmentsIntersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.expected)
        << c.x1 << "," << c.y1 << " " << c.x3 << "," << c.y3;
  }
}

TEST(RandomBelowTest, KnownSequenceAndWideLimits) {
  uint32_t seed = 125423;
  // The expected values fit ((seed >> 16) & 0x7fff) * limit / 32768, taken from the updated seed:
  // 1074879734 gives 16401, and 16401 * 100 / 32768 is 50.
  EXPECT_EQ(RandomBelow(seed, 100), 50);
  EXPECT_EQ(seed, 1074879734u);
  EXPECT_EQ(RandomBelow(seed, 100), 90);
  EXPECT_EQ(seed, 4085637089u);

  // Limits whose product with the drawn value passes 32 bits.
  const struct {
    uint32_t seed;
    int limit;
    int expected;
  } cases[] = {
      {125423, 65536, 32802},          {1074879734, 65539, 59148},
      {1074879734, 100000, 90249},     {1074879734, 2147483647, 1938096127},
      {1074879734, -100, -90},  // a negative limit truncates toward zero
  };
  for (const auto& c : cases) {
    uint32_t s = c.seed;
    EXPECT_EQ(RandomBelow(s, c.limit), c.expected) << c.seed << " " << c.limit;
  }
  for (int i = 0; i < 1000; ++i) {
    const int r = RandomBelow(seed, 1 << 30);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 1 << 30);
  }
  // The calls above advance only the seed passed to them, so the global seeds are unchanged.
  EXPECT_EQ(gGameRandomSeed, 125423u);
  EXPECT_EQ(gEffectRandomSeed, 125423u);
}

TEST(SinCosTablesTest, BothEndsOfTheTurnAreInTheTables) {
  FillSinCosTables();
  // A turn is 1024 steps plus a closing entry, so index 256 is a quarter turn and index 1024
  // repeats index 0.
  EXPECT_EQ(gSinTable.size(), 1025u);
  EXPECT_FLOAT_EQ(gCosTable[0], 1.0f);
  EXPECT_NEAR(gSinTable[256], 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(gCosTable[1024], 1.0f);
  EXPECT_NEAR(gSinTable[1024], 0.0f, 1e-6f);
  StoreRandomSeed(77);
  EXPECT_EQ(gStoredRandomSeed, 77u);
}

TEST(TypedKeysTest, AWordMatchesOnlyAtTheEndAndEmptiesTheBuffer) {
  gTypedKeyBuffer.clear();
  for (wchar_t c : std::wstring(L"xxabcde")) AppendTypedKey(c);
  EXPECT_FALSE(ConsumeTypedWord(L"abd"));
  EXPECT_EQ(gTypedKeyBuffer, L"xxabcde");
  EXPECT_FALSE(ConsumeTypedWord(L"yxxabcde"));  // longer than the buffer
  // A match drops the whole buffer, including the "xxab" before the word, while the failed tries
  // above left it alone.
  EXPECT_TRUE(ConsumeTypedWord(L"cde"));
  EXPECT_TRUE(gTypedKeyBuffer.empty());
  EXPECT_FALSE(ConsumeTypedWord(L"cde"));
}

TEST(NumberTextTest, TrailingAndLeadingNumbers) {
  const struct {
    const char* text;
    int trailing;
    int leading;
  } cases[] = {
      {"loc_12", 12, 0}, {"a7b", -1, 0}, {"2024", 2024, 2024}, {"", -1, 0},
      {"tut_5", 5, 0},   {"-3x", -1, -3}, {"7", 7, 7},         {"+4", 4, 4},
      {"99999999999", 1215752191, 2147483647},  // too long: wraps behind, saturates ahead
  };
  for (const auto& c : cases) {
    // Without digits at the end the result is -1, while a missing leading number gives 0. The long
    // number keeps its low 32 bits: 99999999999 - 23 * 4294967296 = 1215752191.
    EXPECT_EQ(ParseTrailingNumber(c.text), c.trailing) << c.text;
    EXPECT_EQ(ParseLeadingInt(c.text), c.leading) << c.text;
  }
}

TEST(NumberTextTest, NarrowingSaturatesToInfinity) {
  // The largest finite float is about 3.4e38, so 1e50 becomes infinity while 3.0e38 below still
  // fits.
  EXPECT_EQ(NarrowToFloat(1e50), std::numeric_limits<float>::infinity());
  EXPECT_EQ(NarrowToFloat(-1e50), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(NarrowToFloat(0.25), 0.25f);
  EXPECT_EQ(NarrowToFloat(3.0e38), 3.0e38f);
}

TEST(CameraTest, PerspectiveAndLookAt) {
  Matrix4x4 m;
  m.SetIdentity();
  // A marker that shows SetPerspective leaves this element as it was, so a caller must clear or
  // reset the matrix first.
  m.m[0][1] = 7;
  m.SetPerspective(2, 4, 1, 3);
  EXPECT_FLOAT_EQ(m.m[0][0], 1);
  EXPECT_FLOAT_EQ(m.m[1][1], 0.5f);
  // With near 1 and far 3 this is 3 / (3 - 1) = 1.5, and m[3][2] is that times -near.
  EXPECT_FLOAT_EQ(m.m[2][2], 1.5f);
  EXPECT_FLOAT_EQ(m.m[2][3], 1);
  EXPECT_FLOAT_EQ(m.m[3][2], -1.5f);
  EXPECT_FLOAT_EQ(m.m[3][3], 0);
  EXPECT_FLOAT_EQ(m.m[0][1], 7);  // untouched

  m.SetZero();
  m.SetLookAt({0, 0, -4}, {0, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(m.m[0][0], 1, 1e-5f);   // x axis
  EXPECT_NEAR(m.m[1][1], 1, 1e-5f);   // y axis
  EXPECT_NEAR(m.m[2][2], 1, 1e-5f);   // z towards the target
  EXPECT_NEAR(m.m[3][2], 4, 1e-5f);   // -z . eye
  EXPECT_FLOAT_EQ(m.m[3][3], 1);
}

}  // namespace
}  // namespace Orvo
