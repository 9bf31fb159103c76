/*
 * Paints pictures in code, without source images: each painter fills a Canvas pixel by pixel or
 * with rectangles, discs and triangles, then returns it through ToImage. Shapes on a see-through
 * ground call ClearTransparent before they draw, while the full backdrops start from a ready
 * picture that ToCanvas unpacks. The lettering goes through DrawLettering, so changing it alters
 * the titles, the buttons and the text other code paints with PaintLetteringOn. Later drawing
 * covers earlier drawing, so the order is shadow before letters, rim before face, and darkening
 * before the title. The painters share no state, and their noise and hashes take seeds, fixed here
 * or passed in by the caller.
 */
#include "tools/makedemo/frontend/FrontEndPictures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/pictures/LocationPictures.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/PixelGlyphs.h"
#include "tools/makedemo/pictures/TitlePicture.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Width of the lettering in dots: 6 per character (5 and a gap).
int LetteringDots(const std::string& text) { return static_cast<int>(text.size()) * (kGlyphColumns + 1) - 1; }

// Draws each '#' of a glyph as a square of scale by scale pixels and leaves the other dots
// untouched, so the ground shows through. It reads kGlyphColumns characters from each glyph row,
// so no row may be shorter. At scale 3 the next character starts 18 pixels further right.
void DrawLettering(Canvas& canvas, const std::string& text, int left, int top, int scale, const Color& color,
                   double opacity) {
  int x = left;
  for (char ch : text) {
    const std::vector<std::string> rows = GlyphRows(ch);
    for (size_t row = 0; row < rows.size(); ++row) {
      for (int col = 0; col < kGlyphColumns; ++col) {
        if (rows[row][col] != '#') continue;
        canvas.FillRect(x + col * scale, top + static_cast<int>(row) * scale, scale, scale, color, opacity);
      }
    }
    x += (kGlyphColumns + 1) * scale;
  }
}

// Lettering centred on a row, with a soft dark shadow.
void CentredLettering(Canvas& canvas, const std::string& text, int centreY, int scale, const Color& color) {
  // "SILVAQUEN" has 53 dots, so at scale 14 it is 742 pixels wide and starts at 269 on a canvas of
  // 1280. Text wider than the canvas gives a negative left.
  const int left = (canvas.Width() - LetteringDots(text) * scale) / 2;
  const int top = centreY - kGlyphBaseline * scale / 2;
  // The shadow goes first so that the letters cover it. Its offset is half a dot in whole pixels,
  // so at scale 1 it would lie exactly under the letters.
  DrawLettering(canvas, text, left + scale / 2, top + scale / 2, scale, Color{0, 0, 0}, 0.55);
  DrawLettering(canvas, text, left, top, scale, color, 1.0);
}

// A picture into a canvas, to paint over it.
Canvas ToCanvas(const Picture& picture) {
  // The picture is used without a null check, so the caller must pass one that exists.
  Canvas canvas(picture->GetWidth(), picture->GetHeight());
  const uint32_t* bits = picture->GetBits();
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      // Pixels are packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, row
      // after row without padding. The top byte is not read, so any transparency of the source is
      // lost.
      const uint32_t p = bits[y * canvas.Width() + x];
      canvas.At(x, y) = Color{((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0};
    }
  }
  return canvas;
}

// Multiplies what is already on the canvas, so the backdrops call it before their title, which
// then keeps its full brightness.
void Darken(Canvas& canvas, double factor) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) canvas.At(x, y) = Scale(canvas.At(x, y), factor);
  }
}

// The studio card: a dark forest green with a tree of painted discs.
Picture StudioCard(int width, int height) {
  Canvas canvas(width, height);
  // Sizes of the tree and the lettering are given for a height of 768 and scaled by this factor.
  const double s = height / 768.0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The distance from a point above the middle is measured in picture widths, with the
      // vertical part stretched by 1.2. Level with that point, the left edge has d = 0.5 and so is
      // 0.8 of the way to the dark colour, before the grain.
      const double d = std::hypot(x - width / 2.0, (y - height * 0.42) * 1.2) / width;
      const double grain = 0.06 * Fractal(x / 90.0, y / 90.0, 4, 5);
      canvas.At(x, y) = Mix(Color{0.10, 0.24, 0.18}, Color{0.02, 0.05, 0.05}, Clamp01(d * 1.6 + grain));
    }
  }
  // Trunk and a crown of overlapping discs in autumn and spring colours.
  const double cx = width / 2.0, baseY = height * 0.62;
  canvas.FillTriangle(cx - 18 * s, baseY, cx + 18 * s, baseY, cx, baseY - 200 * s, Color{0.30, 0.20, 0.10}, 1);
  for (int i = 0; i < 60; ++i) {
    // The second argument of Hash2 separates the draws for one disc, so angle, distance, colour
    // and size vary independently. Reusing a number would tie two of them together.
    const double angle = (Hash2(i, 1, 77) % 3600) / 3600.0 * 2 * kPi;
    // Distances are spread evenly along the radius and not over the area, so the discs crowd
    // towards the middle of the crown.
    const double radius = (Hash2(i, 2, 77) % 1000) / 1000.0 * 120 * s;
    const Color leaf = Mix(Color{0.25, 0.55, 0.20}, Color{0.85, 0.60, 0.15}, (Hash2(i, 3, 77) % 100) / 100.0);
    canvas.FillDisc(cx + std::cos(angle) * radius * 1.3, baseY - 230 * s + std::sin(angle) * radius,
                    (26 + Hash2(i, 4, 77) % 20) * s, leaf, 0.85);
  }
  // This smoothing filter gives the painted look. It runs before the lettering, which would
  // otherwise lose its sharp dots.
  canvas.Kuwahara(2);
  CentredLettering(canvas, "A SILVAQUEN PRODUCTION", static_cast<int>(height * 0.8), static_cast<int>(6 * s),
                   Color{0.95, 0.88, 0.65});
  return canvas.ToImage();
}

// The opacity is (1 - d) to the power of falloff, where d is 0 at the centre and 1 at the circle
// touching the edges. Halfway out, a falloff of 2 gives 0.25 and 3 gives 0.125, so a higher value
// makes a tighter glow.
Picture SoftDisc(int size, const Color& inner, const Color& outer, double falloff) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
      // The corners have d above 1. Clamping before pow keeps the base from going negative, which
      // with a fractional falloff such as 1.5 would give NaN.
      canvas.Blend(x, y, Mix(inner, outer, d), std::pow(Clamp01(1 - d), falloff));
    }
  }
  return canvas.ToImage();
}

// A four-pointed star: a bright centre with two crossed rays.
Picture Star(int size, const Color& color) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = std::fabs(x + 0.5 - c) / c, dy = std::fabs(y + 0.5 - c) / c;
      // Each ray fades along its whole length but eight times as fast across it. With size 64 it
      // is gone 4 pixels from its axis and reaches 32 pixels along it. Taking the larger of the
      // two keeps the crossing from adding up.
      const double ray = std::max(Clamp01(1 - dx) * Clamp01(1 - dy * 8), Clamp01(1 - dy) * Clamp01(1 - dx * 8));
      // The round core ends at 0.4 of the half size and fills the middle where the rays cross.
      const double core = Clamp01(1 - std::hypot(dx, dy) * 2.5);
      canvas.Blend(x, y, Mix(Color{1, 1, 1}, color, Clamp01(std::hypot(dx, dy))), Clamp01(ray + core));
    }
  }
  return canvas.ToImage();
}

// A ragged puff of noise (dust, smoke, fog).
Picture Puff(int size, const Color& color, uint32_t seed, double density) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
      // Coordinates are divided by the size, so the noise keeps the same pattern when the puff is
      // painted larger or smaller.
      const double n = Fractal(x * 4.0 / size, y * 4.0 / size, 4, seed);
      // The round mask is full out to d of about 0.29 and falls to zero at the rim. The noise mask
      // leaves holes where n is below about 0.07 and is full from about 0.73, which makes the edge
      // ragged.
      canvas.Blend(x, y, Scale(color, 0.8 + 0.4 * n), density * Clamp01((1 - d) * 1.4) * Clamp01(n * 1.5 - 0.1));
    }
  }
  return canvas.ToImage();
}

// Turns each pixel into the leaf's own axes, u along it and v across it, both in half sizes. The
// half width 0.45 * (1 - u * u) is widest in the middle and shrinks to a point at both ends; turn
// is in radians.
Picture LeafShape(int size, const Color& color, double turn) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0, ca = std::cos(turn), sa = std::sin(turn);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double u = ((x + 0.5 - c) * ca + (y + 0.5 - c) * sa) / c;
      const double v = (-(x + 0.5 - c) * sa + (y + 0.5 - c) * ca) / c;
      const double half = 0.45 * (1 - u * u);  // leaf outline
      if (std::fabs(u) >= 1 || std::fabs(v) >= half) continue;
      const double vein = std::fabs(v) < 0.04 ? 0.7 : 1.0;
      // The factor 12 makes a soft edge: opacity rises from 0 at the outline to 1 about 0.083 half
      // sizes inside it.
      canvas.Blend(x, y, Scale(color, vein * (0.85 + 0.15 * u)), Clamp01((half - std::fabs(v)) * 12));
    }
  }
  return canvas.ToImage();
}

// A fan of six triangles around the centre, each a step lighter than the one before, which reads
// as facets. The seed changes the outline but not the shading.
Picture StoneChip(int size, uint32_t seed) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  double px[6], py[6];
  for (int i = 0; i < 6; ++i) {
    // Corners stand 60 degrees apart and shift by at most 0.33 radians, about 19 degrees. They
    // therefore stay in order and the triangles do not cross; a much larger shift would break
    // that.
    const double a = i * kPi / 3 + (Hash2(i, 1, seed) % 100) / 300.0;
    // The radius runs from 0.55 to about 0.95 of the half size, so the corners stay inside the
    // picture.
    const double r = c * (0.55 + (Hash2(i, 2, seed) % 100) / 250.0);
    px[i] = c + std::cos(a) * r;
    py[i] = c + std::sin(a) * r;
  }
  for (int i = 0; i < 6; ++i) {
    const double shade = 0.45 + 0.1 * i;
    // The remainder joins the last corner back to the first and closes the outline.
    canvas.FillTriangle(c, c, px[i], py[i], px[(i + 1) % 6], py[(i + 1) % 6], Color{shade, shade * 0.95, shade * 0.85}, 1);
  }
  return canvas.ToImage();
}

// A triangle for the tip and a disc for the round bottom, which reaches down to 0.92 of the size.
// The white highlight comes last so that it lies on top.
Picture Drop(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillTriangle(c, size * 0.05, c - size * 0.28, size * 0.6, c + size * 0.28, size * 0.6, Color{0.55, 0.75, 0.95}, 0.8);
  canvas.FillDisc(c, size * 0.62, size * 0.3, Color{0.55, 0.75, 0.95}, 0.8);
  canvas.FillDisc(c - size * 0.1, size * 0.58, size * 0.08, Color{1, 1, 1}, 0.9);
  return canvas.ToImage();
}

Picture Ray(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = std::fabs(x + 0.5 - c) / c, dy = (y + 0.5) / size;
      // Across, the beam fades out a third of the half size from its axis. Down the picture the
      // sine rises from near 0 at the top to 1 in the middle and back, so neither end has a hard
      // cut.
      canvas.Blend(x, y, Color{1, 0.95, 0.8}, Clamp01(1 - dx * 3) * std::sin(kPi * dy));
    }
  }
  return canvas.ToImage();
}

}  // namespace

// Zero gives the title picture; any other number gives the studio card.
Picture PaintSplash(int number, int width, int height) {
  if (number != 0) return StudioCard(width, height);
  Canvas canvas = ToCanvas(PaintTitlePicture(width, height));
  // The scale is cut to a whole number: 14 at a height of 768, but 13 at 720 (13.125).
  CentredLettering(canvas, "SILVAQUEN", static_cast<int>(height * 0.2), static_cast<int>(14 * height / 768.0),
                   Color{1.0, 0.93, 0.72});
  return canvas.ToImage();
}

// The title is centred on the width of the picture that comes back, which may be wider than the
// width asked for. Its scale is fixed at 12, so it takes 636 pixels whatever the size.
Picture PaintLoadingBackdrop(int width, int height) {
  Canvas canvas = ToCanvas(PaintWideTitlePicture(width, height));
  Darken(canvas, 0.55);
  CentredLettering(canvas, "SILVAQUEN", static_cast<int>(height * 0.25), 12, Color{1.0, 0.93, 0.72});
  return canvas.ToImage();
}

// Works like the loading backdrop but darkens less, so the glade stays easier to see behind the
// menu.
Picture PaintMenuBackdrop(int width, int height) {
  Canvas canvas = ToCanvas(PaintGlade(width, height));
  Darken(canvas, 0.8);
  CentredLettering(canvas, "SILVAQUEN", static_cast<int>(height * 0.21), 12, Color{1.0, 0.93, 0.72});
  return canvas.ToImage();
}

// The picture is one dot larger each way than the letters, to hold the shadow that lies one dot
// right and down. LetteringWidth and LetteringHeight repeat this sum and must change with it.
Picture PaintLettering(const std::string& text, int scale, double r, double g, double b) {
  Canvas canvas(LetteringDots(text) * scale + scale, kGlyphRows * scale + scale);
  canvas.ClearTransparent();
  DrawLettering(canvas, text, scale, scale, scale, Color{0, 0, 0}, 0.6);
  DrawLettering(canvas, text, 0, 0, scale, Color{r, g, b}, 1.0);
  return canvas.ToImage();
}

// Includes the dot for the shadow. Code that draws with PaintLetteringOn, which has no shadow,
// subtracts scale to get the letters alone: "Hall" at scale 2 gives 48, less 2 is 46.
int LetteringWidth(const std::string& text, int scale) { return LetteringDots(text) * scale + scale; }

void PaintLetteringOn(Canvas& canvas, const std::string& text, int left, int top, int scale, const Color& color) {
  DrawLettering(canvas, text, left, top, scale, color, 1.0);
}

int LetteringHeight(int scale) { return kGlyphRows * scale + scale; }

// The dark inside is laid over a full gold rectangle, which leaves a rim 3 pixels wide. Both sides
// must therefore be more than 6.
Picture PaintBarFrame(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, width, height, Color{0.85, 0.72, 0.45}, 1);
  canvas.FillRect(3, 3, width - 6, height - 6, Color{0.08, 0.07, 0.06}, 1);
  return canvas.ToImage();
}

Picture PaintBarFill(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    // The max keeps a bar of one row from dividing by zero; it then takes the top colour.
    const double t = static_cast<double>(y) / std::max(1, height - 1);
    for (int x = 0; x < width; ++x) canvas.At(x, y) = Mix(Color{1.0, 0.85, 0.45}, Color{0.75, 0.45, 0.12}, t);
  }
  return canvas.ToImage();
}

// The resource rows that use these strips declare four columns, so the number of cells here must
// match. Two pixels around each button stay transparent.
Picture PaintButtonStrip(const std::string& text, int cellWidth, int cellHeight) {
  Canvas canvas(cellWidth * 4, cellHeight);
  canvas.ClearTransparent();
  const Color faces[4] = {{0.35, 0.33, 0.30}, {0.45, 0.30, 0.15}, {0.65, 0.45, 0.20}, {0.30, 0.20, 0.10}};
  for (int cell = 0; cell < 4; ++cell) {
    const int left = cell * cellWidth;
    canvas.FillRect(left + 2, 2, cellWidth - 4, cellHeight - 4, Color{0.85, 0.72, 0.45}, 1);
    canvas.FillRect(left + 5, 5, cellWidth - 10, cellHeight - 10, faces[cell], 1);
    const int scale = 3;
    // The pressed cell moves its text 2 pixels right and down, as if pushed in. Nothing clips text
    // to its cell: "JOURNAL" is 123 pixels wide in a cell of 136 and starts at 6, or at 8 when
    // pressed, where it ends just at the face's edge. Longer text needs a wider cell.
    const int textLeft = left + (cellWidth - LetteringDots(text) * scale) / 2 + (cell == 3 ? 2 : 0);
    const int textTop = (cellHeight - kGlyphBaseline * scale) / 2 + (cell == 3 ? 2 : 0);
    DrawLettering(canvas, text, textLeft, textTop, scale, cell == 0 ? Color{0.6, 0.6, 0.6} : Color{1, 0.95, 0.8}, 1);
  }
  return canvas.ToImage();
}

namespace {

// The arrow every cursor picture starts from, pixel by pixel: '#' the dark
// rim, '+' the light body. Its point is the picture's top left pixel, the
// place where the game puts the pointer and so where a click lands.
constexpr const char* kArrowRows[] = {
    "#",
    "##",
    "#+#",
    "#++#",
    "#+++#",
    "#++++#",
    "#+++++#",
    "#++++++#",
    "#+++++++#",
    "#++++++++#",
    "#+++++++++#",
    "#++++++++++#",
    "#+++++++++++#",
    "#++++++++++++#",
    "#+++++++#######",
    "#+++#+++#",
    "#++##+++#",
    "#+#  #+++#",
    "##   #+++#",
    "#     #+++#",
    "      #+++#",
    "       #+++#",
    "       #+++#",
    "        ###",
};

// One character is one pixel at any canvas size, so the arrow is not scaled. It needs at least 15
// by 24 pixels to show whole, and the spaces in the rows stay transparent.
void DrawArrow(Canvas& canvas) {
  for (size_t y = 0; y < std::size(kArrowRows); ++y) {
    const std::string row = kArrowRows[y];
    for (size_t x = 0; x < row.size(); ++x) {
      if (row[x] == '#') canvas.FillRect(static_cast<double>(x), static_cast<double>(y), 1, 1, Color{0.1, 0.08, 0.05}, 1);
      if (row[x] == '+') canvas.FillRect(static_cast<double>(x), static_cast<double>(y), 1, 1, Color{1.0, 0.9, 0.6}, 1);
    }
  }
}

}  // namespace

Picture PaintCursor(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  DrawArrow(canvas);
  return canvas.ToImage();
}

// The arrow with a sign at its lower right that says what a click does
// there: a green disc for taking or using, a lens for looking.
Picture PaintCursorWithSign(int size, bool lens) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double s = size;
  DrawArrow(canvas);
  // The sign spans 0.5 to 0.94 of the size both ways. At 32 that is from 16 to about 30, clear of
  // the arrow's point in the opposite corner.
  const double cx = s * 0.72, cy = s * 0.72, r = s * 0.22;
  if (lens) {
    // The handle starts inside the disc and runs to the bottom right corner. It is drawn before
    // the disc, which hides its blunt start.
    canvas.FillTriangle(cx + r * 0.5, cy + r * 0.7, cx + r * 0.7, cy + r * 0.5, s - 1, s - 1, Color{0.1, 0.08, 0.05}, 1);
    canvas.FillDisc(cx, cy, r, Color{0.1, 0.08, 0.05}, 1);
    // The rim is 2.5 pixels wide at any size, so the picture must be more than about 11 pixels for
    // a coloured middle to remain.
    canvas.FillDisc(cx, cy, r - 2.5, Color{0.65, 0.85, 1.0}, 1);
  } else {
    canvas.FillDisc(cx, cy, r, Color{0.1, 0.08, 0.05}, 1);
    canvas.FillDisc(cx, cy, r - 2.5, Color{0.35, 0.8, 0.3}, 1);
  }
  return canvas.ToImage();
}

Picture PaintMenuGlow(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const double cx = width / 2.0, cy = height / 2.0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each axis is divided by its own half length, so the glow is an ellipse that reaches zero
      // at all four edges, whatever the proportions.
      const double d = std::hypot((x + 0.5 - cx) / cx, (y + 0.5 - cy) / cy);
      canvas.Blend(x, y, Mix(Color{1.0, 0.92, 0.6}, Color{0.9, 0.55, 0.15}, d), std::pow(Clamp01(1 - d), 0.9));
    }
  }
  return canvas.ToImage();
}

Picture PaintSparkle(int size) { return Star(size, Color{1.0, 0.85, 0.4}); }

// Dark bark brown inside a gold rim, lighter towards the top.
Picture PaintDialogPanel(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, width, height, Color{0.85, 0.72, 0.45}, 1);
  canvas.FillRect(4, 4, width - 8, height - 8, Color{0.35, 0.26, 0.14}, 1);
  // Starting 8 pixels in leaves the gold rim and a lighter band, 4 pixels each, untouched.
  for (int y = 8; y < height - 8; ++y) {
    const double t = static_cast<double>(y) / height;
    for (int x = 8; x < width - 8; ++x) {
      // The noise is stretched four times as long down as across, which makes upright streaks like
      // wood grain.
      const double grain = 0.04 * Fractal(x / 40.0, y / 160.0, 3, 11);
      canvas.At(x, y) = Mix(Color{0.24, 0.17, 0.10}, Color{0.12, 0.08, 0.05}, Clamp01(t + grain));
    }
  }
  return canvas.ToImage();
}

Picture PaintSliderBar(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, width, height, Color{0.85, 0.72, 0.45}, 1);
  canvas.FillRect(2, 2, width - 4, height - 4, Color{0.08, 0.06, 0.04}, 1);
  return canvas.ToImage();
}

Picture PaintSliderKnob(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  // Two discs give a dark rim about 2.5 pixels wide, and a small pale one set up and to the left
  // gives the shine. The size must be above 6 for the inner disc to have a radius.
  canvas.FillDisc(c, c, c - 0.5, Color{0.55, 0.35, 0.12}, 1);
  canvas.FillDisc(c, c, c - 3, Color{1.0, 0.85, 0.45}, 1);
  canvas.FillDisc(c - 2, c - 2, c / 3, Color{1, 1, 0.9}, 0.7);
  return canvas.ToImage();
}

Picture PaintCheckBoxStrip(int size) {
  Canvas canvas(size * 2, size);
  canvas.ClearTransparent();
  for (int cell = 0; cell < 2; ++cell) {
    const int left = cell * size;
    canvas.FillRect(left + 1, 1, size - 2, size - 2, Color{0.85, 0.72, 0.45}, 1);
    canvas.FillRect(left + 4, 4, size - 8, size - 8, Color{0.08, 0.06, 0.04}, 1);
    // The first cell stays empty as the unchecked state, so only the second gets the tick.
    if (cell == 0) continue;
    // A tick of two strokes.
    const double s = size;
    // Each stroke is a quadrilateral made of two triangles. All four triangles share the corner at
    // (0.45, 0.75), the bottom of the tick, so the strokes meet without a gap.
    canvas.FillTriangle(left + s * 0.2, s * 0.5, left + s * 0.3, s * 0.4, left + s * 0.45, s * 0.75,
                        Color{1.0, 0.85, 0.4}, 1);
    canvas.FillTriangle(left + s * 0.3, s * 0.4, left + s * 0.45, s * 0.6, left + s * 0.45, s * 0.75,
                        Color{1.0, 0.85, 0.4}, 1);
    canvas.FillTriangle(left + s * 0.45, s * 0.6, left + s * 0.8, s * 0.2, left + s * 0.45, s * 0.75,
                        Color{1.0, 0.85, 0.4}, 1);
    canvas.FillTriangle(left + s * 0.8, s * 0.2, left + s * 0.85, s * 0.3, left + s * 0.45, s * 0.75,
                        Color{1.0, 0.85, 0.4}, 1);
  }
  return canvas.ToImage();
}

Picture PaintInsetField(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, width, height, Color{0.55, 0.45, 0.28}, 1);
  // An opacity of 0.9 lets a little of the rim's colour through, so the field looks slightly
  // warmer than its own colour.
  canvas.FillRect(2, 2, width - 4, height - 4, Color{0.06, 0.05, 0.04}, 0.9);
  return canvas.ToImage();
}

// Names must match exactly, and callers must be ready for the null at the end. The leaves differ
// by colour and turn, the chips by seed alone, and both drop names give the same shape at the size
// asked for.
Picture PaintParticleImage(const std::string& name, int size) {
  if (name == "rocket_spark") return Star(size, Color{0.7, 0.75, 1.0});
  if (name == "firework_spark") return SoftDisc(size, Color{1, 1, 0.9}, Color{1.0, 0.7, 0.3}, 2.0);
  if (name == "bomb_spark") return Star(size, Color{1.0, 0.6, 0.2});
  if (name == "bonus_glow") return SoftDisc(size, Color{1, 0.95, 0.8}, Color{1.0, 0.8, 0.4}, 1.5);
  if (name == "glow_spot") return SoftDisc(size, Color{1, 1, 1}, Color{0.9, 0.9, 1.0}, 3.0);
  if (name == "ray2") return Ray(size);
  if (name == "bomb_dust") return Puff(size, Color{0.75, 0.68, 0.58}, 31, 0.9);
  if (name == "bomb_cloud") return Puff(size, Color{0.85, 0.85, 0.85}, 37, 0.8);
  if (name == "hint_cloud") return Puff(size, Color{1, 1, 1}, 41, 0.7);
  if (name == "leaf1") return LeafShape(size, Color{0.35, 0.60, 0.20}, 0.3);
  if (name == "leaf2") return LeafShape(size, Color{0.80, 0.55, 0.15}, 1.2);
  if (name == "leaf3") return LeafShape(size, Color{0.70, 0.25, 0.12}, 2.1);
  if (name == "stone_debris1") return StoneChip(size, 3);
  if (name == "stone_debris2") return StoneChip(size, 9);
  if (name == "kroshki") return StoneChip(size, 15);
  if (name == "attack_2") return Star(size, Color{0.9, 0.3, 0.2});
  if (name == "attack_4") return Star(size, Color{0.4, 0.3, 0.9});
  if (name == "drop_big" || name == "drop_small") return Drop(size);
  return nullptr;
}

}  // namespace demo
