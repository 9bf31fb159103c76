#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../graphics/recording_image.h"
#include "font_test_support.h"
#include "render/graphics/Graphics.h"
#include "render/font/ImageFont.h"
#include "render/graphics/WrappedLines.h"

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

// A text object keeps the lines of its wrapped text from one drawing to the
// next. After each change (or none) the kept lines draw exactly what lines
// broken afresh draw, with the same height, widest and last line.
TEST_F(TransformedText, KeptLinesDrawWhatFreshLinesDraw) {
  struct Draw {
    std::wstring text = L"ab cd ee^FF0000^a\nbc dd";
    int32_t width = 30;
    int32_t maxChars = -1;
    int32_t indent = 0;
    bool tags = true;
  };
  struct Case {
    const char* name;
    std::function<void(Draw&, ImageFont&)> change;  // between the two drawings
  };
  const Case cases[] = {
      {"nothing changed", [](Draw&, ImageFont&) {}},
      {"another text", [](Draw& d, ImageFont&) { d.text = L"ee dd cc bb aa"; }},
      {"a narrower width", [](Draw& d, ImageFont&) { d.width = 17; }},
      {"fewer characters shown", [](Draw& d, ImageFont&) { d.maxChars = 9; }},
      {"an indented first line", [](Draw& d, ImageFont&) { d.indent = 12; }},
      {"colour tags off", [](Draw& d, ImageFont&) { d.tags = false; }},
      {"the font scaled", [](Draw&, ImageFont& f) { f.SetScale(0.5); }},
      {"the font's point size", [](Draw&, ImageFont& f) { f.SetPointSize(f.GetPointSize() * 3); }},
      {"a text ending in a line break", [](Draw& d, ImageFont&) { d.text = L"ab cd\n"; }},
  };
  // Every glyph drawn and where, and what the drawing returned.
  const auto drawn = [&](Graphics& on, RecordingImage& image, const Draw& d, WrappedLines* kept) {
    image.calls.clear();
    on.GetState().mWriteColoredString = d.tags;
    int32_t widest = 0, last = d.indent;
    const int32_t height = on.DrawWrappedStringTransformed(d.text, Matrix3x3(), 2.0f, 3.0f, d.width, 0, -1, &widest,
                                                           d.maxChars, &last, kept);
    std::string out = std::to_string(height) + " " + std::to_string(widest) + " " + std::to_string(last) + ":";
    for (const auto& c : image.Calls("BlitMatrix"))
      out += " (" + std::to_string(c.source.mX) + " " + std::to_string(c.matrix.m[0][2]) + " " +
             std::to_string(c.matrix.m[1][2]) + " " + std::to_string(c.color.ToArgb()) + ")";
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageFont own(*font);
    Draw d;
    WrappedLines kept;
    Graphics keeping(&dest);
    keeping.SetFont(&own);
    keeping.SetColor(RgbaColor(10, 20, 30, 255));
    const std::string first = drawn(keeping, dest, d, &kept);
    ASSERT_TRUE(kept.mKnown);
    c.change(d, own);
    const std::string again = drawn(keeping, dest, d, &kept);
    RecordingImage freshImage{200, 100};
    Graphics fresh(&freshImage);
    fresh.SetFont(&own);
    fresh.SetColor(RgbaColor(10, 20, 30, 255));
    EXPECT_EQ(again, drawn(fresh, freshImage, d, nullptr));
    EXPECT_NE(again.find('('), std::string::npos);
  }
}

}  // namespace
}  // namespace Orvo
