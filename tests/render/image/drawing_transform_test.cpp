/*
 * Checks how a memory image draws another image that is moved, turned, stretched or passed through
 * a matrix. The blits that compute pixels themselves are compared with expected colours in the
 * destination, then run thousands of times on random rectangles while a guard word behind the last
 * pixel shows writes that run past the end. Triangle and matrix draws go through a replaceable
 * rasteriser function instead, so their tests install a recorder and examine the vertices, clip
 * and format handed to it. The recorder appends to one global list, which must be emptied before a
 * new group of expectations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "memory_image_fake_services.h"
#include "render/image/TriangleRasterizer.h"
#include "render/image/memory/MemoryImage.h"
#include "render/image/memory/MemoryImageTransforms.h"

namespace Orvo {
namespace {

using testing::FakeImageServices;
using testing::Fill;

// Fixture for the blits that need no rasteriser: a source to read, a destination to draw into, and
// helpers to inspect the result.
class TransformTest : public ::testing::Test {
 protected:
  // Does no bounds check, so x and y must lie inside dest; the index follows the current width,
  // which changes with each Create.
  uint32_t At(int32_t x, int32_t y) { return dest.GetBits()[y * dest.GetWidth() + x]; }
  // The pixel count is also the index of the word right behind the last pixel. A blit that runs
  // one pixel too far overwrites it, though a write further out would go unnoticed here.
  bool GuardIntact() { return dest.GetBits()[dest.GetPixelCount()] == MemoryImage::kGuardWord; }
  void Opaque(MemoryImage& image, int32_t w, int32_t h) {
    image.Create(w, h);
    // Gives neighbouring pixels different colours, so a blit that reads the wrong cell shows. From
    // i = 24 the sum passes 0xFFFFFF and carries into the alpha byte, which does no harm because
    // the OR sets that byte to 0xFF anyway.
    for (int32_t i = 0; i < w * h; ++i) image.GetBits()[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0A0B0C + 0x102030);
    image.BitsChanged();
  }

  // Declared before the images because both keep its address: members are built in this order and
  // destroyed in reverse, so the services outlive them.
  FakeImageServices services;
  MemoryImage dest{&services};
  MemoryImage source{&services};
};

TEST_F(TransformTest, BlitFloatAtWholePixelsKeepsAMargin) {
  Opaque(source, 4, 3);
  dest.Create(8, 8);
  dest.BlitFloat(&source, 2, 1, IntRect(0, 0, 4, 3), IntRect(0, 0, 8, 8), gColorWhite, 0);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const int32_t sx = x - 2, sy = y - 1;
      // Of the 4 x 3 source, columns 0 and 3 and row 2 are left out, even though the position is a
      // whole pixel. The 2 x 2 block that remains starts with source (1, 0), which lands at (3,
      // 1).
      const bool drawn = sx >= 1 && sx <= 2 && sy >= 0 && sy <= 1;
      if (!drawn) {
        EXPECT_EQ(At(x, y), 0u) << x << "," << y;
        continue;
      }
      // Nearly all weight on the pixel itself: 254 / 256 of each channel.
      const uint32_t s = source.GetBits()[sy * 4 + sx];
      // Source (1, 0) is 0xFF1A2B3C, so its red becomes 26 * 254 / 256 = 25. Alpha is not scaled
      // down and stays 0xFF.
      const uint32_t expected = 0xFF000000u | (((s >> 16 & 0xFF) * 254 / 256) << 16) |
                                (((s >> 8 & 0xFF) * 254 / 256) << 8) | ((s & 0xFF) * 254 / 256);
      EXPECT_EQ(At(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_TRUE(source.IsDrawn());
}

TEST_F(TransformTest, RotatedBoxOutsideTheClipDrawsNothing) {
  Opaque(source, 4, 4);
  dest.Create(8, 8);
  dest.CommitBits();
  // The counter is a stricter witness than the pixels: it shows that a blit with nothing to draw
  // does not even mark the destination as changed.
  const int32_t counter = dest.GetChangeCounter();
  dest.BlitRotated(&source, 20, 20, IntRect(0, 0, 4, 4), IntRect(0, 0, 8, 8), gColorWhite, 0, 0.7, 2, 2);
  EXPECT_EQ(dest.GetChangeCounter(), counter);
}

// The upper half of the source is red and the lower half blue, and the rectangle names the lower
// half. Red in the result would mean that sampling reached over the rectangle's top edge into row
// 3, which exists in the image but is not part of the cell.
TEST_F(TransformTest, RotatedBlitSamplesItsOwnRectangle) {
  source.Create(4, 8);
  for (int i = 0; i < 16; ++i) source.GetBits()[i] = 0xFFFF0000u;
  for (int i = 16; i < 32; ++i) source.GetBits()[i] = 0xFF0000FFu;
  source.BitsChanged();
  dest.Create(8, 8);
  dest.BlitRotated(&source, 2, 2, IntRect(0, 4, 4, 4), IntRect(0, 0, 8, 8), gColorWhite, 0, 0.3, 2, 2);
  int drawn = 0;
  for (size_t i = 0; i < 64; ++i) {
    const uint32_t p = dest.GetBits()[i];
    if (p == 0) continue;
    ++drawn;
    EXPECT_EQ((p >> 16) & 0xFF, 0u) << i;
  }
  // Without this the loop above would also pass for a blit that drew nothing.
  EXPECT_GT(drawn, 3);
}

// Modes 1 and 2 must give identical pixels. The background starts half transparent and dark grey,
// so that both the added colour and the untouched alpha can be seen.
TEST_F(TransformTest, RotatedModesOtherThanNormalAdd) {
  Opaque(source, 4, 4);
  MemoryImage other(&services);
  for (MemoryImage* d : {&dest, &other}) {
    d->Create(6, 6);
    std::fill_n(d->GetBits(), 36, 0x80101010u);
  }
  dest.BlitRotated(&source, 1, 1, IntRect(0, 0, 4, 4), IntRect(0, 0, 6, 6), gColorWhite, 1, 0.5, 2, 2);
  other.BlitRotated(&source, 1, 1, IntRect(0, 0, 4, 4), IntRect(0, 0, 6, 6), gColorWhite, 2, 0.5, 2, 2);
  EXPECT_TRUE(std::equal(dest.GetBits(), dest.GetBits() + 36, other.GetBits()));
  int changed = 0;
  for (size_t i = 0; i < 36; ++i) {
    changed += dest.GetBits()[i] != 0x80101010u;
    EXPECT_EQ(dest.GetBits()[i] >> 24, 0x80u);  // additive keeps the alpha
  }
  EXPECT_GT(changed, 0);
}

// Draws with BlitFloat and a tint that has no red, full blue and about half alpha. The pixel read
// is (1, 0) because column 0 falls in the margin that this blit leaves undrawn.
TEST_F(TransformTest, TintedRotatedBlitScalesByTheColour) {
  Opaque(source, 4, 4);
  dest.Create(6, 6);
  dest.BlitFloat(&source, 0, 0, IntRect(0, 0, 4, 4), IntRect(0, 0, 6, 6), RgbaColor(0, 0, 255, 128), 0);
  const uint32_t p = At(1, 0);
  EXPECT_EQ((p >> 16) & 0xFF, 0u);
  EXPECT_GT(p & 0xFF, 0u);
  EXPECT_LT(p >> 24, 0x80u);
}

// Whatever the angle, centre, placement or rectangle (data can name cells
// outside the image), the rotated blit reads only its source and writes only
// its destination; the address sanitizer build checks every access.
TEST_F(TransformTest, RotatedBlitNeverLeavesItsImages) {
  // The fixed seed makes a failing round repeatable with the same toolchain. Another one may see
  // different numbers, since C++ fixes neither the distributions' output nor the order in which
  // the arguments below are evaluated.
  std::mt19937 random(1234);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto integer = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 3000; ++round) {
    const int32_t sw = integer(1, 6), sh = integer(1, 6);
    Opaque(source, sw, sh);
    // Every third round reads through a palette instead of direct colours, so that path meets the
    // same odd rectangles.
    if (round % 3 == 0) {
      ASSERT_TRUE(source.ConvertToPalette());
    }
    dest.Create(integer(1, 9), integer(1, 9));
    // The rectangle may start up to 3 cells before the image or right at its end, may be empty,
    // and may reach well past the far edge.
    const IntRect rect(integer(-3, sw), integer(-3, sh), integer(0, sw + 4), integer(0, sh + 4));
    const IntRect clip(integer(-5, 3), integer(-5, 3), integer(0, 20), integer(0, 20));
    // The range goes a little beyond a full turn (about 6.28) either way, so angles are not
    // assumed to be reduced beforehand.
    const double angle = uniform(-7, 7);
    dest.BlitRotated(&source, uniform(-6, 10), uniform(-6, 10), rect, clip, RgbaColor(200, 255, 255, 255),
                     round % 2, angle, uniform(-4, 8), uniform(-4, 8));
    ASSERT_TRUE(GuardIntact()) << round;
  }
  Opaque(source, 3, 3);
  dest.Create(4, 4);
  // Converting NaN or 1e30 to an integer is undefined in C++, so such values have to be caught or
  // bounded before they become pixel positions. The test asks just that the calls return and the
  // guard survives, not what is drawn.
  dest.BlitRotated(&source, 1e30f, -1e30f, IntRect(0, 0, 3, 3), IntRect(0, 0, 4, 4), gColorWhite, 0, 1e300, 1e30f,
                   NAN);
  dest.BlitRotated(&source, NAN, 0, IntRect(0, 0, 3, 3), IntRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
                   gColorWhite, 0, NAN, 0, 0);
  EXPECT_TRUE(GuardIntact());
}

// The part of the destination left by the clip is mapped back to the source at the same scale.
// Here 50 source pixels cover 100, a factor of 0.5, so the clip (10, 20, 50, 50) becomes (5, 10,
// 25, 25).
TEST(StretchRectTest, SourceIsCutInProportion) {
  RealRect source;
  IntRect clipped;
  ASSERT_TRUE(GetStretchSourceRect(source, clipped, IntRect(0, 0, 100, 100), IntRect(0, 0, 50, 50),
                                   IntRect(10, 20, 50, 50)));
  EXPECT_EQ(clipped, IntRect(10, 20, 50, 50));
  EXPECT_EQ(source, RealRect(5, 10, 25, 25));
  ASSERT_TRUE(GetStretchSourceRectMirror(source, clipped, IntRect(0, 0, 100, 100), IntRect(0, 0, 50, 50),
                                         IntRect(10, 20, 50, 50)));
  // Mirroring measures x from the right: the clip ends at 60, which is 30 source pixels, and 50 -
  // 30 = 20. The y part and the size are as before.
  EXPECT_EQ(source, RealRect(20, 10, 25, 25));
  // No overlap with the clip, and below an empty destination, both return false, so a caller must
  // test the result before using the rectangles.
  EXPECT_FALSE(GetStretchSourceRect(source, clipped, IntRect(0, 0, 10, 10), IntRect(0, 0, 5, 5),
                                    IntRect(20, 20, 5, 5)));
  EXPECT_FALSE(GetStretchSourceRect(source, clipped, IntRect(0, 0, 0, 10), IntRect(0, 0, 5, 5),
                                    IntRect(0, 0, 50, 50)));
}

TEST_F(TransformTest, SmoothStretchOfOnePixelFillsEverything) {
  Fill(source, 1, 1, {0xFFC86432u});
  dest.Create(4, 4);
  dest.StretchBlit(&source, IntRect(0, 0, 4, 4), IntRect(0, 0, 1, 1), IntRect(0, 0, 4, 4), gColorWhite, 0, false);
  // Each colour channel loses a little to weights that add up to 255 / 256: 200 becomes 199, 100
  // becomes 99 and 50 becomes 49, while alpha stays 0xFF. Unlike BlitFloat, the stretch leaves no
  // undrawn margin.
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(dest.GetBits()[i], 0xFFC76331u) << i;
}

TEST_F(TransformTest, SmoothShrinkAveragesAndFastStretchPicksPixels) {
  source.Create(4, 4);
  std::fill_n(source.GetBits(), 16, 0xFF808080u);
  source.BitsChanged();
  dest.Create(2, 2);
  dest.StretchBlit(&source, IntRect(0, 0, 2, 2), IntRect(0, 0, 4, 4), IntRect(0, 0, 2, 2), gColorWhite, 0, false);
  for (size_t i = 0; i < 4; ++i) {
    const uint32_t p = dest.GetBits()[i];
    // A flat grey source averages to itself whatever the weights, so the tolerance of 2 covers
    // just the rounding losses.
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x7F, 2) << i;
    EXPECT_NEAR(static_cast<int>(p >> 24), 0xFF, 2) << i;
  }

  // The blue values number the source cells. At twice the size, destination column x reads source
  // column x / 2, so (1, 1) still shows cell 0 and (3, 0) shows cell 1.
  Fill(source, 2, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0x00000004u});
  dest.Create(4, 4);
  dest.StretchBlit(&source, IntRect(0, 0, 4, 4), IntRect(0, 0, 2, 2), IntRect(0, 0, 4, 4), gColorWhite, 0, true);
  EXPECT_EQ(At(0, 0), 0xFF000000u);  // 1 x 255 / 256
  EXPECT_EQ(At(1, 1), 0xFF000000u);
  EXPECT_EQ(At(3, 0), 0xFF000001u);  // 2 x 255 / 256
  EXPECT_EQ(At(3, 3), 0u);           // transparent source pixel skipped
}

// The last argument picks the fast stretch when true. With a tint other than white the fast one
// draws nothing, while the smooth one draws as if the tint were white.
TEST_F(TransformTest, TintOnlyStopsTheFastStretch) {
  Fill(source, 2, 2, {0xFF804020u, 0xFF804020u, 0xFF804020u, 0xFF804020u});
  const RgbaColor tint(255, 0, 0, 128);
  dest.Create(4, 4);
  dest.StretchBlit(&source, IntRect(0, 0, 4, 4), IntRect(0, 0, 2, 2), IntRect(0, 0, 4, 4), tint, 0, true);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(dest.GetBits()[i], 0u);
  MemoryImage white(&services);
  white.Create(4, 4);
  // The destination can be used again without a new Create because the loop above has just shown
  // it to be still all zero, the same start as white has.
  dest.StretchBlit(&source, IntRect(0, 0, 4, 4), IntRect(0, 0, 2, 2), IntRect(0, 0, 4, 4), tint, 0, false);
  white.StretchBlit(&source, IntRect(0, 0, 4, 4), IntRect(0, 0, 2, 2), IntRect(0, 0, 4, 4), gColorWhite, 0, false);
  EXPECT_TRUE(std::equal(dest.GetBits(), dest.GetBits() + 16, white.GetBits()));
  EXPECT_NE(dest.GetBits()[5], 0u);
}

TEST_F(TransformTest, StretchesNeverLeaveTheirImages) {
  std::mt19937 random(99);
  auto integer = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 3000; ++round) {
    const int32_t sw = integer(1, 6), sh = integer(1, 6);
    Opaque(source, sw, sh);
    if (round % 3 == 0) {
      ASSERT_TRUE(source.ConvertToPalette());
    }
    dest.Create(integer(1, 9), integer(1, 9));
    const IntRect to(integer(-4, 8), integer(-4, 8), integer(1, 14), integer(1, 14));
    const IntRect from(integer(-3, sw + 1), integer(-3, sh + 1), integer(1, sw + 5), integer(1, sh + 5));
    const IntRect clip(integer(-5, 3), integer(-5, 3), integer(0, 20), integer(0, 20));
    // Odd and even rounds switch between the smooth and the fast stretch. Together with the
    // palette in every third round, all four combinations come up within six rounds.
    dest.StretchBlit(&source, to, from, clip, gColorWhite, 0, round % 2 == 0);
    ASSERT_TRUE(GuardIntact()) << round;
  }
}

// Records what reaches the rasteriser.
struct RasterCall {
  // A copy, because the recorder receives just a pointer and a count, and the tests read the
  // vertices after the draw has returned.
  std::vector<TexVertex> vertices;
  MemoryImage* texture;
  IntRect clip;
  int32_t pitch;
  int32_t format;
  bool bilinear;
  bool vertexColor;
};
// Global so that RecordStrip, a plain function installed by pointer, can reach it.
std::vector<RasterCall> gCalls;

// Stands in for the rasteriser but writes no pixels, so tests using it can judge just the call,
// not the picture. The tint, the untyped pointer and the row information are dropped.
void RecordStrip(const TexVertex* vertices, void*, int32_t count, MemoryImage* texture, const RgbaColor&,
                 const IntRect& clip, int32_t pitch, int32_t format, bool bilinear, bool vertexColor,
                 const DrawnRows&) {
  gCalls.push_back({std::vector<TexVertex>(vertices, vertices + count), texture, clip, pitch, format, bilinear,
                    vertexColor});
}

class TriangleTest : public TransformTest {
 protected:
  void SetUp() override {
    gCalls.clear();
    SetTriangleRasterizer(&RecordStrip);
  }
  // The rasteriser is a process-wide setting, so it is taken out again; otherwise tests run later
  // would draw into this recorder.
  void TearDown() override { SetTriangleRasterizer(nullptr); }
};

TEST_F(TriangleTest, TrianglesGoOneByOneTranslated) {
  Opaque(source, 2, 2);
  dest.Create(10, 8);
  const TexVertex triangles[6] = {{0, 0, 0, 0}, {4, 0, 1, 0}, {0, 4, 0, 1},
                                  {1, 1, 0, 0, 0}, {5, 1, 1, 0, 0xFF00FF00u}, {1, 5, 0, 1}};
  // Every vertex moves by (1.5, -2), so (4, 0) arrives as (5.5, -2). The two triangles share no
  // corners and arrive as separate calls.
  dest.DrawTriangles(&source, triangles, 2, IntRect(-5, -5, 100, 100), gColorWhite, 0, 1.5f, -2, true);
  ASSERT_EQ(gCalls.size(), 2u);
  EXPECT_EQ(gCalls[0].vertices.size(), 3u);
  EXPECT_FLOAT_EQ(gCalls[0].vertices[1].x, 5.5f);
  EXPECT_FLOAT_EQ(gCalls[0].vertices[1].y, -2.0f);
  EXPECT_FALSE(gCalls[0].vertexColor);
  // One corner with a colour of its own is enough to set the flag for its triangle; the first
  // triangle has none and keeps it off.
  EXPECT_TRUE(gCalls[1].vertexColor);
  EXPECT_EQ(gCalls[0].texture, &source);
  EXPECT_EQ(gCalls[0].clip, IntRect(0, 0, 10, 8));  // never past the destination
  // The pitch is in bytes: 10 pixels of 4 bytes.
  EXPECT_EQ(gCalls[0].pitch, 40);
  EXPECT_EQ(gCalls[0].format, 0x8888);
  EXPECT_TRUE(gCalls[0].bilinear);
  EXPECT_TRUE(source.IsDrawn());

  gCalls.clear();
  Image plain;
  dest.SetAlphaFlags(false, false);
  dest.DrawTriangles(&plain, triangles, 1, IntRect(0, 0, 10, 8), gColorWhite, 0, 0, 0, false);
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].texture, nullptr);  // not a memory image: untextured
  EXPECT_EQ(gCalls[0].format, 0x888);     // declared opaque

  gCalls.clear();
  // A count of zero or less is accepted and sends nothing.
  dest.DrawTriangles(&source, triangles, 0, IntRect(0, 0, 10, 8), gColorWhite, 0, 0, 0, false);
  dest.DrawTriangles(&source, triangles, -4, IntRect(0, 0, 10, 8), gColorWhite, 0, 0, 0, false);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(TriangleTest, MatrixBlitSendsTheCentredQuad) {
  Opaque(source, 4, 2);
  dest.Create(16, 8);
  Matrix3x3 identity;
  dest.BlitMatrix(&source, 10, 5, identity, IntRect(0, 0, 100, 100), gColorWhite, 0, IntRect(0, 0, 4, 2), false);
  ASSERT_EQ(gCalls.size(), 1u);
  const std::vector<TexVertex>& v = gCalls[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  // Columns are x, y, u, v; rows are top left, top right, bottom left, bottom right, the order a
  // strip of two triangles needs. The first x is 10 - 4 / 2 - 0.5 = 7.5 and the first y is 5 - 2 /
  // 2 - 0.5 = 3.5.
  const float expected[4][4] = {{7.5f, 3.5f, 0, 0}, {11.5f, 3.5f, 1, 0}, {7.5f, 5.5f, 0, 1}, {11.5f, 5.5f, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
    EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
    EXPECT_EQ(v[i].color, 0xFFFFFFFFu);
  }
  // The corners carry white, yet this does not count as vertex colour.
  EXPECT_FALSE(gCalls[0].vertexColor);
  EXPECT_EQ(gCalls[0].clip, IntRect(0, 0, 16, 8));
  EXPECT_EQ(gCalls[0].format, 0x8888);

  // Scaled by 2 in x and moved by the matrix.
  gCalls.clear();
  Matrix3x3 scale;
  scale.m[0][0] = 2;
  scale.m[1][2] = 1;
  dest.SetAlphaFlags(false, false);
  dest.BlitMatrix(&source, 0, 0, scale, IntRect(0, 0, 16, 8), gColorWhite, 0, IntRect(2, 0, 2, 2), true);
  ASSERT_EQ(gCalls.size(), 1u);
  // The 2 x 2 cell has its corner at (-1, -1). Then x is -1 * 2 - 0.5 = -2.5, y is -1 + 1 - 0.5 =
  // -0.5, and u is 2 / 4 because the cell starts at column 2 of 4.
  EXPECT_FLOAT_EQ(gCalls[0].vertices[0].x, -2.5f);
  EXPECT_FLOAT_EQ(gCalls[0].vertices[0].y, -0.5f);
  EXPECT_FLOAT_EQ(gCalls[0].vertices[0].u, 0.5f);
  EXPECT_EQ(gCalls[0].format, 0x888);
  EXPECT_TRUE(gCalls[0].bilinear);
}

TEST_F(TriangleTest, MatrixBlitDrawsOnlyTheSourceCellsThatExist) {
  Opaque(source, 4, 4);
  dest.Create(16, 8);
  Matrix3x3 identity;
  dest.BlitMatrix(&source, 8, 4, identity, IntRect(0, 0, 16, 8), gColorWhite, 0, IntRect(-2, 0, 4, 4), false);
  ASSERT_EQ(gCalls.size(), 1u);
  // The left half of the rectangle lies outside the image: the quad keeps
  // only its right half, in the place it has within the whole rectangle.
  EXPECT_FLOAT_EQ(gCalls[0].vertices[0].x, 7.5f);
  // The whole rectangle would span 5.5 to 9.5. Its two missing columns move the left edge to 7.5,
  // and the right edge at source column 2 of 4 gives u = 0.5.
  EXPECT_FLOAT_EQ(gCalls[0].vertices[1].x, 9.5f);
  EXPECT_FLOAT_EQ(gCalls[0].vertices[1].u, 0.5f);

  gCalls.clear();
  Image plain;
  dest.BlitMatrix(&source, 8, 4, identity, IntRect(0, 0, 16, 8), gColorWhite, 0, IntRect(9, 9, 4, 4), false);
  dest.BlitMatrix(&plain, 8, 4, identity, IntRect(0, 0, 16, 8), gColorWhite, 0, IntRect(0, 0, 4, 4), false);
  EXPECT_TRUE(gCalls.empty());
  // A source that is not a memory image is marked as drawn although no quad is sent; DrawTriangles
  // differs, as it still sends its triangles, untextured.
  EXPECT_TRUE(plain.IsDrawn());
}

TEST_F(TriangleTest, NoRasteriserDrawsNothing) {
  // Replaces the recorder that SetUp installed. Both kinds of draw must then return without
  // calling through the null pointer, leaving the zero pixels from Create.
  SetTriangleRasterizer(nullptr);
  Opaque(source, 2, 2);
  dest.Create(4, 4);
  const TexVertex triangle[3] = {{0, 0, 0, 0}, {4, 0, 1, 0}, {0, 4, 0, 1}};
  dest.DrawTriangles(&source, triangle, 1, IntRect(0, 0, 4, 4), gColorWhite, 0, 0, 0, false);
  dest.BlitMatrix(&source, 2, 2, Matrix3x3(), IntRect(0, 0, 4, 4), gColorWhite, 0, IntRect(0, 0, 2, 2), false);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(dest.GetBits()[i], 0u);
}

}  // namespace
}  // namespace Orvo
