#include <gtest/gtest.h>

#include "../graphics/recording_image.h"
#include "font_test_support.h"
#include "render/graphics/Graphics.h"
#include "render/font/ImageFont.h"

namespace Orvo {
namespace {

using test::FakeFontServices;
using test::RecordingImage;
using test::ScratchFolder;
using test::WriteDescriptor;

// Glyphs 8 x 10 ('a' to 'e' and the blank), advance 8, ascent 7.
const wchar_t kFont[] = LR"(
CreateLayer Face;
LayerSetImage Face 'glyphs.png';
CreateHorzSpanRectList R (0, 0, 0, 10) (8, 8, 8, 8, 8);
LayerSetImageMap Face ('a' 'b' 'c' 'd' 'e') R;
LayerSetCharWidths Face ('a' 'b' 'c' 'd' 'e' ' ') (8 8 8 8 8 4);
LayerSetAscent Face 7;
LayerSetHeight Face 10;
)";

class TransformedText : public ::testing::Test {
 protected:
  void SetUp() override {
    services.blankSizes["glyphs.png"] = {40, 10};
    font = std::make_unique<ImageFont>(&services, WriteDescriptor(folder, "font.txt", kFont));
    ASSERT_TRUE(font->IsLoaded());
    g.SetFont(font.get());
  }
  std::vector<test::ImageCall> Blits() const { return dest.Calls("BlitMatrix"); }

  ScratchFolder folder;
  FakeFontServices services;
  std::unique_ptr<ImageFont> font;
  RecordingImage dest{200, 100};
  Graphics g{&dest};
};

TEST_F(TransformedText, GlyphsAreCentredMatrixBlits) {
  g.Translate(3, 4);
  Matrix3x3 scale;
  scale.m[0][0] = 2.0f;
  g.DrawImageFontStringTransformed(L"ab", scale, 10.0f, 20.0f);
  const auto blits = Blits();
  ASSERT_EQ(blits.size(), 2u);
  // Glyph 'b' at pen 18, top 20 - 7: its centre (18 + 3.5, 13 + 4.5) goes through the matrix.
  EXPECT_EQ(blits[1].source, IntRect(8, 0, 8, 10));
  EXPECT_FLOAT_EQ(blits[1].matrix.m[0][2], 2.0f * 21.5f);
  EXPECT_FLOAT_EQ(blits[1].matrix.m[1][2], 17.5f);
  EXPECT_FLOAT_EQ(blits[1].matrix.m[0][0], 2.0f);
  // The Graphics translation is added by DrawImageMatrix.
  EXPECT_FLOAT_EQ(blits[1].fx, 3.0f);
  EXPECT_FLOAT_EQ(blits[1].fy, 4.0f);
  EXPECT_EQ(blits[0].color, RgbaColor(0, 0, 0, 255));  // colourised with the current colour
  EXPECT_FALSE(g.GetColorizeImages());
}

TEST_F(TransformedText, TagsColourTheGlyphsAndOldclrReturnsToTheTagColour) {
  g.SetColor(RgbaColor(10, 20, 30, 200));
  const int32_t width =
      g.DrawColorTaggedStringTransformed(L"^FF0000^abc^oldclr^d", Matrix3x3(), 0, 20, 0, -1, true, 0, -1, 0x00102030);
  EXPECT_EQ(width, 32);
  const auto blits = Blits();
  ASSERT_EQ(blits.size(), 4u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(blits[k].color, RgbaColor(255, 0, 0, 200));
  EXPECT_EQ(blits[3].color, RgbaColor(0x10, 0x20, 0x30, 200));
}

TEST_F(TransformedText, ACutTagEndsTheText) {
  EXPECT_EQ(g.DrawColorTaggedStringTransformed(L"ab^FF00", Matrix3x3(), 0, 20, 0, -1), 16);
  EXPECT_EQ(Blits().size(), 2u);
}

TEST_F(TransformedText, WrappingBreaksAtNewlinesAndWidth) {
  g.SetColor(RgbaColor(1, 2, 3, 255));
  int32_t widest = 0;
  const int32_t height =
      g.DrawWrappedStringTransformed(L"ab\ncd ee", Matrix3x3(), 0, 0, 1000, -1, 12, &widest);
  const auto blits = Blits();
  ASSERT_EQ(blits.size(), 7u);  // the blank is a glyph of no size
  // "ab" on the first line, "cd ee" on the second: baselines 7 and 19.
  EXPECT_FLOAT_EQ(blits[0].matrix.m[1][2], 7.0f - 7.0f + 4.5f);
  EXPECT_FLOAT_EQ(blits[2].matrix.m[1][2], 19.0f - 7.0f + 4.5f);
  EXPECT_EQ(widest, 36);
  EXPECT_EQ(height, 12 + 7 + 3);  // one line spacing, ascent, descent
  EXPECT_EQ(g.GetColor(), RgbaColor(1, 2, 3, 255));

  dest.calls.clear();
  g.DrawWrappedStringTransformed(L"ab cd", Matrix3x3(), 0, 0, 20, -1);
  const auto wrapped = Blits();
  ASSERT_EQ(wrapped.size(), 4u);
  EXPECT_FLOAT_EQ(wrapped[2].matrix.m[0][2], 3.5f);  // "cd" starts a new line at x 0
}

}  // namespace
}  // namespace Orvo
