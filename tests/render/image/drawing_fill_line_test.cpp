/*
 * Checks the fills, lines and coverage spans that MemoryImage draws into its own pixels. The
 * fixture supplies a 6 x 4 image; a test draws on it, then reads single pixels, the number changed
 * or the guard word. Fills write opaque colours exactly, while lines go through a weighted blend
 * that turns 255 into 254, so the expected words tell which route was taken. Exactly horizontal
 * and vertical lines take the fill route.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "memory_image_fake_services.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

using testing::FakeImageServices;

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image.Create(6, 4);
    image.GetBits();
  }
  uint32_t At(int32_t x, int32_t y) { return image.GetBits()[y * image.GetWidth() + x]; }
  void Set(int32_t x, int32_t y, uint32_t p) { image.GetBits()[y * image.GetWidth() + x] = p; }
  void FillAll(uint32_t p) { std::fill_n(image.GetBits(), image.GetPixelCount(), p); }
  int CountChanged(uint32_t background) {
    int n = 0;
    for (size_t i = 0; i < image.GetPixelCount(); ++i) n += image.GetBits()[i] != background;
    return n;
  }
  // The guard is the word right behind the last pixel; a run that goes one pixel past the end
  // overwrites it.
  bool GuardIntact() { return image.GetBits()[image.GetPixelCount()] == MemoryImage::kGuardWord; }

  FakeImageServices services;
  MemoryImage image{&services};
};

TEST_F(DrawingTest, OpaqueFillWritesTheColourExactly) {
  image.FillRect(IntRect(1, 1, 2, 2), RgbaColor(10, 20, 30, 255), 0);
  EXPECT_EQ(At(1, 1), 0xFF0A141Eu);
  EXPECT_EQ(At(2, 2), 0xFF0A141Eu);
  EXPECT_EQ(CountChanged(0), 4);
}

TEST_F(DrawingTest, TranslucentFillOverTransparentTakesTheColour) {
  image.FillRect(IntRect(0, 0, 1, 1), RgbaColor(200, 0, 100, 128), 0);
  // na = 128, w = 255: each channel c x 255 / 256.
  EXPECT_EQ(At(0, 0), 0x80C70063u);
  // over an opaque pixel: alpha stays 255, w = 128
  Set(1, 0, 0xFF000000u);
  image.FillRect(IntRect(1, 0, 1, 1), RgbaColor(200, 0, 100, 128), 0);
  EXPECT_EQ(At(1, 0), 0xFF640032u);
}

TEST_F(DrawingTest, FillIgnoresTheDrawMode) {
  MemoryImage other(&services);
  other.Create(6, 4);
  FillAll(0x40102030u);
  std::fill_n(other.GetBits(), 24, 0x40102030u);
  image.FillRect(IntRect(0, 0, 6, 4), RgbaColor(90, 80, 70, 60), 0);
  other.FillRect(IntRect(0, 0, 6, 4), RgbaColor(90, 80, 70, 60), 1);
  EXPECT_TRUE(std::equal(image.GetBits(), image.GetBits() + 24, other.GetBits()));
}

TEST_F(DrawingTest, FillsAndClearsStayInsideTheImage) {
  FillAll(0xFF000000u);
  image.FillRect(IntRect(-3, -3, 100, 100), RgbaColor(1, 2, 3, 255), 0);
  // Left plus width passes the int32_t range here, and the next rectangle has a negative width.
  // Neither may draw.
  image.FillRect(IntRect(INT32_MAX - 1, 0, 10, 10), RgbaColor(9, 9, 9, 255), 0);
  image.FillRect(IntRect(2, 2, -5, 3), RgbaColor(9, 9, 9, 255), 0);
  EXPECT_EQ(CountChanged(0xFF010203u), 0);
  image.ClearRect(IntRect(4, 2, 50, 50));
  EXPECT_EQ(CountChanged(0xFF010203u), 4);
  EXPECT_EQ(At(5, 3), 0u);
  EXPECT_TRUE(GuardIntact());
}

TEST_F(DrawingTest, OutOfRangeColoursDoNotCrashTheBlend) {
  Set(0, 0, 0x64000000u);
  // Over a pixel alpha of 100, a source alpha of -165 taken as it is would give the usual combined
  // alpha of 100 - 155 x 165 / 255, which comes to 0 in integers, and the colour weight divides by
  // that.
  image.FillRect(IntRect(0, 0, 1, 1), RgbaColor(-40, 900, 3, -165), 0);
  // Alpha 400 counts as 255 and makes the fill opaque, so the pixel ends as the colour clamped to
  // 0, 255 and 3.
  image.FillRect(IntRect(0, 0, 1, 1), RgbaColor(-40, 900, 3, 400), 0);
  EXPECT_EQ(At(0, 0), 0xFF00FF03u);
}

TEST_F(DrawingTest, OpaqueWhiteLineWrites254) {
  image.DrawLine(0, 0, 3, 3, gColorWhite, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(i, i), 0xFFFEFEFEu) << i;
  EXPECT_EQ(CountChanged(0), 4);
}

TEST_F(DrawingTest, ShallowLineDrawsOnePixelPerColumn) {
  image.DrawLine(0, 0, 3, 1, gColorWhite, 0);
  EXPECT_EQ(CountChanged(0), 4);
  EXPECT_NE(At(0, 0), 0u);
  EXPECT_NE(At(1, 0), 0u);
  EXPECT_NE(At(2, 1), 0u);
  EXPECT_NE(At(3, 1), 0u);
  // The same line drawn from the other end covers the same pixels.
  image.Clear();
  image.DrawLine(3, 1, 0, 0, gColorWhite, 0);
  EXPECT_EQ(CountChanged(0), 4);
}

TEST_F(DrawingTest, TranslucentLinePremultiplies) {
  FillAll(0xFF646464u);
  // Traced for blue: (128 x 255 + 128) / 256 is 128, so p = (128 x 255 + 127) / 256 = 127. The
  // ground of 100 leaves 50, and 50 + 127 = 177, which is 0xB1.
  image.DrawLine(0, 0, 1, 2, RgbaColor(200, 0, 255, 128), 0);
  // p = ((128c + 128) / 256 x 255 + 127) / 256; channel = (100 x 128 + 127) / 256 + p
  EXPECT_EQ(At(0, 0), 0xFF9632B1u);
}

TEST_F(DrawingTest, AdditiveLineSaturatesAndMakesOpaque) {
  FillAll(0x00F00000u);
  image.DrawLine(0, 0, 2, 3, RgbaColor(100, 50, 0, 128), 1);
  EXPECT_EQ(At(0, 0), 0xFFFF1900u);  // 240 + 50 saturates; 128 x 50 / 255 = 25
  EXPECT_EQ(CountChanged(0x00F00000u), 4);
  for (size_t i = 0; i < image.GetPixelCount(); ++i) {
    const uint32_t p = image.GetBits()[i];
    EXPECT_TRUE(p == 0x00F00000u || (p >> 24) == 255u);
  }
}

TEST_F(DrawingTest, OtherModesDrawNoLine) {
  image.DrawLine(0, 0, 2, 3, gColorWhite, 2);
  image.DrawLineAA(0.5, 0.2, 4.5, 3.1, gColorWhite, 1);
  EXPECT_EQ(CountChanged(0), 0);
  // ...but straight lines are fills, whatever the mode.
  image.DrawLineAA(1, 1, 4, 1, RgbaColor(1, 1, 1, 255), 1);
  EXPECT_EQ(CountChanged(0), 4);
}

TEST_F(DrawingTest, StraightLinesAreFills) {
  // Coordinates lose their fraction, so 4.7 down to 1.2 covers columns 1 to 4, and the direction
  // does not matter. The blended route would have written 6 instead of 7.
  image.DrawLine(4.7, 2, 1.2, 2, RgbaColor(7, 7, 7, 255), 0);
  image.DrawLine(5, 3, 5, 0, RgbaColor(7, 7, 7, 255), 0);
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(At(x, 2), 0xFF070707u);
  for (int y = 0; y <= 3; ++y) EXPECT_EQ(At(5, y), 0xFF070707u);
  EXPECT_EQ(CountChanged(0), 8);
}

TEST_F(DrawingTest, AntiAliasedLineSplitsItsWeight) {
  FillAll(0xFF000000u);
  image.DrawLineAA(0, 0, 4, 2, gColorWhite, 0);
  // Full weight 255 over opaque black gives 255 x 255 / 256.
  EXPECT_EQ(At(0, 0), 0xFFFEFEFEu);
  // At x = 1 the line is half way between rows 0 and 1.
  const uint32_t on = At(1, 0) & 0xFF, below = At(1, 1) & 0xFF;
  EXPECT_GT(on, 100u);
  EXPECT_GT(below, 100u);
  // The end pixel takes the weight of the last step, half way again.
  EXPECT_EQ(At(4, 2), 0xFF7E7E7Eu);
  EXPECT_EQ(At(5, 3), 0xFF000000u);
}

TEST_F(DrawingTest, LinesLeavingTheImageStayInside) {
  image.DrawLine(-10, -7, 20, 13, gColorWhite, 0);
  // Converting a double that does not fit, or a NaN, to an integer is undefined in C++, so the
  // ends have to be checked or cut before any conversion.
  image.DrawLine(-1e12, 5, 3, 1e12, gColorWhite, 1);
  image.DrawLineAA(-10.5, -7.25, 20.5, 13.75, gColorWhite, 0);
  image.DrawLineAA(5.5, 0.5, 7.9, 30.1, gColorWhite, 0);
  image.DrawLine(std::nan(""), 0, 3, 3, gColorWhite, 0);
  image.DrawLineAA(1, 0, INFINITY, 3, gColorWhite, 0);
  image.DrawLineAA(1, 0, 2, std::nan(""), gColorWhite, 0);
  EXPECT_TRUE(GuardIntact());
}

// A line that starts far before the image is not walked pixel by pixel, but
// must land on the same pixels as if it were.
TEST(LongLineTest, FarStartDrawsLikeTheWalkedLine) {
  FakeImageServices services;
  for (const bool antiAliased : {false, true}) {
    MemoryImage near(&services), far(&services);
    near.Create(64, 40);
    // Holds the same line moved right by 5050 columns, -5000 to 50 and 40 to 5090, so that it
    // starts inside the image and is drawn from its first pixel.
    far.Create(5154, 40);
    // The line climbs 30.3 rows in 5040 columns and is at about 30.36 on reaching column 0. It
    // passes 30.5 near column 23, so a small error in the jump to the image could move the step
    // between rows.
    const double fromY = 0.3, toY = 30.6;
    if (antiAliased) {
      near.DrawLineAA(-5000, fromY, 40, toY, gColorWhite, 0);
      far.DrawLineAA(50, fromY, 5090, toY, gColorWhite, 0);
    } else {
      near.DrawLine(-5000, fromY, 40, toY, gColorWhite, 0);
      far.DrawLine(50, fromY, 5090, toY, gColorWhite, 0);
    }
    int drawn = 0;
    for (int32_t y = 0; y < 40; ++y) {
      for (int32_t x = 0; x < 64; ++x) {
        // The line ends at column 40; column 41 is compared as well, and beyond it the image must
        // be untouched.
        const uint32_t expected = x <= 41 ? far.GetBits()[y * 5154 + x + 5050] : 0u;
        EXPECT_EQ(near.GetBits()[y * 64 + x], expected) << x << "," << y << " aa " << antiAliased;
        drawn += expected != 0;
      }
    }
    EXPECT_GT(drawn, 40);
  }
}

TEST_F(DrawingTest, CoverageWeightsEachPixelByItsOwnByte) {
  FillAll(0xFF000000u);
  const uint8_t coverage[] = {255, 0, 255, 127};
  // Row 1, first column 2, four columns. The mask's corner is also at (2, 1), so pixel x takes
  // byte x - 2. Weight 127 gives 127 x 255 / 256 = 126, which is 0x7E.
  ScanSpan span{1, 2, 4};
  image.FillScanLinesWithCoverage(&span, 1, gColorWhite, 0, coverage, 2, 1, 4, 1);
  EXPECT_EQ(At(2, 1), 0xFFFEFEFEu);  // weight 255
  EXPECT_EQ(At(3, 1), 0xFF000000u);  // weight 0: unchanged
  EXPECT_EQ(At(4, 1), 0xFFFEFEFEu);
  EXPECT_EQ(At(5, 1), 0xFF7E7E7Eu);  // weight 127
  EXPECT_EQ(CountChanged(0xFF000000u), 3);
}

TEST_F(DrawingTest, CoverageSpansOutsideTheImageOrMaskAreSkipped) {
  const uint8_t coverage[] = {255, 255};
  // Rows -1 and 9 lie outside the image, and row 3 outside the one-row mask. The second span
  // covers columns -1 to 1 of row 0 and is cut to 0 and 1, the two pixels counted.
  ScanSpan spans[] = {{-1, 0, 2}, {0, -1, 3}, {9, 0, 2}, {3, 4, 9}};
  image.FillScanLinesWithCoverage(spans, 4, gColorWhite, 0, coverage, 0, 0, 2, 1);
  EXPECT_EQ(CountChanged(0), 2);
  EXPECT_TRUE(GuardIntact());
}

TEST_F(DrawingTest, DrawingFlagsTheImageChanged) {
  image.CommitBits();
  const int32_t counter = image.GetChangeCounter();
  image.FillRect(IntRect(0, 0, 1, 1), gColorWhite, 0);
  EXPECT_TRUE(image.AreBitsChanged());
  EXPECT_GT(image.GetChangeCounter(), counter);
}

}  // namespace
}  // namespace Orvo
