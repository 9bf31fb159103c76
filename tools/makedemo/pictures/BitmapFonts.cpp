/*
 * Turns the pixel glyphs into two kinds of font, each a picture with its characters side by side
 * in one row and a text that gives their widths. Both makers trim the glyphs to their inked
 * columns, add up the advances to size the picture, then draw from left to right by the same
 * advances. Picture and text agree only while both passes keep the same glyph order and advance
 * formula. No state is kept between calls.
 */
#include "tools/makedemo/pictures/BitmapFonts.h"

#include <algorithm>
#include <vector>

#include "tools/makedemo/PixelGlyphs.h"

namespace demo {

namespace {

struct Trimmed {
  char32_t ch;
  int first;  // first inked column
  int count;  // inked columns
};

Trimmed Trim(char32_t ch) {
  const std::vector<std::string> rows = GlyphRows(ch);
  // Start beyond both ends, so the first inked cell sets both bounds. Ink in columns 1 to 3 gives
  // first 1 and count 3.
  int first = kGlyphColumns;
  int last = -1;
  for (const std::string& row : rows)
    for (int c = 0; c < kGlyphColumns; ++c)
      if (row[c] == '#') {
        first = std::min(first, c);
        last = std::max(last, c);
      }
  // A glyph without ink keeps one blank column, so it still takes up room: an advance of two glyph
  // pixels with the spacing.
  if (last < 0) return {ch, 0, 1};
  return {ch, first, last - first + 1};
}

// Draws the glyph's inked columns at (x, 0); colour by row.
template <typename Shade>
void DrawGlyph(ImageLib::Image& image, int x, int scale, const Trimmed& glyph, Shade shade) {
  const std::vector<std::string> rows = GlyphRows(glyph.ch);
  for (int r = 0; r < kGlyphRows; ++r)
    for (int c = 0; c < glyph.count; ++c) {
      if (rows[r][glyph.first + c] != '#') continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          // The shade gets the picture's row, not the glyph's, so a gradient runs smoothly through
          // the enlarged pixels. Nothing is clipped here: the image must already hold the whole
          // glyph from x on.
          const int py = r * scale + dy;
          image.mBits[static_cast<size_t>(py) * image.mWidth + x + c * scale + dx] = shade(py);
        }
    }
}

// A code point as UTF-8, which the descriptor's writer turns into UTF-16.
std::string Utf8(char32_t ch) {
  // One to three bytes, enough for code points below 0x10000. U+0416 takes the middle branch and
  // becomes D0 96.
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | ch >> 6);
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | ch >> 12);
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

// How a character is written inside a quoted descriptor value.
// A single quote goes inside double quotes; a backslash is escaped.
std::string Quoted(char32_t ch) {
  if (ch == U'\'') return "\"'\"";
  if (ch == U'\\') return "'\\\\'";
  return "'" + Utf8(ch) + "'";
}

}  // namespace

DescriptorFont MakeDescriptorFont(int scale, const std::string& atlasName, const std::string& title,
                                  const std::string& ink) {
  std::vector<Trimmed> glyphs;
  for (char32_t ch : GlyphCharacters()) glyphs.push_back(Trim(ch));
  int width = 0;
  std::string chars, widths;
  for (const Trimmed& glyph : glyphs) {
    // The extra column is the spacing to the next glyph: 5 inked columns at scale 3 advance by 18
    // pixels.
    const int advance = (glyph.count + 1) * scale;
    width += advance;
    chars += (chars.empty() ? "" : " ") + Quoted(glyph.ch);
    widths += (widths.empty() ? "" : " ") + std::to_string(advance);
  }
  const int height = kGlyphRows * scale;
  DescriptorFont font;
  font.atlas = ImageLib::Image::Create(width, height);
  int x = 0;
  for (const Trimmed& glyph : glyphs) {
    // Plain white, so that each layer's colour multiplier alone decides the colour it shows.
    DrawGlyph(*font.atlas, x, scale, glyph, [](int) { return 0xFFFFFFFFu; });
    x += (glyph.count + 1) * scale;
  }
  const std::string s = std::to_string(scale);
  // The rectangles are cut from the atlas by the running widths, so Glyphs and Widths must list
  // the characters in drawing order. Shadow must be complete before Face and Glow are made from
  // it; they then change only what differs. The base orders put Glow (-2) under Shadow (-1) under
  // Face (0).
  font.descriptor =
      "# " + title + ": our pixel glyphs at " + s + " screen pixels per glyph pixel,\n"
      "# a soft shadow layer drawn under the " + (ink.empty() ? std::string("white") : "inked") + " face.\n"
      "SetDefaultPointSize " + std::to_string(height * 3 / 4) + ";\n"
      "Define Glyphs (" + chars + ");\n"
      "Define Widths (" + widths + ");\n"
      "CreateHorzSpanRectList GlyphRects (0, 0, 0, " + std::to_string(height) + ") Widths;\n"
      "\n"
      "CreateLayer Shadow;\n"
      "LayerSetImage Shadow '" + atlasName + "';\n"
      "LayerSetImageMap Shadow Glyphs GlyphRects;\n"
      "LayerSetCharWidths Shadow Glyphs Widths;\n"
      "LayerSetCharWidths Shadow (' ') (" + std::to_string(4 * scale) + ");\n"
      "LayerSetAscent Shadow " + std::to_string(kGlyphBaseline * scale) + ";\n"
      "LayerSetLineSpacingOffset Shadow " + s + ";\n"
      "LayerSetOffset Shadow (" + s + ", " + s + ");\n"
      "LayerSetColorMult Shadow " + std::string(ink.empty() ? "(0, 0, 0, 0.6)" : "(1, 0.95, 0.8, 0.35)") + ";\n"
      "LayerSetBaseOrder Shadow -1;\n"
      "\n"
      "CreateLayerFrom Face Shadow;\n"
      "LayerSetOffset Face (0, 0);\n"
      "LayerSetColorMult Face " + (ink.empty() ? std::string("0xFFFFFFFF") : ink) + ";\n"
      "LayerSetBaseOrder Face 0;\n"
      "\n"
      "# With the tag GLOW a golden fringe shows above and left of the face.\n"
      "CreateLayerFrom Glow Shadow;\n"
      "LayerRequireTags Glow ('GLOW');\n"
      "LayerSetOffset Glow (-1, -1);\n"
      "LayerSetColorMult Glow (1, 0.8, 0.3, 0.8);\n"
      "LayerSetBaseOrder Glow -2;\n";
  return font;
}

StripFont MakeStripFont(int scale, const std::string& characters) {
  std::vector<Trimmed> glyphs;
  for (char ch : characters) glyphs.push_back(Trim(ch));
  int width = 0;
  for (const Trimmed& glyph : glyphs) width += (glyph.count + 1) * scale;
  const int height = kGlyphRows * scale;
  StripFont font;
  font.strip = ImageLib::Image::Create(width, height);
  // The first line holds the space's width and the ascent; at scale 2 the space is 8 pixels wide.
  font.widths = std::to_string(4 * scale) + " " + std::to_string(kGlyphBaseline * scale) + "\n";
  auto gold = [height](int y) {
    // t runs from 0 in the top row to 255 in the bottom one, taking the colour from (255, 225,
    // 120) to (215, 120, 30). The max keeps a one-row strip from dividing by zero.
    const uint32_t t = static_cast<uint32_t>(y * 255 / std::max(1, height - 1));
    const uint32_t r = 255 - t * 40 / 255, g = 225 - t * 105 / 255, b = 120 - t * 90 / 255;
    return 0xFF000000u | r << 16 | g << 8 | b;
  };
  int x = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Trimmed& glyph = glyphs[i];
    DrawGlyph(*font.strip, x, scale, glyph, gold);
    const int advance = (glyph.count + 1) * scale;
    // Glyph i was trimmed from character i, so one index serves both; a character given twice is
    // drawn and listed twice.
    font.widths += std::string(1, characters[i]) + " " + std::to_string(advance) + "\n";
    x += advance;
  }
  return font;
}

}  // namespace demo
