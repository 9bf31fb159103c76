/*
 * Checks the rotated blit and the nearest and smooth stretches pixel by pixel against values
 * worked out by hand. The usual path is to start a display fixture, build a black target with a
 * surface and a patterned source in memory, draw once and read stored pixels back from the
 * surface. Because black reads back as 0 and the pattern never does, a nonzero pixel means it was
 * written. The fixture must be started before images are made on its driver. Several tests also
 * check where the result ends up: drawing on a surface leaves no memory copy, while a destination
 * with alpha is drawn in memory and gets no surface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "display_fixture.h"

namespace Orvo::test {
namespace {

// A w x h opaque display image filled with one colour, with its surface.
std::unique_ptr<DDImage> Target(DisplayFixture& f, int32_t w, int32_t h, uint32_t argb = 0xFF000000u) {
  // The pixels have to be opaque for GenerateSurface to succeed, and the memory copy is still
  // there afterwards, so a later null PeekBits shows that a draw dropped it.
  auto image = std::make_unique<DDImage>(f.driver.get());
  // Widening w first makes the multiplication run in size_t instead of int32_t.
  std::vector<uint32_t> bits(static_cast<size_t>(w) * h, argb);
  image->SetBits(bits.data(), w, h, true);
  EXPECT_TRUE(image->GenerateSurface());
  return image;
}

// Source pixel (x, y): red 40 x, green 40 y, blue 0x80, opaque.
uint32_t Pattern(int32_t x, int32_t y) {
  // The constant blue keeps even pixel (0, 0) nonzero. A channel holds 40 x only up to x = 6
  // (240). In the 10 x 10 patterns, y = 9 gives 360, whose ninth bit lands in the lowest red bit,
  // and the ninth bit of red vanishes in the full alpha. Pixels stay distinct, and expected values
  // come from this same function, so comparisons hold.
  return 0xFF000080u | (static_cast<uint32_t>(40 * x) << 16) | (static_cast<uint32_t>(40 * y) << 8);
}

// The null driver makes this a source without a surface, so blits from it take the
// memory-to-surface routes. Bits go in row by row, the order SetBits reads them.
std::unique_ptr<MemoryImage> PatternImage(int32_t w, int32_t h) {
  auto image = std::make_unique<MemoryImage>(nullptr);
  std::vector<uint32_t> bits;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) bits.push_back(Pattern(x, y));
  image->SetBits(bits.data(), w, h, true);
  return image;
}


// Each channel of an opaque source scaled by 254/256: the weight of the one
// sample an unrotated blit takes.
uint32_t Scaled254(uint32_t argb) {
  // Alpha is left out, so the result has a zero top byte like the stored pixels it is compared
  // with. Example: 0x80 gives 128 x 254 >> 8 = 127, and 255 gives 253.
  uint32_t v = 0;
  for (int shift : {16, 8, 0}) v |= ((((argb >> shift) & 255u) * 254u) >> 8) << shift;
  return v;
}

// Larger than any target here, so with this clip the image edges alone limit the drawing.
const IntRect kAll(0, 0, 1000, 1000);

// With the source placed at (2, 3), six pixels are written: columns 3 and 4 of rows 3 to 5. Pixel
// (3, 3) shows source (1, 0), whose red 40 becomes 40 x 254 >> 8 = 39 and whose blue 128 becomes
// 127.
TEST(RotatedBlit, AngleZeroSamplesOnePixelAndKeepsAMarginOnTheLeadingSide) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto dest = Target(f, 12, 12);
  auto source = PatternImage(4, 4);
  dest->BlitRotated(source.get(), 2.0f, 3.0f, IntRect(0, 0, 4, 4), kAll, gColorWhite, 0, 0.0, 0.0f, 0.0f);
  // Columns 1..2 of each row, rows 0..2: the first column and the last row
  // and column would take a 2 x 2 sample reaching past the source.
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const int32_t sx = x - 2, sy = y - 3;
      const bool drawn = sx >= 1 && sx <= 2 && sy >= 0 && sy <= 2;
      EXPECT_EQ(Pixel(*dest, x, y), drawn ? Scaled254(Pattern(sx, sy)) : 0u) << x << "," << y;
    }
  EXPECT_EQ(dest->PeekBits(), nullptr) << "the surface is the only copy";
}

// A whole-number position leaves no fraction to spread over neighbouring pixels, so BlitFloat has
// to match a rotation by 0 exactly, margins included.
TEST(RotatedBlit, BlitFloatAtIntegralPositionIsTheUnrotatedBlit) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto a = Target(f, 10, 10);
  auto b = Target(f, 10, 10);
  auto source = PatternImage(5, 5);
  a->BlitFloat(source.get(), 3.0f, 1.0f, IntRect(0, 0, 5, 5), kAll, gColorWhite, 0);
  b->BlitRotated(source.get(), 3.0f, 1.0f, IntRect(0, 0, 5, 5), kAll, gColorWhite, 0, 0.0, 0.0f, 0.0f);
  EXPECT_TRUE(source->IsDrawn());
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(Pixel(*a, x, y), Pixel(*b, x, y)) << x << "," << y;
  // Two untouched targets would also be equal, so one pixel is pinned to a value: (5, 2) less the
  // position (3, 1) is source (2, 1).
  EXPECT_EQ(Pixel(*a, 5, 2), Scaled254(Pattern(2, 1)));
}

// The centre (2, 2) is relative to the source, so with the position (4, 4) the picture turns about
// destination (6, 6).
TEST(RotatedBlit, QuarterTurnAboutTheCentre) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto dest = Target(f, 12, 12);
  auto source = PatternImage(4, 4);
  dest->BlitRotated(source.get(), 4.0f, 4.0f, IntRect(0, 0, 4, 4), kAll, gColorWhite, 0, std::numbers::pi / 2,
                    2.0f, 2.0f);
  // Destination (X, Y) samples source (8 - Y, X - 4); only the pixels whose
  // sample lies fully inside are written.
  EXPECT_EQ(Pixel(*dest, 5, 6), Scaled254(Pattern(2, 1)));
  EXPECT_EQ(Pixel(*dest, 6, 6), Scaled254(Pattern(2, 2)));
  EXPECT_EQ(Pixel(*dest, 5, 7), Scaled254(Pattern(1, 1)));
  EXPECT_EQ(Pixel(*dest, 6, 7), Scaled254(Pattern(1, 2)));
  // Counting over the whole target shows that nothing was written besides the four pixels checked
  // above.
  int32_t written = 0;
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x) written += Pixel(*dest, x, y) != 0;
  EXPECT_EQ(written, 4);
}

TEST(RotatedBlit, SurfaceAndMemoryAgreeInside) {
  // An opaque source on black: the surface blitter and the memory blitter
  // use the same weights, so every pixel both draw is equal.
  DisplayFixture f;
  // The memory target is filled with opaque black so that both blitters blend over the same
  // background.
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto dest = Target(f, 40, 40);
  MemoryImage memory(nullptr);
  memory.Create(40, 40);
  memory.FillRect(IntRect(0, 0, 40, 40), RgbaColor(0, 0, 0, 255), 0);
  auto source = PatternImage(6, 6);
  for (Image* target : {static_cast<Image*>(dest.get()), static_cast<Image*>(&memory)})
    target->BlitRotated(source.get(), 15.3f, 14.7f, IntRect(0, 0, 6, 6), kAll, gColorWhite, 0, 0.52, 3.0f, 2.5f);
  const uint32_t* bits = memory.GetBits();
  // The two blitters may treat the border of the picture differently, so pixels the surface left
  // black are skipped. The count then makes sure that enough pixels were compared for the result
  // to mean something.
  int32_t compared = 0;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      const uint32_t s = Pixel(*dest, x, y);
      if (s == 0) continue;
      EXPECT_EQ(s, bits[y * 40 + x] & 0xFFFFFFu) << x << "," << y;
      ++compared;
    }
  EXPECT_GT(compared, 15);
}

// One source colour fills the whole 4 x 4 image, so the four pixels of a sample are equal and the
// result depends on the format, tint, mode and old pixel alone.
TEST(RotatedBlit, PixelArithmeticByMember) {
  struct Case {
    const char* name;
    platform::SurfaceFormat format;
    uint32_t source;
    uint32_t old;  // stored destination pixel
    RgbaColor color;
    int32_t mode;
    uint32_t expected;
  };
  // In the opaque 555 row q = 254 x 255 >> 8 = 253 and d = 3, so d >> 3 = 0 and nothing of the old
  // red is left, while green is 253 >> 3 = 31. In the tinted 565 row green is 255 x 253 >> 8 =
  // 252, which is the full 63 in six bits.
  const Case cases[] = {
      // q = 254 x 128 / 256 = 127, d = 129, d >> 3 = 16: half of the old blue.
      {"565 white translucent", platform::SurfaceFormat::Rgb565(), 0x80FF0000u, 0x001Fu, gColorWhite, 0, 0x780Fu},
      {"555 white opaque", platform::SurfaceFormat::Rgb555(), 0xFF00FF00u, 0x7C00u, gColorWhite, 0, 0x03E0u},
      // Tint: q = 254 x 255 >> 8 = 253; red keeps (128 x 253) >> 8, green and blue go.
      {"32 tinted", platform::SurfaceFormat::Xrgb8888(), 0xFF808080u, 0u, RgbaColor(255, 0, 0, 255), 0, 0x7E0000u},
      {"565 tinted", platform::SurfaceFormat::Rgb565(), 0xFFFFFFFFu, 0u, RgbaColor(0, 255, 0, 255), 0, 0x07E0u},
      // Additive: (64 x 254 >> 8) x 255 >> 8 = 62 added, saturating.
      {"32 additive", platform::SurfaceFormat::Xrgb8888(), 0xFF404040u, 0xF01010u, gColorWhite, 1, 0xFF4E4Eu},
      {"565 additive", platform::SurfaceFormat::Rgb565(), 0xFFFFFFFFu, 0xF800u, gColorWhite, 1, 0xFFFFu},
      {"mode 2 draws nothing", platform::SurfaceFormat::Xrgb8888(), 0xFFFFFFFFu, 0x123456u, gColorWhite, 2,
       0x123456u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayFixture f(c.format);
    ASSERT_EQ(f.Start(), RESULT_OK);
    auto dest = Target(f, 6, 6);
    // FillRaw stores the value as it is, without converting it from ARGB, so the old pixel is
    // exactly the one in the table. It must come after Target, which fills the surface with black.
    dest->GetSurface()->FillRaw(nullptr, c.old);
    MemoryImage source(nullptr);
    std::vector<uint32_t> bits(16, c.source);
    source.SetBits(bits.data(), 4, 4, true);
    dest->BlitRotated(&source, 1.0f, 1.0f, IntRect(0, 0, 4, 4), kAll, c.color, c.mode, 0.0, 0.0f, 0.0f);
    // The source sits at (1, 1), so this is its column 1, the first one drawn, and the pixel to
    // the left is its undrawn column 0.
    EXPECT_EQ(Pixel(*dest, 2, 1), c.expected);
    EXPECT_EQ(Pixel(*dest, 1, 1), c.old) << "leading margin";
  }
}

// Each block takes one way through BlitRotated other than the plain surface draw, with its own
// destination so that no state carries over.
TEST(RotatedBlit, RoutesAndFailures) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto source = PatternImage(4, 4);
  {
    // A transparent destination draws into its bits.
    DDImage dest(f.driver.get());
    std::vector<uint32_t> bits(64, 0x00000000u);
    dest.SetBits(bits.data(), 8, 8, true);
    dest.BlitRotated(source.get(), 0.0f, 0.0f, IntRect(0, 0, 4, 4), kAll, gColorWhite, 0, 0.0, 0.0f, 0.0f);
    EXPECT_EQ(dest.PeekSurface(), nullptr);
    ASSERT_NE(dest.PeekBits(), nullptr);
    // Pixel (1, 1) lies inside the margins of an unrotated 4 x 4 blit at the origin; column 0
    // would stay clear even when the draw works.
    EXPECT_NE(dest.PeekBits()[1 * 8 + 1], 0u);
  }
  {
    // A source that is not a memory image only drops the memory copies.
    auto dest = Target(f, 8, 8);
    ASSERT_NE(dest->PeekBits(), nullptr);
    Image plain;
    dest->BlitRotated(&plain, 0.0f, 0.0f, IntRect(0, 0, 4, 4), kAll, gColorWhite, 0, 0.3, 0.0f, 0.0f);
    EXPECT_EQ(dest->PeekBits(), nullptr);
    EXPECT_TRUE(plain.IsDrawn());
  }
  {
    // Video memory is never touched; a failed lock draws nothing.
    auto dest = Target(f, 8, 8);
    dest->SetVideoMemoryFlags(true);
    dest->BlitRotated(source.get(), 0.0f, 0.0f, IntRect(0, 0, 4, 4), kAll, gColorWhite, 0, 0.0, 0.0f, 0.0f);
    // The memory copy is still there, unlike after the blit from a plain image above: the video
    // memory case ends before the copies are dropped.
    EXPECT_NE(dest->PeekBits(), nullptr);
    EXPECT_EQ(Pixel(*dest, 1, 1), 0u);
    // Cleared again so that the failed lock is the one reason left for the pixel to stay black.
    dest->SetVideoMemoryFlags(false);
    f.device->InjectFault(platform::DisplayCall::kLock, platform::kDisplaySurfaceBusy);
    dest->BlitRotated(source.get(), 0.0f, 0.0f, IntRect(0, 0, 4, 4), kAll, gColorWhite, 0, 0.0, 0.0f, 0.0f);
    EXPECT_EQ(Pixel(*dest, 1, 1), 0u);
  }
  {
    // Rectangles past both images, huge and non-finite positions stay inside.
    auto dest = Target(f, 8, 8);
    // Converting 1e30 or a NaN to an integer is undefined in C++, so such positions have to be
    // sorted out while they are still floats. No pixel is compared; the calls have to return
    // without leaving either image.
    for (float x : {-1e30f, 1e30f, std::nanf(""), 6.5f})
      dest->BlitRotated(source.get(), x, 5.0f, IntRect(-3, -3, 40, 40), IntRect(-50, -50, 500, 500), gColorWhite,
                        0, 1.0, 100.0f, -100.0f);
    dest->BlitRotated(source.get(), 2.0f, 2.0f, IntRect(2, 2, 40, 40), kAll, gColorWhite, 0, 2.0, 0.0f, 0.0f);
  }
}

// Nearest-pixel stretches.

uint32_t Rgb(DDImage& image, int32_t x, int32_t y) { return Pixel(image, x, y) & 0xFFFFFFu; }

// Same pixels as PatternImage, but on a driver and with a surface, so that a stretch can go from
// surface to surface.
std::unique_ptr<DDImage> PatternSurfaceImage(DisplayFixture& f, int32_t w, int32_t h) {
  auto image = std::make_unique<DDImage>(f.driver.get());
  std::vector<uint32_t> bits;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) bits.push_back(Pattern(x, y));
  image->SetBits(bits.data(), w, h, true);
  EXPECT_TRUE(image->GenerateSurface());
  return image;
}

// Destination pixel (2 + x, 2 + y) shows source (x / 2, y / 2): offset (7, 2) shows (3, 1). No
// weight is applied, so the colours arrive unchanged, unlike in the rotated blit.
TEST(StretchBlit, FastDoublingRepeatsEverySourcePixel) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto surfaceSource = PatternSurfaceImage(f, 10, 10);
  auto memorySource = PatternImage(10, 10);
  // The surface-to-surface stretch, then the nearest stretch on the locked surface.
  for (Image* source : {static_cast<Image*>(surfaceSource.get()), static_cast<Image*>(memorySource.get())}) {
    auto dest = Target(f, 24, 24);
    dest->StretchBlit(source, IntRect(2, 2, 20, 20), IntRect(0, 0, 10, 10), kAll, gColorWhite, 0, true);
    EXPECT_TRUE(source->IsDrawn());
    EXPECT_EQ(dest->PeekBits(), nullptr);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 20; ++x)
        ASSERT_EQ(Rgb(*dest, 2 + x, 2 + y), Pattern(x / 2, y / 2) & 0xFFFFFFu) << x << "," << y;
    // The stretch covers 2 to 21 in both directions; these are the nearest diagonal neighbours
    // outside its two corners.
    EXPECT_EQ(Pixel(*dest, 1, 1), 0u);
    EXPECT_EQ(Pixel(*dest, 22, 22), 0u);
  }
  // A translucent destination has no surface; the fast stretch still draws,
  // in memory.
  DDImage translucent(f.driver.get());
  std::vector<uint32_t> veiled(24 * 24, 0x80000000u);
  translucent.SetBits(veiled.data(), 24, 24, true);
  translucent.StretchBlit(memorySource.get(), IntRect(2, 2, 20, 20), IntRect(0, 0, 10, 10), kAll, gColorWhite, 0,
                          true);
  // A plain memory image given the same stretch serves as the reference, and the loop below
  // compares alpha as well as colour.
  MemoryImage inMemory(nullptr);
  inMemory.SetBits(veiled.data(), 24, 24, true);
  inMemory.StretchBlit(memorySource.get(), IntRect(2, 2, 20, 20), IntRect(0, 0, 10, 10), kAll, gColorWhite, 0, true);
  EXPECT_EQ(translucent.PeekSurface(), nullptr);
  ASSERT_NE(translucent.PeekBits(), nullptr);
  // Pixel (21, 21) is the last one the stretch covers, and index 0 lies outside it.
  EXPECT_NE(translucent.PeekBits()[21 * 24 + 21], 0x80000000u);
  EXPECT_EQ(translucent.PeekBits()[0], 0x80000000u);
  for (size_t i = 0; i < veiled.size(); ++i) ASSERT_EQ(translucent.PeekBits()[i], inMemory.GetBits()[i]) << i;
}

TEST(StretchBlit, NearestMembers) {
  struct Case {
    const char* name;
    platform::SurfaceFormat format;
    uint32_t source;
    uint32_t old;
    RgbaColor color;
    int32_t mode;
    uint32_t expected;
  };
  // A nearest sample counts in full, so opaque red in 565 reaches 31 (0xF800). The additive tint
  // costs one unit: 31 x 255 >> 8 = 30, stored as 0xF000. In the 32-bit additive row even the
  // smallest sum, 0x80 + 0x90 = 0x110, passes 255 and stops there.
  const Case cases[] = {
      {"565 opaque", platform::SurfaceFormat::Rgb565(), 0xFFFF0000u, 0x001Fu, gColorWhite, 0, 0xF800u},
      // Native red of alpha 128: (255 x 129) >> 8 = 128; old blue halves.
      {"32 translucent", platform::SurfaceFormat::Xrgb8888(), 0x80FF0000u, 0x0000FFu, gColorWhite, 0, 0x8080007Fu},
      {"transparent leaves", platform::SurfaceFormat::Xrgb8888(), 0x00FFFFFFu, 0x123456u, gColorWhite, 0, 0x123456u},
      // Tint (255, 0, 0, 128): coverage 128, w = 128, red m = 128.
      {"32 tinted", platform::SurfaceFormat::Xrgb8888(), 0xFFFFFFFFu, 0x0000FFu, RgbaColor(255, 0, 0, 128), 0,
       0x7F007Fu},
      {"32 additive", platform::SurfaceFormat::Xrgb8888(), 0xFF808080u, 0x90A0B0u, gColorWhite, 1, 0xFFFFFFu},
      {"565 additive tinted", platform::SurfaceFormat::Rgb565(), 0xFFFFFFFFu, 0u, RgbaColor(255, 0, 0, 255), 1,
       0xF000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayFixture f(c.format);
    ASSERT_EQ(f.Start(), RESULT_OK);
    auto dest = Target(f, 8, 8);
    dest->GetSurface()->FillRaw(nullptr, c.old);
    MemoryImage source(nullptr);
    std::vector<uint32_t> bits(4, c.source);
    source.SetBits(bits.data(), 2, 2, true);
    dest->StretchBlit(&source, IntRect(0, 0, 4, 4), IntRect(0, 0, 2, 2), kAll, c.color, c.mode, true);
    // The 2 x 2 source is doubled to 4 x 4, so (3, 3) is the last pixel drawn and (4, 4) the first
    // one past it.
    EXPECT_EQ(Pixel(*dest, 3, 3), c.expected);
    EXPECT_EQ(Pixel(*dest, 4, 4), c.old);
  }
}

// Unclipped, destination column x shows source column 3 - x. The clip removes destination column
// 3, which would have shown source column 0; the other columns must not shift to make up for it.
TEST(StretchBlit, MirrorClippedOnTheRightLosesColumnsOnTheLeft) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto source = PatternImage(4, 1);
  auto dest = Target(f, 8, 2);
  dest->StretchBlitMirror(source.get(), IntRect(0, 0, 4, 1), IntRect(0, 0, 4, 1), IntRect(0, 0, 3, 2), gColorWhite,
                          0, false);
  EXPECT_EQ(Rgb(*dest, 0, 0), Pattern(3, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(*dest, 1, 0), Pattern(2, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(*dest, 2, 0), Pattern(1, 0) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(*dest, 3, 0), 0u);
  // Unclipped, doubled: right to left.
  auto wide = Target(f, 8, 2);
  wide->StretchBlitMirror(source.get(), IntRect(0, 0, 8, 2), IntRect(0, 0, 4, 1), kAll, gColorWhite, 0, true);
  // Columns 0 and 1 show source column 3, and columns 6 and 7 show column 0. Row 1 is read because
  // the single source row is doubled as well.
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(Rgb(*wide, x, 1), Pattern(3 - x / 2, 0) & 0xFFFFFFu) << x;
}

// The source is one flat grey, so interpolation has nothing to mix and any change of value is
// rounding: 128 comes out as 127 (0x7F).
TEST(StretchBlit, SmoothStretchGoesThroughATemporaryImageAndTheBlitRoutes) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  MemoryImage source(nullptr);
  std::vector<uint32_t> grey(4, 0xFF808080u);
  source.SetBits(grey.data(), 2, 2, true);
  {
    // Opaque white: the keyed copy of the stretched pixels.
    auto dest = Target(f, 8, 8);
    dest->StretchBlit(&source, IntRect(1, 1, 4, 4), IntRect(0, 0, 2, 2), kAll, gColorWhite, 0, false);
    EXPECT_EQ(dest->PeekBits(), nullptr);
    EXPECT_EQ(Rgb(*dest, 1, 1), 0x7F7F7Fu);
    EXPECT_EQ(Rgb(*dest, 4, 4), 0x7F7F7Fu);
    EXPECT_EQ(Pixel(*dest, 5, 5), 0u);
  }
  {
    // A red tint takes the run-length route: red x 255 / 256, no green or blue.
    auto dest = Target(f, 8, 8);
    dest->StretchBlit(&source, IntRect(1, 1, 4, 4), IntRect(0, 0, 2, 2), kAll, RgbaColor(255, 0, 0, 255), 0, false);
    // The tint works on the stretched grey, not the source: 127 x 255 >> 8 = 126, which is 0x7E.
    EXPECT_EQ(Rgb(*dest, 2, 2), 0x7E0000u);
  }
  {
    // A transparent destination stretches in memory.
    DDImage dest(f.driver.get());
    std::vector<uint32_t> clear(64, 0u);
    dest.SetBits(clear.data(), 8, 8, true);
    dest.StretchBlit(&source, IntRect(0, 0, 4, 4), IntRect(0, 0, 2, 2), kAll, gColorWhite, 0, false);
    EXPECT_EQ(dest.PeekSurface(), nullptr);
    ASSERT_NE(dest.PeekBits(), nullptr);
    // Index 9 is pixel (1, 1) of the 8 wide image; its alpha goes from 0 to the full alpha of the
    // source.
    EXPECT_EQ(dest.PeekBits()[9] >> 24, 255u);
  }
  {
    // Empty and far-off rectangles draw nothing and stay inside.
    auto dest = Target(f, 8, 8);
    // With a width of 0, a scale taken as source width over destination width would divide by
    // zero.
    dest->StretchBlit(&source, IntRect(0, 0, 0, 4), IntRect(0, 0, 2, 2), kAll, gColorWhite, 0, true);
    dest->StretchBlit(&source, IntRect(-20, -20, 100, 100), IntRect(-5, -5, 30, 30), kAll, gColorWhite, 0, true);
    dest->StretchBlitMirror(&source, IntRect(-20, -20, 100, 100), IntRect(-5, -5, 30, 30), kAll, gColorWhite, 1,
                            true);
    dest->StretchBlit(&source, IntRect(-20, -20, 100, 100), IntRect(-5, -5, 30, 30), kAll, gColorWhite, 0, false);
  }
}

}  // namespace
}  // namespace Orvo::test
