/*
 * Checks how Graphics lays out tagged and wrapped text, using a font whose widths and line metrics
 * can be added up by hand. A test attaches the font to a Graphics and makes a draw call; Graphics
 * splits the text into pieces and hands them to the font, which stores them instead of painting.
 * The assertions read the stored pieces, the returned width or height and the colour left in the
 * Graphics. The list grows across calls on one font, so an index into it follows the order of
 * drawing.
 */
#include <gtest/gtest.h>

#include "recording_image.h"
#include "render/font/Font.h"
#include "render/graphics/Graphics.h"

namespace Orvo {
namespace {

using test::RecordingImage;

// Every character 10 pixels wide except the blank (4); records each string
// drawn with its position and colour.
class FixedFont : public Font {
 public:
  struct Drawn {
    std::wstring text;
    int32_t x;
    int32_t y;
    RgbaColor color;
  };

  // The first baseline of wrapped text falls at ascent less padding, 8 - 1 = 7, below the top, and
  // a single line is 7 + 4 = 11 high.
  FixedFont() {
    mAscent = 8;
    mAscentPadding = 1;
    mHeight = 12;
    mLineSpacingOffset = 3;  // line spacing 15, descent 4
  }
  int32_t StringWidth(const std::wstring& text) override {
    int32_t w = 0;
    for (wchar_t ch : text) w += ch == L' ' ? 4 : 10;
    return w;
  }
  void DrawString(Graphics*, int32_t x, int32_t y, const std::wstring& text, const RgbaColor& color,
                  const IntRect&) override {
    if (!text.empty()) drawn.push_back({text, x, y, color});
  }
  Font* Duplicate() override { return new FixedFont(*this); }

  std::wstring Joined() const {
    std::wstring all;
    for (const auto& d : drawn) all += d.text + L"|";
    return all;
  }

  std::vector<Drawn> drawn;
};

TEST(ColorTags, TagsSwitchColourAndKeepTheAlpha) {
  RecordingImage image(200, 100);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  g.SetColor(RgbaColor(1, 2, 3, 200));
  // The tag has no width: "a" takes 5 to 15 and "b" starts at 15. The result is the width drawn,
  // 20, not the end position 25.
  const int32_t width = g.DrawColorTaggedString(L"a^FF0000^b", 5, 20, 0, -1);
  ASSERT_EQ(font.drawn.size(), 2u);
  EXPECT_EQ(font.drawn[0].text, L"a");
  EXPECT_EQ(font.drawn[0].color, RgbaColor(1, 2, 3, 200));
  EXPECT_EQ(font.drawn[1].text, L"b");
  EXPECT_EQ(font.drawn[1].x, 15);
  EXPECT_EQ(font.drawn[1].color, RgbaColor(255, 0, 0, 200));
  EXPECT_EQ(width, 20);
  EXPECT_EQ(g.GetColor(), RgbaColor(255, 0, 0, 200));  // the last tag stays
}

struct TagCase {
  const char* name;
  std::wstring text;
  bool tagsOn;
  std::wstring drawn;  // pieces joined by '|'
  int32_t width;
  RgbaColor lastColor;
};

TEST(ColorTags, TagTable) {
  const RgbaColor start(10, 20, 30, 255);
  const TagCase cases[] = {
      {"two carets stand for one", L"a^^b", true, L"a^b|", 30, start},
      {"a cut-off tag ends the text", L"ab^12", true, L"ab|", 20, start},
      {"oldclr returns to the previous colour", L"^00FF00^x^oldclr^y", true, L"x|y|", 20, start},
      {"a word starting with o selects black", L"^ocean!^x", true, L"x|", 10, RgbaColor(0, 0, 0, 255)},
      {"non-hex digits count as zero", L"^1z2y3x^x", true, L"x|", 10, RgbaColor(0x10, 0x20, 0x30, 255)},
      {"tags off draw every caret", L"a^FF0000^b", false, L"a^FF0000^b|", 100, start},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingImage image(200, 100);
    FixedFont font;
    Graphics g(&image);
    g.SetFont(&font);
    g.SetColor(start);
    g.GetState().mWriteColoredString = c.tagsOn;
    EXPECT_EQ(g.DrawColorTaggedString(c.text, 0, 0, 0, -1), c.width);
    EXPECT_EQ(font.Joined(), c.drawn);
    // back() needs a non-empty list, so a row added to the table must draw at least one piece.
    EXPECT_EQ(font.drawn.back().color, c.lastColor);
  }
}

TEST(ColorTags, OldclrUsesThePreviousColourGiven) {
  RecordingImage image(200, 100);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  // The last argument is the colour that oldclr goes back to. Its top byte is zero, yet "d" is
  // expected with alpha 255, so the alpha is not taken from it.
  g.DrawColorTaggedString(L"^FF0000^abc^oldclr^d", 0, 0, 0, -1, true, 0, -1, 0x00123456);
  ASSERT_EQ(font.drawn.size(), 2u);
  EXPECT_EQ(font.drawn[0].color, RgbaColor(255, 0, 0, 255));
  EXPECT_EQ(font.drawn[1].color, RgbaColor(0x12, 0x34, 0x56, 255));
}

TEST(ColorTags, JustificationAndSpans) {
  RecordingImage image(200, 100);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  EXPECT_EQ(g.DrawColorTaggedString(L"abc", 100, 0, 51, 0), 30);
  EXPECT_EQ(font.drawn[0].x, 110);  // (51 - 30) / 2 truncates
  // With 0 the text is centred in the width given, and with 1 it ends at the right edge: 100 + 50
  // - 30 = 120.
  EXPECT_EQ(g.DrawColorTaggedString(L"abc", 100, 0, 50, 1), 30);
  EXPECT_EQ(font.drawn[1].x, 120);
  EXPECT_EQ(g.DrawColorTaggedString(L"abcdef", 0, 0, 0, -1, true, 2, 3), 30);
  EXPECT_EQ(font.drawn[2].text, L"cde");
  EXPECT_EQ(g.DrawColorTaggedString(L"abcdef", 0, 0, 0, -1, false, 4, 100), 20);
  EXPECT_EQ(font.drawn.size(), 3u);  // measuring draws nothing
}

TEST(WordWrap, TwoWordsOnTwoLines) {
  RecordingImage image(200, 200);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  // "one" is 30 wide; "one t" is 44: a width of 40 fits one but not one, the blank and t.
  const int32_t height = g.DrawWrappedString(IntRect(5, 10, 40, 0), L"one two");
  EXPECT_EQ(font.Joined(), L"one|two|");
  EXPECT_EQ(font.drawn[0].x, 5);
  EXPECT_EQ(font.drawn[0].y, 10 + 7);
  EXPECT_EQ(font.drawn[1].y, 10 + 7 + 15);
  EXPECT_EQ(height, 15 + 8 - 1 + 4);  // line spacing + ascent - padding + descent
}

TEST(WordWrap, TrailingNewlineCountsAnEmptyLine) {
  RecordingImage image(200, 200);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  // A text of n lines measures (n - 1) x 15 + 11. The newline at the end opens a third line,
  // giving 41 instead of 26.
  EXPECT_EQ(g.DrawWrappedString(IntRect(0, 0, 40, 0), L"one two\n"), 2 * 15 + 8 - 1 + 4);
  EXPECT_EQ(Graphics::GetWrappedStringHeight(&font, 40, L"one two"), 15 + 8 - 1 + 4);
  EXPECT_EQ(Graphics::GetWrappedStringHeight(&font, 400, L"one"), 8 - 1 + 4);
}

TEST(WordWrap, MaximumCharactersCutsTheText) {
  RecordingImage image(200, 200);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  g.DrawWrappedString(IntRect(0, 0, 40, 0), L"one two", -1, -1, nullptr, 5);
  EXPECT_EQ(font.Joined(), L"one|t|");
}

TEST(WordWrap, NewlineBreaksAndKeepsLeadingBlanks) {
  RecordingImage image(400, 200);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  int32_t widest = 0;
  // The 20 replaces the font's spacing of 15. Blanks after a newline stay and count towards the
  // width, 2 x 4 + 20 = 28, while the blank at a wrap is dropped.
  g.DrawWrappedString(IntRect(0, 0, 400, 0), L"ab\n  cd", 20, -1, &widest);
  EXPECT_EQ(font.Joined(), L"ab|  cd|");
  EXPECT_EQ(font.drawn[1].y, 7 + 20);
  EXPECT_EQ(widest, 28);
}

TEST(WordWrap, LongWordBreaksByCharacterAndTagsAreSkipped) {
  RecordingImage image(400, 200);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  g.SetColor(RgbaColor(9, 9, 9, 255));
  // Two characters take 20 of the 25 pixels and a third would need 30. The colour is put back
  // afterwards, unlike in DrawColorTaggedString, where the last tag stays.
  g.DrawWrappedString(IntRect(0, 0, 25, 0), L"^FF0000^abcde");
  // Tags have no width; a word wider than the line is cut after each fitting run.
  EXPECT_EQ(font.Joined(), L"ab|cd|e|");
  EXPECT_EQ(font.drawn[0].color, RgbaColor(255, 0, 0, 255));
  EXPECT_EQ(g.GetColor(), RgbaColor(9, 9, 9, 255));  // restored
}

TEST(WordWrap, OpaqueWhiteIsNotTakenForTheCurrentColour) {
  RecordingImage image(400, 200);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  g.SetColor(RgbaColor(255, 255, 255, 255));
  // Opaque white is 0xFFFFFFFF, the same 32 bits as -1. If it were read as a marker for the
  // current colour, "b" would come out in the green of the tag.
  g.DrawWrappedString(IntRect(0, 0, 400, 0), L"^00FF00^a^oldclr^b");
  ASSERT_EQ(font.drawn.size(), 2u);
  EXPECT_EQ(font.drawn[1].color, RgbaColor(255, 255, 255, 255));
}

TEST(WordWrap, LinesOutsideTheClipAreNotDrawn) {
  RecordingImage image(400, 40);
  FixedFont font;
  Graphics g(&image);
  g.SetFont(&font);
  // Two words would need 44 of the 40 pixels, so each word gets its own line. "ee" at 67 lies
  // beyond the limit of 55; "ff" at 82 does too, but it is the tail.
  g.DrawWrappedString(IntRect(0, 0, 40, 0), L"aa bb cc dd ee ff");
  // Lines at 7, 22, 37, 52 (below 40 + 15 still drawn), 67 skipped; the tail always drawn.
  EXPECT_EQ(font.Joined(), L"aa|bb|cc|dd|ff|");
}

}  // namespace
}  // namespace Orvo
