/*
 * Paints small procedural pictures and returns them as images. Each painter makes its own Canvas,
 * works back to front with shapes placed as fractions of size, and ends in ToImage. Cut-out
 * subjects start from ClearTransparent; full textures write At directly and keep the alpha of 1 a
 * new canvas has. Leaf, Moon and Lantern hold shared drawing code, so that a colour picture and
 * its separate alpha picture match when painted at the same size.
 */
#include "tools/makedemo/GalleryPictures.h"

#include <cmath>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/Noise.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A grey picture whose channels all hold the coverage (alpha partners are
// read from their lowest byte).
Picture GreyFromAlpha(const Canvas& canvas) {
  Canvas grey(canvas.Width(), canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      const double a = canvas.Alpha(x, y);
      grey.At(x, y) = Color{a, a, a};
    }
  return grey.ToImage();
}

Picture Opaque(Canvas canvas, const Color& background) {
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      canvas.At(x, y) = Mix(background, canvas.At(x, y), canvas.Alpha(x, y));
      canvas.Alpha(x, y) = 1;
    }
  return canvas.ToImage();
}

void Leaf(Canvas& canvas, int size) {
  canvas.ClearTransparent();
  const double c = size / 2.0;
  // The blade: an ellipse pinched at both ends, tilted.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // u runs along the diagonal and v across it, both in units of 0.46 * size, so the tips lie
      // at u = -1 and 1.
      const double u = ((x - c) + (y - c)) / std::sqrt(2.0) / (size * 0.46);
      const double v = ((x - c) - (y - c)) / std::sqrt(2.0) / (size * 0.46);
      // Half the blade's width in units of v, 0.42 in the middle and 0 at the tips. The max is
      // needed because pow of a negative base with exponent 0.8 is NaN.
      const double halfWidth = 0.42 * std::pow(std::max(0.0, 1 - u * u), 0.8);
      const double inside = Clamp01((halfWidth - std::fabs(v)) * size * 0.5);
      if (inside <= 0) continue;
      // A central rib along v = 0 plus slanting side veins, which repeat whenever |5u - 3v| goes
      // up by 1.
      const double vein = std::exp(-std::pow(v * size * 0.3, 2)) + 0.5 * std::exp(-std::pow(std::fmod(std::fabs(u * 5 - v * 3), 1.0) - 0.5, 2) * 40);
      Color green = Mix(Color{0.20, 0.45, 0.12}, Color{0.55, 0.75, 0.25}, Clamp01(0.5 + v));
      green = Mix(green, Color{0.80, 0.88, 0.45}, Clamp01(vein * 0.5));
      canvas.Blend(x, y, green, inside);
    }
}

void Moon(Canvas& canvas, int size) {
  canvas.ClearTransparent();
  const double c = size / 2.0, r = size * 0.45;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
      // Distance to the centre of a second circle, set to the right and slightly up. What lies
      // within 0.85 r of it is cut away, leaving a crescent at the lower left. At size 100 that
      // circle has centre (70.25, 41) and radius 38.25.
      const double lit = std::hypot(x + 0.5 - c - r * 0.45, y + 0.5 - c + r * 0.2);
      const double shape = Clamp01(r + 0.5 - d) * Clamp01((lit - r * 0.85) * 0.5);
      if (shape <= 0) continue;
      const double crater = Fractal(x / 9.0, y / 9.0, 4, 91);
      canvas.Blend(x, y, Scale(Color{0.98, 0.95, 0.80}, 0.75 + 0.35 * crater), shape);
    }
}

// ox, oy is the cel's top left corner, and brightness runs from 0 to 1. The glass is painted over
// the frame and stays inside the body rectangle, so shapeOnly can leave it out and still give the
// right silhouette.
void Lantern(Canvas& canvas, double ox, double oy, int size, double brightness, bool shapeOnly) {
  const double c = ox + size / 2.0;
  const Color frame{0.18, 0.12, 0.08};
  const Color glow = Mix(Color{0.45, 0.25, 0.05}, Color{1.0, 0.85, 0.40}, brightness);
  canvas.FillRect(c - size * 0.06, oy + size * 0.05, size * 0.12, size * 0.10, frame, 1);  // hook
  canvas.FillTriangle(c, oy + size * 0.12, c - size * 0.30, oy + size * 0.28, c + size * 0.30, oy + size * 0.28, frame, 1);
  canvas.FillRect(c - size * 0.24, oy + size * 0.28, size * 0.48, size * 0.52, frame, 1);
  canvas.FillRect(c - size * 0.30, oy + size * 0.80, size * 0.60, size * 0.10, frame, 1);
  if (shapeOnly) return;
  for (int y = static_cast<int>(oy + size * 0.32); y < oy + size * 0.77; ++y)
    for (int x = static_cast<int>(c - size * 0.19); x < c + size * 0.19; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - (oy + size * 0.56)) / (size * 0.25);
      canvas.Blend(x, y, Mix(glow, Color{1, 1, 0.9}, brightness * Clamp01(1 - d)), 1);
    }
}

}  // namespace

Picture PaintGem(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  const double top = size * 0.18, girdle = size * 0.38, bottom = size * 0.88;
  const double half = size * 0.42, table = size * 0.20;
  // The crown: two side facets around the table; then the pavilion below.
  const Color ruby{0.85, 0.12, 0.25};
  canvas.FillTriangle(c - half, girdle, c - table, top, c - table, girdle, Scale(ruby, 0.75), 1);
  canvas.FillTriangle(c + table, top, c + half, girdle, c + table, girdle, Scale(ruby, 0.6), 1);
  canvas.FillRect(c - table, top, table * 2, girdle - top, Color{0.95, 0.35, 0.45}, 1);
  // Five points along the girdle make four facets that meet at the bottom tip: at size 100 they
  // are x = 8, 29, 50, 71 and 92. Brightness rises from 0.6 to 0.96 from left to right.
  const double pavilionX[] = {c - half, c - half / 2, c, c + half / 2, c + half};
  for (int i = 0; i < 4; ++i)
    canvas.FillTriangle(pavilionX[i], girdle, pavilionX[i + 1], girdle, c, bottom,
                        Scale(Color{0.70, 0.08, 0.20}, 0.6 + 0.12 * i), 1);
  canvas.FillDisc(c - table * 0.5, top + (girdle - top) * 0.35, size * 0.04, Color{1, 1, 1}, 0.9);
  return canvas.ToImage();
}

Picture PaintShell(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  // A spiral of growing discs, light to dark.
  for (int i = 60; i >= 0; --i) {
    // i counts down, so the large outer discs are laid first and the smaller, lighter inner ones
    // stay visible on top. The arm makes 1.6 turns.
    const double t = i / 60.0;
    const double angle = t * 3.2 * kPi;
    const double radius = size * 0.36 * t;
    const double x = c + std::cos(angle) * radius, y = c + std::sin(angle) * radius * 0.9;
    canvas.FillDisc(x, y, size * (0.03 + 0.14 * t), Mix(Color{0.98, 0.88, 0.78}, Color{0.80, 0.50, 0.40}, t), 1);
  }
  return canvas.ToImage();
}

Picture PaintFlower(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  // Neighbouring petal centres lie 0.24 * size apart, less than two radii of 0.17, so the petals
  // overlap; the yellow disc of 0.15 covers the gap left in the middle.
  for (int i = 0; i < 6; ++i) {
    const double a = i * kPi / 3;
    canvas.FillDisc(c + std::cos(a) * size * 0.24, c + std::sin(a) * size * 0.24, size * 0.17, Color{0.6, 0.2, 0.8}, 1);
  }
  canvas.FillDisc(c, c, size * 0.15, Color{1.0, 0.8, 0.2}, 1);
  return canvas.ToImage();
}

Picture PaintStone(int size) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double n = Fractal(x / 12.0, y / 12.0, 5, 101);
      // A vein runs where the broad noise is within 0.03 of 0.5, a thin contour line brightened by
      // 0.3.
      const double vein = std::fabs(Fractal(x / 30.0, y / 30.0, 3, 103) - 0.5) < 0.03 ? 0.3 : 0;
      canvas.At(x, y) = Scale(Color{0.55, 0.53, 0.50}, 0.6 + 0.7 * n + vein);
    }
  return canvas.ToImage();
}

Picture PaintMoss(int size) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double n = Fractal(x / 5.0, y / 5.0, 4, 107);
      const double clumps = Fractal(x / 20.0, y / 20.0, 2, 109);
      // Fine grain and clumps four times as wide are added; both at 0.5 give 0.35 + 0.25 - 0.1 =
      // 0.5, an even mix of the two greens.
      canvas.At(x, y) = Mix(Color{0.12, 0.25, 0.08}, Color{0.45, 0.65, 0.20}, Clamp01(n * 0.7 + clumps * 0.5 - 0.1));
    }
  return canvas.ToImage();
}

Picture PaintLeaf(int size) {
  Canvas canvas(size, size);
  Leaf(canvas, size);
  return Opaque(std::move(canvas), Color{0.30, 0.50, 0.15});
}

Picture LeafAlpha(int size) {
  Canvas canvas(size, size);
  Leaf(canvas, size);
  return GreyFromAlpha(canvas);
}

Picture PaintMoon(int size) {
  Canvas canvas(size, size);
  Moon(canvas, size);
  return Opaque(std::move(canvas), Color{0.9, 0.88, 0.75});
}

Picture MoonAlpha(int size) {
  Canvas canvas(size, size);
  Moon(canvas, size);
  return GreyFromAlpha(canvas);
}

Picture PaintCoinStrip(int size, int frames) {
  Canvas canvas(size * frames, size);
  canvas.ClearTransparent();
  for (int f = 0; f < frames; ++f) {
    // The coin turns about its vertical axis: the face narrows to an edge.
    const double turn = std::cos(f * 2 * kPi / frames);
    // The floor of 0.06 leaves a sliver when the coin is edge-on and keeps the divisor below from
    // reaching zero. With 8 frames of size 100, frame 0 gets 42 pixels and frame 2 gets 2.52.
    const double halfWidth = std::max(0.06, std::fabs(turn)) * size * 0.42;
    const double cx = f * size + size / 2.0, cy = size / 2.0, r = size * 0.42;
    for (int y = 0; y < size; ++y)
      for (int x = f * size; x < (f + 1) * size; ++x) {
        const double u = (x + 0.5 - cx) / halfWidth, v = (y + 0.5 - cy) / r;
        const double d = std::sqrt(u * u + v * v);
        const double cover = Clamp01((1 - d) * halfWidth);
        if (cover <= 0) continue;
        // Lighter towards the top; the sideways part changes sign when the other face turns to the
        // viewer.
        const double shine = Clamp01(0.6 - 0.5 * v + 0.3 * u * (turn > 0 ? 1 : -1));
        Color gold = Mix(Color{0.65, 0.45, 0.10}, Color{1.0, 0.90, 0.45}, shine);
        if (d > 0.8) gold = Scale(gold, 0.8);
        canvas.Blend(x, y, gold, cover);
      }
  }
  return canvas.ToImage();
}

Picture PaintLanternGrid(int size, int columns, int rows) {
  Canvas canvas(size * columns, size * rows);
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) canvas.At(x, y) = Color{0.10, 0.08, 0.15};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Numbers the cels row by row, and brightness climbs with the number: a 3 x 2 grid runs 0,
      // 0.2 and so on up to 1.
      const int cel = r * columns + c;
      Lantern(canvas, c * size, r * size, size, static_cast<double>(cel) / (columns * rows - 1), false);
    }
  return canvas.ToImage();
}

Picture LanternCelAlpha(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  // One alpha cel can serve the whole grid, because the silhouette does not depend on brightness.
  Lantern(canvas, 0, 0, size, 0, true);
  return GreyFromAlpha(canvas);
}

}  // namespace demo
