/*
 * Tests images that keep their pixels in a display surface, in memory or in both, over 32-bit, 565
 * and 555 formats. An image gets its bits first and GenerateSurface then converts them, picking a
 * colour key if some pixels are transparent. Drawing on the surface drops the memory copy, and
 * GetBits reads it back when asked. The tests cover that life cycle, including locks, and then the
 * exact pixels that fills, lines and blits leave. Expected values are the stored words of the
 * format, so their top byte and rounding depend on the route taken.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display_fixture.h"

namespace Orvo::test {
namespace {

// FillCase picks a format by its position here, so reordering the list changes what the rows of
// the pixel table test.
const platform::SurfaceFormat kFormats[] = {platform::SurfaceFormat::Xrgb8888(), platform::SurfaceFormat::Rgb565(),
                                            platform::SurfaceFormat::Rgb555()};

// An opaque image of one colour with a surface.
std::unique_ptr<DDImage> SurfaceImage(DisplayFixture& f, int32_t w, int32_t h, uint32_t argb) {
  auto image = std::make_unique<DDImage>(f.driver.get());
  std::vector<uint32_t> bits(static_cast<size_t>(w) * h, argb);
  image->SetBits(bits.data(), w, h, true);
  EXPECT_TRUE(image->GenerateSurface());
  return image;
}


// The surface stays locked until the last of the nested locks is released.
TEST(SurfaceImage, LockCountsNestAndUnlockAtZeroDoesNothing) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto image = SurfaceImage(f, 4, 4, 0xFF102030u);
  EXPECT_TRUE(image->UnlockSurface());  // unbalanced: nothing happens
  EXPECT_EQ(image->GetLockCount(), 0);
  EXPECT_TRUE(image->LockSurface());
  EXPECT_TRUE(image->LockSurface());
  EXPECT_TRUE(image->UnlockSurface());
  EXPECT_TRUE(image->PeekSurface()->IsLocked());
  EXPECT_TRUE(image->UnlockSurface());
  EXPECT_FALSE(image->PeekSurface()->IsLocked());
  // A lock that fails must not raise the count, or a later unlock would not match any lock.
  f.device->InjectFault(platform::DisplayCall::kLock, platform::kDisplaySurfaceBusy);
  EXPECT_FALSE(image->LockSurface());
  EXPECT_EQ(image->GetLockCount(), 0);
}

TEST(SurfaceImage, ColourKeySelection) {
  {
    // 16 bits: the first transparent pixel converts to the opaque pixel's
    // value, so the key is the lowest unused value.
    DisplayFixture f(platform::SurfaceFormat::Rgb565());
    ASSERT_EQ(f.Start(), RESULT_OK);
    DDImage image(f.driver.get());
    const uint32_t bits[4] = {0xFF000000u, 0x00000000u, 0xFF000008u, 0x00FFFFFFu};
    image.SetBits(bits, 4, 1, true);
    ASSERT_TRUE(image.GenerateSurface());
    // Starts at a value that cannot be the right answer, so a key left unset would show.
    uint32_t key = 99;
    ASSERT_EQ(image.PeekSurface()->GetColorKey(key), platform::kDisplayOk);
    // 0 is used by the opaque black, 1 by 0xFF000008.
    EXPECT_EQ(key, 2u);
    // The transparent black and the transparent white both end up as the key value, whatever their
    // own colour was.
    EXPECT_EQ(Pixel(image, 1, 0), 2u);
    EXPECT_EQ(Pixel(image, 3, 0), 2u);
    EXPECT_EQ(Pixel(image, 2, 0), 1u);
  }
  {
    // 32 bits: alpha 128 makes the full ARGB the key, no search.
    DisplayFixture f;
    ASSERT_EQ(f.Start(), RESULT_OK);
    DDImage image(f.driver.get());
    const uint32_t bits[2] = {0xFF123456u, 0x00123456u};
    image.SetBits(bits, 2, 1, true);
    // Setting the flags by hand after SetBits lets an image with an alpha 128 pixel have a surface
    // at all; TranslucentImagesStayInMemory shows that such a pixel otherwise prevents it.
    image.SetAlphaFlags(true, false);
    const uint32_t translucent[2] = {0xFF123456u, 0x80123456u};
    DDImage image2(f.driver.get());
    image2.SetBits(translucent, 2, 1, false);
    image2.SetAlphaFlags(true, false);
    ASSERT_TRUE(image2.GenerateSurface());
    uint32_t key = 0;
    ASSERT_EQ(image2.PeekSurface()->GetColorKey(key), platform::kDisplayOk);
    EXPECT_EQ(key, 0x80123456u);
    // Alpha 0 with the same RGB as an opaque pixel: the lowest unused 24-bit value.
    ASSERT_TRUE(image.GenerateSurface());
    ASSERT_EQ(image.PeekSurface()->GetColorKey(key), platform::kDisplayOk);
    // The opaque pixel uses just 0x123456, so the search ends at its first value, 0.
    EXPECT_EQ(key, 0u);
  }
  {
    DisplayFixture f(platform::SurfaceFormat::Rgb565());
    ASSERT_EQ(f.Start(), RESULT_OK);
    auto opaque = SurfaceImage(f, 2, 2, 0xFFFFFFFFu);
    EXPECT_FALSE(opaque->PeekSurface()->HasColorKey());
  }
}

TEST(SurfaceImage, TranslucentImagesStayInMemory) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  DDImage image(f.driver.get());
  const uint32_t bits[4] = {0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  image.SetBits(bits, 2, 2, true);
  EXPECT_FALSE(image.GenerateSurface());
  EXPECT_EQ(image.GetSurface(), nullptr);
  // This overwrites the single translucent pixel with opaque black, yet the image goes on drawing
  // in memory and no surface appears.
  image.FillRect(IntRect(0, 0, 1, 1), RgbaColor(0, 0, 0), 0);
  image.DrawLine(0, 1, 1, 0, RgbaColor(0, 0, 0), 0);
  EXPECT_NE(image.PeekBits(), nullptr);
  EXPECT_EQ(image.PeekSurface(), nullptr);
  EXPECT_EQ(image.PeekBits()[0], 0xFF000000u);
}

TEST(SurfaceImage, ReadBackIsOpaqueWithLowBitsCleared) {
  DisplayFixture f(platform::SurfaceFormat::Rgb565());
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto image = SurfaceImage(f, 3, 2, 0xFFFFFFFFu);
  // After this fill the surface holds the only pixels, so GetBits below has to read them back from
  // 565.
  image->FillRect(IntRect(0, 0, 1, 1), RgbaColor(255, 0, 0), 0);  // surface only from here
  EXPECT_EQ(image->PeekBits(), nullptr);
  const uint32_t* bits = image->GetBits();
  ASSERT_NE(bits, nullptr);
  // Five-bit red 31 comes back as 31 << 3 = 0xF8, and six-bit green 63 as 63 << 2 = 0xFC. The low
  // bits stay zero instead of being filled up, and alpha is set to 255.
  EXPECT_EQ(bits[0], 0xFFF80000u);
  EXPECT_EQ(bits[1], 0xFFF8FCF8u);
  // The image has 3 x 2 = 6 pixels, so index 6 is the guard word just past them; a read-back has
  // to put it there as well.
  EXPECT_EQ(bits[6], MemoryImage::kGuardWord);
}

TEST(SurfaceImage, CreateMakesAnUnwrittenSurfaceThatIsDrawnOn) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  DDImage image(f.driver.get());
  // No bits are ever given, so the pixels outside the fill are undefined and are not looked at.
  image.Create(50, 20);
  EXPECT_TRUE(image.GenerateSurface());
  image.FillRect(IntRect(1, 1, 2, 2), RgbaColor(0, 255, 0), 0);
  EXPECT_EQ(Pixel(image, 1, 1), 0x0000FE00u);
  EXPECT_FALSE(image.HasTransparency());
}

TEST(SurfaceImage, VideoMemorySwitchKeepsPixels) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto image = SurfaceImage(f, 2, 2, 0xFF000000u);
  // The fill leaves the pixels in the surface alone. Switching the memory kind drops that surface,
  // so the pixels have to be saved first; the 0xFE read at the end can come from nowhere but this
  // fill.
  image->FillRect(IntRect(0, 0, 1, 1), RgbaColor(255, 255, 255), 0);
  platform::DisplaySurface* before = image->PeekSurface();
  image->SetVideoMemory(false);  // unchanged: nothing happens
  EXPECT_EQ(image->PeekSurface(), before);
  image->SetVideoMemory(true);
  EXPECT_EQ(image->PeekSurface(), nullptr);
  ASSERT_TRUE(image->GenerateSurface());
  EXPECT_EQ(image->PeekSurface()->GetMemory(), platform::SurfaceMemory::kVideo);
  EXPECT_EQ(Pixel(*image, 0, 0), 0x00FEFEFEu);
}

TEST(SurfaceImage, AdoptedScreenImageIsNeverPurged) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  DDImage* screen = f.driver->GetScreenImage();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsAdopted());
  EXPECT_EQ(screen->GetWidth(), 64);
  // The image stands for the surface the driver presents from. If a purge dropped or replaced it,
  // later drawing would no longer reach the screen.
  screen->PurgeBits();
  screen->DeleteExtraBuffers();
  EXPECT_EQ(screen->PeekSurface(), f.driver->GetDrawSurface());
}

// ---- fills and lines ----

struct FillCase {
  int format;  // index into kFormats
  // The start is ARGB and is converted when the surface is made; the expected value is the word
  // stored in the format.
  uint32_t start;
  RgbaColor color;
  int32_t mode;
  uint32_t expected;
};

TEST(SurfaceFills, PixelTable) {
  // White in mode 0 loses one unit, 255 x 255 >> 8 = 254, which 16-bit formats do not show. At
  // alpha 128 half remains: 255 becomes 127, and in 565 green 63 becomes 31. Additive fills at
  // full alpha add the colour unreduced, 0x10 + 0x20 = 0x30, and stop at 255.
  const FillCase cases[] = {
      {1, 0xFF000000u, RgbaColor(255, 255, 255), 0, 0xFFFFu},
      {0, 0xFF000000u, RgbaColor(255, 255, 255), 0, 0x00FEFEFEu},
      {2, 0xFF000000u, RgbaColor(255, 255, 255), 0, 0x7FFFu},
      {0, 0xFFFFFFFFu, RgbaColor(0, 0, 0, 128), 0, 0x007F7F7Fu},
      {1, 0xFFFFFFFFu, RgbaColor(0, 0, 0, 128), 0, (15u << 11) | (31u << 5) | 15u},
      {0, 0xFF404040u, RgbaColor(255, 255, 255, 255), 1, 0x00FFFFFFu},
      {1, 0xFF404040u, RgbaColor(255, 255, 255, 255), 1, 0xFFFFu},
      {0, 0xFF404040u, RgbaColor(255, 255, 255, 0), 1, 0x00404040u},
      {0, 0xFF101010u, RgbaColor(0x20, 0x20, 0x20, 255), 1, 0x00303030u},
      {0, 0xFF404040u, RgbaColor(255, 255, 255), 7, 0x00404040u},  // unknown modes draw nothing
  };
  for (const FillCase& c : cases) {
    DisplayFixture f(kFormats[c.format]);
    ASSERT_EQ(f.Start(), RESULT_OK);
    auto image = SurfaceImage(f, 4, 3, c.start);
    // The rectangle is x, y, width and height, so it covers (1, 1) and (2, 1), and the second of
    // them is checked.
    image->FillRect(IntRect(1, 1, 2, 1), c.color, c.mode);
    EXPECT_EQ(Pixel(*image, 2, 1), c.expected) << c.format << " mode " << c.mode << " alpha " << c.color.mAlpha;
    EXPECT_EQ(Pixel(*image, 0, 0), image->PeekSurface()->ReadPixel(3, 2));  // outside untouched
    // This also holds for the rows that change nothing, those with alpha 0 or an unknown mode.
    EXPECT_EQ(image->PeekBits(), nullptr);                                  // memory copies dropped
  }
}

// The scan runs row by row, so expected lists must be sorted by y and then x. It needs a black
// background, which reads as 0.
std::vector<std::pair<int32_t, int32_t>> LitPixels(DDImage& image) {
  std::vector<std::pair<int32_t, int32_t>> lit;
  for (int32_t y = 0; y < image.GetHeight(); ++y)
    for (int32_t x = 0; x < image.GetWidth(); ++x)
      if (Pixel(image, x, y) != 0) lit.emplace_back(x, y);
  return lit;
}

TEST(SurfaceLines, BresenhamPixelsAndRectangles) {
  // At x = 1 and x = 3 the line lies halfway between two rows and takes the upper one. Stepping
  // from the other end could settle those ties differently, so both directions are held to the
  // same pixels.
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
  for (const bool swapped : {false, true}) {
    DisplayFixture f;
    ASSERT_EQ(f.Start(), RESULT_OK);
    auto image = SurfaceImage(f, 8, 8, 0xFF000000u);
    if (swapped) image->DrawLine(4, 2, 0, 0, RgbaColor(255, 255, 255), 0);
    else image->DrawLine(0, 0, 4, 2, RgbaColor(255, 255, 255), 0);
    EXPECT_EQ(LitPixels(*image), expected);
    EXPECT_EQ(Pixel(*image, 0, 0), 0x00FEFEFEu);
  }
  {
    DisplayFixture f;
    ASSERT_EQ(f.Start(), RESULT_OK);
    auto image = SurfaceImage(f, 12, 8, 0xFF000000u);
    image->DrawLine(2, 5, 9, 5, RgbaColor(255, 255, 255), 0);
    image->DrawLine(3, 1, 3, 4, RgbaColor(255, 255, 255), 0);
    // Both ends are drawn: columns 2 to 9 are 8 pixels and rows 1 to 4 are 4. The vertical line
    // stops just above the horizontal one, so none is counted twice.
    EXPECT_EQ(LitPixels(*image).size(), 12u);
    EXPECT_NE(Pixel(*image, 9, 5), 0u);
    EXPECT_NE(Pixel(*image, 3, 4), 0u);
  }
  {
    // Ties step in y, and a fractional end ends at its floor.
    DisplayFixture f;
    ASSERT_EQ(f.Start(), RESULT_OK);
    auto image = SurfaceImage(f, 8, 8, 0xFF000000u);
    image->DrawLine(0, 0, 3.5, 3.5, RgbaColor(255, 255, 255), 0);
    const std::vector<std::pair<int32_t, int32_t>> diag = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(LitPixels(*image), diag);
  }
}

TEST(SurfaceLines, AntiAliasedShortLineAndAdditiveModeDrawsNothing) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto image = SurfaceImage(f, 8, 8, 0xFF000000u);
  // Both ends lie inside pixel (5, 1), so the line must not spill into its neighbours.
  image->DrawLineAA(5.2, 1.3, 5.7, 1.6, RgbaColor(255, 255, 255), 0);
  const std::vector<std::pair<int32_t, int32_t>> one = {{5, 1}};
  EXPECT_EQ(LitPixels(*image), one);

  auto other = SurfaceImage(f, 8, 8, 0xFF000000u);
  other->DrawLineAA(0, 0, 5, 3, RgbaColor(255, 255, 255), 1);
  EXPECT_TRUE(LitPixels(*other).empty());
  // The memory copy goes even though this mode draws nothing.
  EXPECT_EQ(other->PeekBits(), nullptr);

  for (const auto& format : kFormats) {
    DisplayFixture g(format);
    ASSERT_EQ(g.Start(), RESULT_OK);
    auto steep = SurfaceImage(g, 16, 16, 0xFF000000u);
    steep->DrawLineAA(1, 1, 6, 12, RgbaColor(255, 255, 255), 0);
    EXPECT_NE(Pixel(*steep, 1, 1), 0u);
    EXPECT_NE(Pixel(*steep, 6, 12), 0u);
    // The line spans 12 rows, so more than 12 lit pixels means that some rows share their light
    // between two neighbours.
    EXPECT_GT(LitPixels(*steep).size(), 12u);
  }
}

TEST(SurfaceFills, CoverageSpans) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto image = SurfaceImage(f, 8, 4, 0xFF000000u);
  // The span is row 1, from column 2, 3 pixels wide. The coverage array starts at that same
  // position, so its values fall on columns 2, 3 and 4.
  ScanSpan spans[1] = {{1, 2, 3}};
  const uint8_t coverage[3] = {255, 0, 128};
  image->FillScanLinesWithCoverage(spans, 1, RgbaColor(255, 255, 255), 0, coverage, 2, 1, 3, 1);
  // Full coverage gives 253, one unit less than the 254 of a plain white fill.
  EXPECT_EQ(Pixel(*image, 2, 1), 0x00FDFDFDu);
  EXPECT_EQ(Pixel(*image, 3, 1), 0u);
  EXPECT_EQ(Pixel(*image, 4, 1), 0x007F7F7Fu);
}

// ---- blits ----

TEST(SurfaceBlits, KeyedCopyLeavesTransparentPixelsAlone) {
  for (const auto& format : kFormats) {
    DisplayFixture f(format);
    ASSERT_EQ(f.Start(), RESULT_OK);
    auto dest = SurfaceImage(f, 4, 1, 0xFF0000FFu);
    // The stored value of blue differs between the formats, so it is read from the surface and not
    // written as a constant.
    const uint32_t before = Pixel(*dest, 1, 0);
    MemoryImage source;
    const uint32_t bits[3] = {0xFFFF0000u, 0x00000000u, 0xFF00FF00u};
    source.SetBits(bits, 3, 1, true);
    dest->Blit(&source, 0, 0, IntRect(0, 0, 3, 1), RgbaColor(255, 255, 255), 0);
    EXPECT_EQ(Pixel(*dest, 1, 0), before);
    // The mask keeps alpha and the top five red bits, the precision that all three formats share.
    EXPECT_EQ(dest->PeekSurface()->ReadPixelXrgb(0, 0) & 0xFFF80000u, 0xFFF80000u);
    EXPECT_TRUE(source.IsDrawn());
  }
}

TEST(SurfaceBlits, SurfaceCopyHonoursTheColourKey) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  auto dest = SurfaceImage(f, 3, 1, 0xFF0000FFu);
  DDImage source(f.driver.get());
  // Transparent and opaque black have the same colour, so 0 cannot be the key: the opaque black
  // would be skipped too and the last pixel would stay blue.
  const uint32_t bits[3] = {0xFFFF0000u, 0x00000000u, 0xFF000000u};
  source.SetBits(bits, 3, 1, true);
  ASSERT_TRUE(source.GenerateSurface());
  dest->Blit(&source, 0, 0, IntRect(0, 0, 3, 1), RgbaColor(255, 255, 255), 0);
  EXPECT_EQ(Pixel(*dest, 0, 0), 0x00FF0000u);
  EXPECT_EQ(Pixel(*dest, 1, 0), 0x000000FFu);  // keyed out
  EXPECT_EQ(Pixel(*dest, 2, 0), 0x00000000u);  // opaque black is copied
}

TEST(SurfaceBlits, TintAlphaAdditiveAndMirror) {
  DisplayFixture f;
  ASSERT_EQ(f.Start(), RESULT_OK);
  MemoryImage source;
  const uint32_t bits[3] = {0xFF808080u, 0x80FFFFFFu, 0xFF000000u};
  source.SetBits(bits, 3, 1, true);

  auto tinted = SurfaceImage(f, 3, 1, 0xFF000000u);
  // The tint scales red to 128 x 255 >> 8 = 127 and removes green and blue.
  tinted->Blit(&source, 0, 0, IntRect(0, 0, 1, 1), RgbaColor(255, 0, 0, 255), 0);
  EXPECT_EQ(Pixel(*tinted, 0, 0), 0x007F0000u);

  auto blended = SurfaceImage(f, 3, 1, 0xFF000000u);
  blended->Blit(&source, 0, 0, IntRect(0, 0, 3, 1), RgbaColor(255, 255, 255), 0);
  EXPECT_EQ(Pixel(*blended, 0, 0), 0xFF808080u);  // opaque runs copy the native word, alpha included
  EXPECT_EQ(Pixel(*blended, 1, 0) & 0xFFFFFFu, 0x00808080u);  // premultiplied white at alpha 128

  auto added = SurfaceImage(f, 3, 1, 0xFF202020u);
  added->Blit(&source, 0, 0, IntRect(0, 0, 3, 1), RgbaColor(255, 255, 255), 1);
  // With a white colour the grey is added in full: 0x20 + 0x80 = 0xA0.
  EXPECT_EQ(Pixel(*added, 0, 0), 0x00A0A0A0u);
  EXPECT_EQ(Pixel(*added, 2, 0), 0x00202020u);  // black adds nothing

  auto mirrored = SurfaceImage(f, 3, 1, 0xFF000000u);
  mirrored->BlitMirror(&source, 0, 0, IntRect(0, 0, 3, 1), RgbaColor(255, 255, 255), 0);
  EXPECT_EQ(Pixel(*mirrored, 2, 0), 0xFF808080u);
  // The target began as black with a zero top byte, so the 0xFF here shows that the opaque black
  // of source column 2 was really written.
  EXPECT_EQ(Pixel(*mirrored, 0, 0), 0xFF000000u);
}

TEST(SurfaceBlits, DirectBlendOn565) {
  DisplayFixture f(platform::SurfaceFormat::Rgb565());
  ASSERT_EQ(f.Start(), RESULT_OK);
  MemoryImage source;
  const uint32_t bits[2] = {0x00FFFFFFu, 0xFFFFFFFFu};
  source.SetBits(bits, 2, 1, true);
  // Selects the direct blend. Without it an opaque white pixel would be copied as the full 0xFFFF,
  // not blended to a little less.
  source.SetSurfaceBlitAllowed(true);
  auto dest = SurfaceImage(f, 2, 1, 0xFF000000u);
  dest->Blit(&source, 0, 0, IntRect(0, 0, 2, 1), RgbaColor(255, 255, 255), 0);
  EXPECT_EQ(Pixel(*dest, 0, 0), 0u);
  // 31/32 of the way: one unit short of full.
  EXPECT_EQ(Pixel(*dest, 1, 0), (30u << 11) | (61u << 5) | 30u);
}

}  // namespace
}  // namespace Orvo::test
