/*
 * Follows a system font from point sizes through face lookup and measuring to the pixels it
 * renders and the blits it causes on a Graphics. The numbers connect: 12 points make 16 pixels,
 * which is the height the coverage test asks of its own face, and StringWidth and GetHeight give
 * the expected size of both the rendered image and the blit. The pixel tests read rendered images
 * directly, while the last test reads the calls noted by a RecordingImage.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "../graphics/recording_image.h"
#include "font_test_support.h"
#include "platform/text/SystemFont.h"
#include "render/graphics/Graphics.h"
#include "render/font/SysFont.h"

namespace Orvo {
namespace {

TEST(SysFontSize, PointsFollowTheNinetySixDpiRule) {
  // A point is 1/72 inch, so 12 * 96 / 72 = 16 with nothing to round.
  EXPECT_EQ(SysFont::PointsToPixels(12, 96), 16);
  EXPECT_EQ(SysFont::PointsToPixels(8, 96), 11);   // 10.67 rounds up
  EXPECT_EQ(SysFont::PointsToPixels(10, 96), 13);  // 13.33 rounds down
  EXPECT_EQ(SysFont::PointsToPixels(9, 96), 12);
  // The sign survives the conversion: -12 * 96 / 72 = -16.
  EXPECT_EQ(SysFont::PointsToPixels(-12, 96), -16);

  SysFont font("Arial Unicode MS", 12, false, false, false);
  EXPECT_EQ(font.GetPixelHeight(), 16);
  // The line height may exceed the pixel height, and the ascent must stay below it so that room is
  // left under the baseline.
  EXPECT_GE(font.GetHeight(), 16);
  EXPECT_GT(font.GetAscent(), 0);
  EXPECT_LT(font.GetAscent(), font.GetHeight());

  test::FakeFontServices services;
  // The resolution comes from the services handed to the font: 12 * 120 / 72 = 20, where 96 dpi
  // would give 16.
  services.pixelsPerInch = 120;
  SysFont screen(&services, "Tahoma", 12, 0);
  EXPECT_EQ(screen.GetPixelHeight(), 20);
}

TEST(SysFontFaces, WindowsFamiliesArePinnedAndUnknownOnesFallBack) {
  for (const char* family : {"Arial", "Arial Unicode MS", "Tahoma", "No Such Family 123"}) {
    SCOPED_TRACE(family);
    platform::SystemFontRequest request;
    request.family = family;
    // Matching part of the path leaves the folder and the file extension open.
    EXPECT_NE(platform::ResolveSystemFontFile(request).find("LiberationSans-Regular"), std::string::npos);
  }
  platform::SystemFontRequest bold;
  bold.family = "Arial";
  bold.bold = true;
  // The dot ends the match right after Bold, so a bold italic file would not pass.
  EXPECT_NE(platform::ResolveSystemFontFile(bold).find("LiberationSans-Bold."), std::string::npos);
  platform::SystemFontRequest dejavu;
  dejavu.family = "DejaVu Sans";
  EXPECT_NE(platform::ResolveSystemFontFile(dejavu).find("DejaVuSans.ttf"), std::string::npos);
}

TEST(SysFontMeasure, WidthsAddUpAndBoldIsWider) {
  SysFont font("Arial", 12, false, false, false);
  EXPECT_EQ(font.StringWidth(L""), 0);
  const int32_t a = font.StringWidth(L"Hello");
  const int32_t b = font.StringWidth(L" world");
  EXPECT_GT(a, 20);
  EXPECT_EQ(font.StringWidth(L"Hello world"), a + b);  // no kerning
  // The neighbouring character must leave the width unchanged, which is what lets the two partial
  // widths above add up.
  EXPECT_EQ(font.CharWidthKern(L'o', L'H'), font.CharWidth(L'o'));
  SysFont bold("Arial", 12, true, false, false);
  EXPECT_GT(bold.StringWidth(L"Hello world"), a + b);
  // Duplicate returns a raw pointer that the caller has to free, hence the unique_ptr.
  std::unique_ptr<Font> copy(font.Duplicate());
  EXPECT_EQ(copy->StringWidth(L"Hello"), a);
  EXPECT_EQ(copy->GetHeight(), font.GetHeight());
}

TEST(SysFontDrawing, CoverageBecomesAlpha) {
  SysFont font("Arial", 12, false, false, false);
  const std::wstring text = L"Wig";
  std::unique_ptr<MemoryImage> rendered = font.RenderText(text, gColorWhite);
  ASSERT_NE(rendered, nullptr);
  const int32_t w = rendered->GetWidth();
  const int32_t h = rendered->GetHeight();
  EXPECT_EQ(w, font.StringWidth(text));
  EXPECT_EQ(h, font.GetHeight());

  // White text: the alpha is the coverage itself and the colour stays white.
  platform::SystemFontRequest request;
  request.family = "Arial";
  // Has to equal the pixel height of the 12 point font, or the two renderings could not match
  // pixel for pixel.
  request.pixelHeight = 16;
  auto face = platform::SystemFontFace::Open(request);
  ASSERT_NE(face, nullptr);
  // One byte per pixel with rows of w bytes, so the same index p addresses both the coverage and
  // the image.
  std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
  face->RenderCoverage(text, 0, 0, coverage.data(), w, h, w);
  const uint32_t* bits = rendered->GetBits();
  int opaque = 0;
  int partial = 0;
  for (size_t p = 0; p < coverage.size(); ++p) {
    const uint32_t alpha = bits[p] >> 24;
    EXPECT_EQ(alpha, coverage[p]) << p;
    if (alpha == 0) {
      // An uncovered pixel is zero in all four channels, not transparent white.
      EXPECT_EQ(bits[p], 0u);
    } else {
      EXPECT_EQ(bits[p] & 0xFFFFFF, 0xFFFFFFu);
    }
    opaque += alpha == 255;
    partial += alpha > 0 && alpha < 255;
  }
  // A blank rendering would pass the loop with zeros on both sides; these counts demand solid
  // strokes and soft edges.
  EXPECT_GT(opaque, 10);
  EXPECT_GT(partial, 10);

  // Any colour is recovered from the pair of renderings, nearly exactly where
  // the coverage is partial.
  const RgbaColor color(200, 100, 50, 255);
  std::unique_ptr<MemoryImage> colored = font.RenderText(text, color);
  const uint32_t* cbits = colored->GetBits();
  for (size_t p = 0; p < coverage.size(); ++p) {
    const uint32_t alpha = cbits[p] >> 24;
    if (coverage[p] == 255) {
      // C8, 64 and 32 are 200, 100 and 50 in hex, under an alpha of FF.
      EXPECT_EQ(cbits[p], 0xFFC86432u);
    }
    if (alpha == 0) continue;
    EXPECT_NEAR(static_cast<int>(alpha), coverage[p], 1);
    // At low alpha one step of an 8-bit channel stands for many colour levels, about 255 / 16 = 16
    // at alpha 16, so fainter pixels are left out of the colour check.
    if (alpha >= 16) {
      EXPECT_NEAR(static_cast<int>((cbits[p] >> 16) & 0xFF), 200, 12) << p;
      EXPECT_NEAR(static_cast<int>(cbits[p] & 0xFF), 50, 12) << p;
    }
  }
}

TEST(SysFontDrawing, ShadowAddsBlackOnePixelRightAndDown) {
  SysFont font("Arial", 12, false, false, false);
  font.SetShadow(true);
  std::unique_ptr<MemoryImage> shadowed = font.RenderText(L"I", gColorWhite);
  font.SetShadow(false);
  std::unique_ptr<MemoryImage> plain = font.RenderText(L"I", gColorWhite);
  ASSERT_NE(shadowed, nullptr);
  // Both images are indexed with this width, which relies on the shadow leaving the image width as
  // it was.
  const int32_t w = plain->GetWidth();
  const uint32_t* s = shadowed->GetBits();
  const uint32_t* p = plain->GetBits();
  int blackBesideStroke = 0;
  // Stopping one row and one column early keeps the pixel to the lower right inside the image.
  for (int32_t y = 0; y + 1 < plain->GetHeight(); ++y) {
    for (int32_t x = 0; x + 1 < w; ++x) {
      const bool strokeHere = (p[y * w + x] >> 24) > 200;
      const uint32_t below = s[(y + 1) * w + x + 1];
      const bool strokeThere = (p[(y + 1) * w + x + 1] >> 24) != 0;
      // Where the stroke also covers the lower right pixel it hides the shadow, so black is
      // expected just where the plain image is empty.
      if (strokeHere && !strokeThere) {
        EXPECT_EQ(below & 0xFFFFFF, 0u);
        EXPECT_GT(below >> 24, 0u);
        ++blackBesideStroke;
      }
    }
  }
  EXPECT_GT(blackBesideStroke, 3);
}

TEST(SysFontDrawing, DrawsThroughTheGraphicsAndNotIntoTheEmptyImage) {
  SysFont font("Arial", 12, false, false, false);
  Graphics measuring(nullptr);
  measuring.SetFont(&font);
  measuring.DrawString(L"nothing", 0, 0);  // the empty image: no pixels, no crash

  test::RecordingImage dest(200, 50);
  Graphics g(&dest);
  g.SetFont(&font);
  g.Translate(10, 0);
  g.DrawString(L"Hi", 5, 30);
  const auto blits = dest.Calls("Blit");
  ASSERT_EQ(blits.size(), 1u);
  // The translation adds 10 to x. The y given to DrawString is the baseline, so the image starts
  // one ascent above 30.
  EXPECT_EQ(blits[0].x, 15);
  EXPECT_EQ(blits[0].y, 30 - font.GetAscent());
  EXPECT_EQ(blits[0].color, gColorWhite);  // colourising off: the pixels carry the colour
  EXPECT_EQ(blits[0].source, IntRect(0, 0, font.StringWidth(L"Hi"), font.GetHeight()));
  g.DrawString(L"", 5, 30);
  EXPECT_EQ(dest.Calls("Blit").size(), 1u);
}

}  // namespace
}  // namespace Orvo
