// Painting of the location and interface pictures: gradients for light,
// fractal noise for bark, stone and moss, antialiased shapes for the rest.
#include "tools/makedemo/pictures/LocationPictures.h"

#include <algorithm>
#include <cmath>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/Noise.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A canvas for a picture laid out on a width-wide plan, with a strip of an
// eighth of that width beyond each side: the scene's side strips at 1024.
Canvas WideOf(int width, int height) { return Canvas(-width / 8, width + width / 4, height); }

// Light falling through the canopy of the glade.
Color GladeAir(double px, double py) {
  const Color top{0.16, 0.26, 0.18}, haze{0.72, 0.80, 0.58};
  const double shaft = std::exp(-std::pow((px - 0.55 * py - 380) / 90, 2));
  return Mix(Mix(top, haze, SmoothStep(0, 420, py)), Color{0.98, 0.94, 0.72}, 0.45 * shaft * SmoothStep(0, 380, py));
}

double GroundTop(double px) { return 500 + 40 * Fractal(px / 200, 2.5, 4, 71) - 30 * std::sin(px / 1024 * kPi); }

void PaintTrunk(Canvas& canvas, double sx, double sy, double x, double width, double top, double bottom,
                const Color& bark, uint32_t seed) {
  for (int y = static_cast<int>(top * sy); y < static_cast<int>(bottom * sy); ++y) {
    const double py = y / sy;
    const double sway = 12 * Fractal(py / 160, x / 50, 3, seed) - 6;
    const double flare = width * (1 + 0.6 * SmoothStep(bottom - 70, bottom, py));
    for (int ix = static_cast<int>((x + sway - flare) * sx); ix <= static_cast<int>((x + sway + flare) * sx); ++ix) {
      const double u = (ix / sx - (x + sway)) / flare;  // -1..1 across the trunk
      if (std::fabs(u) > 1) continue;
      const double grain = Fractal(ix / sx / 6, py / 60, 4, seed + 1);
      // Rounded: lit on the left, shaded on the right.
      const Color c = Scale(bark, (0.55 + 0.7 * grain) * (1.1 - 0.55 * (u + 1) / 2) * std::sqrt(1 - u * u * 0.8));
      canvas.Blend(ix, y, c, Clamp01((1 - std::fabs(u)) * flare * sx));
    }
  }
}

}  // namespace

Picture PaintGlade(int width, int height) {
  Canvas canvas = WideOf(width, height);
  const double sx = width / 1024.0, sy = height / 768.0;
  for (int y = 0; y < height; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double px = x / sx, py = y / sy;
      Color c = GladeAir(px, py);
      // Far foliage: dark leafy masses in the upper half.
      const double leaves = Fractal(px / 60, py / 50, 5, 73);
      c = Mix(c, Scale(Color{0.10, 0.24, 0.12}, 0.6 + 0.8 * leaves), SmoothStep(0.45, 0.6, leaves) * (1 - SmoothStep(250, 470, py)));
      canvas.At(x, y) = c;
    }
  }
  // Distant trunks in the haze, then near ones; the first and the last stand
  // in the side strips.
  for (int i = -1; i < 8; ++i) {
    const double x = 70 + i * 150 + 40 * Fractal(i, 0.5, 2, 79);
    PaintTrunk(canvas, sx, sy, x, 9 + 3 * (i % 3), 0, GroundTop(x) + 4, Color{0.36, 0.40, 0.30}, 80 + i);
  }
  // The ground: moss and earth with a path towards the arch.
  for (int x = canvas.Left(); x < canvas.Right(); ++x) {
    const double px = x / sx;
    const double top = GroundTop(px);
    for (int y = std::max(0, static_cast<int>(top * sy) - 1); y < height; ++y) {
      const double py = y / sy;
      const double depth = SmoothStep(top, 768, py);
      const double moss = Fractal(px / 18, py / 12, 4, 83);
      Color c = Mix(Color{0.38, 0.50, 0.22}, Color{0.12, 0.22, 0.08}, depth);
      c = Scale(c, 0.75 + 0.5 * moss);
      const double path = std::exp(-std::pow((px - (820 - (py - 500) * 1.6)) / (30 + (py - 500) * 0.9), 2));
      c = Mix(c, Scale(Color{0.55, 0.44, 0.30}, 0.8 + 0.4 * moss), 0.8 * path);
      canvas.Blend(x, y, c, Clamp01(py - top));
    }
  }
  // The stone arch at the right, the way on: blocks around a glowing gap.
  const double ax = 860, ay = 520, aw = 80, ah = 200;
  for (int y = static_cast<int>((ay - ah - 40) * sy); y < static_cast<int>(ay * sy); ++y) {
    for (int x = static_cast<int>((ax - aw - 40) * sx); x < static_cast<int>((ax + aw + 40) * sx); ++x) {
      const double px = x / sx, py = y / sy;
      const double dx = (px - ax) / aw, dy = (py - (ay - ah + aw)) / aw;
      const bool inGap = std::fabs(dx) < 1 && (py > ay - ah + aw || dx * dx + dy * dy < 1);
      const double outer = std::fabs(dx) < 1.45 && (py > ay - ah + aw || dx * dx + dy * dy < 1.45 * 1.45);
      if (inGap) {
        canvas.Blend(x, y, Mix(Color{1.0, 0.93, 0.70}, Color{0.80, 0.85, 0.55}, SmoothStep(ay - ah, ay, py)), 0.9);
      } else if (outer) {
        const double stone = Fractal(px / 10, py / 10, 4, 89);
        const double joint = SmoothStep(0.0, 0.08, std::fabs(std::fmod(py + 1000, 36) / 36 - 0.5) - 0.42);
        canvas.Blend(x, y, Scale(Color{0.52, 0.52, 0.46}, (0.6 + 0.6 * stone) * (1 - 0.4 * joint)), 1);
      }
    }
  }
  // Near trunks frame the picture.
  PaintTrunk(canvas, sx, sy, 40, 42, 0, 790, Color{0.30, 0.22, 0.15}, 91);
  PaintTrunk(canvas, sx, sy, 640, 26, 0, 560, Color{0.34, 0.26, 0.18}, 93);
  // Ferns in the foreground.
  Random random(97);
  for (int i = 0; i < 60; ++i) {
    const double bx = random.Range(0, 1024), by = random.Range(640, 790), len = random.Range(40, 90);
    const double a = random.Range(-2.4, -0.7);
    const double tipX = bx + std::cos(a) * len, tipY = by + std::sin(a) * len;
    canvas.FillTriangle(bx * sx - 3, by * sy, bx * sx + 3, by * sy, tipX * sx, tipY * sy,
                        Scale(Color{0.18, 0.40, 0.14}, random.Range(0.6, 1.2)), 0.9);
  }
  // Ferns in the side strips too, each strip clipped to itself.
  Random sides(98);
  for (const bool left : {true, false}) {
    const int stripLeft = left ? canvas.Left() : width;
    canvas.ClipColumns(stripLeft, stripLeft + width / 8);
    for (int i = 0; i < 8; ++i) {
      const double bx = (stripLeft + sides.Range(0, width / 8.0)) / sx, by = sides.Range(640, 790);
      const double len = sides.Range(40, 90), a = sides.Range(-2.4, -0.7);
      const double tipX = bx + std::cos(a) * len, tipY = by + std::sin(a) * len;
      canvas.FillTriangle(bx * sx - 3, by * sy, bx * sx + 3, by * sy, tipX * sx, tipY * sy,
                          Scale(Color{0.18, 0.40, 0.14}, sides.Range(0.6, 1.2)), 0.9);
    }
  }
  return canvas.ToImage();
}

Picture PaintHall(int width, int height) {
  Canvas canvas = WideOf(width, height);
  const double sx = width / 1024.0, sy = height / 768.0;
  const double floorTop = 540;
  for (int y = 0; y < height; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double px = x / sx, py = y / sy;
      // Torch light pools around two torches; the rest falls into shadow.
      const double light = 0.3 + 1.1 * std::exp(-std::hypot(px - 200, py - 260) / 260) +
                           1.1 * std::exp(-std::hypot(px - 824, py - 260) / 260);
      const double grain = Fractal(px / 9, py / 9, 4, 101);
      Color c;
      if (py < floorTop) {
        // Brick courses, every other one shifted by half a brick.
        const double row = std::floor(py / 44);
        const double bx = std::fmod(px + (static_cast<int>(row) % 2) * 40 + 1000, 80);
        const double by = std::fmod(py, 44);
        const double mortar = 1 - SmoothStep(2, 4, std::min({bx, 80 - bx, by, 44 - by}));
        const double tint = Fractal(std::floor((px + (static_cast<int>(row) % 2) * 40) / 80), row, 1, 103);
        c = Scale(Mix(Color{0.46, 0.40, 0.34}, Color{0.56, 0.50, 0.42}, tint), 0.7 + 0.5 * grain);
        c = Mix(c, Color{0.18, 0.15, 0.12}, 0.8 * mortar);
      } else {
        const double d = (py - floorTop) / (768 - floorTop);
        c = Scale(Mix(Color{0.40, 0.32, 0.24}, Color{0.26, 0.20, 0.15}, d), 0.75 + 0.5 * grain);
        // Planks running away from the viewer towards a vanishing point above the pedestal.
        const double u = 512 + (px - 512) / (0.35 + 0.65 * d);
        c = Mix(c, Color{0.12, 0.10, 0.08}, 0.6 * SmoothStep(0.44, 0.5, std::fabs(std::fmod(u + 2048, 96) / 96 - 0.5)));
      }
      canvas.At(x, y) = Mix(Scale(c, std::min(1.2, light)), Color{1.0, 0.70, 0.35}, 0.12 * std::min(1.0, light - 0.25));
    }
  }
  canvas.ClipColumns(0, width);
  // Torches: a bracket and a flame each.
  for (double tx : {200.0, 824.0}) {
    canvas.FillRect((tx - 6) * sx, 250 * sy, 12 * sx, 60 * sy, Color{0.18, 0.13, 0.10}, 1);
    canvas.FillDisc(tx * sx, 236 * sy, 16 * sx, Color{1.0, 0.62, 0.20}, 0.85);
    canvas.FillDisc(tx * sx, 230 * sy, 9 * sx, Color{1.0, 0.92, 0.60}, 0.95);
  }
  // The pedestal in the middle, with a hollow on top where something belongs.
  const double px0 = 512;
  canvas.FillRect((px0 - 70) * sx, 610 * sy, 140 * sx, 40 * sy, Color{0.50, 0.47, 0.42}, 1);
  canvas.FillRect((px0 - 45) * sx, 470 * sy, 90 * sx, 140 * sy, Color{0.58, 0.55, 0.50}, 1);
  canvas.FillRect((px0 - 45) * sx, 470 * sy, 30 * sx, 140 * sy, Color{0.70, 0.67, 0.61}, 0.6);
  canvas.FillRect((px0 - 60) * sx, 450 * sy, 120 * sx, 22 * sy, Color{0.62, 0.59, 0.54}, 1);
  for (int y = static_cast<int>(444 * sy); y < static_cast<int>(462 * sy); ++y) {
    for (int x = static_cast<int>((px0 - 30) * sx); x < static_cast<int>((px0 + 30) * sx); ++x) {
      const double dx = (x / sx - px0) / 26, dy = (y / sy - 452) / 7;
      canvas.Blend(x, y, Color{0.22, 0.19, 0.17}, Clamp01((1 - dx * dx - dy * dy) * 6));
    }
  }
  // The doorway back to the glade in the left wall, green daylight beyond.
  for (int y = static_cast<int>(250 * sy); y < static_cast<int>(floorTop * sy); ++y) {
    for (int x = static_cast<int>(40 * sx); x < static_cast<int>(180 * sx); ++x) {
      const double dx = (x / sx - 110) / 60, dy = (y / sy - 310) / 60;
      const bool inside = std::fabs(dx) < 1 && (dy > 0 || dx * dx + dy * dy < 1);
      const bool frame = std::fabs(dx) < 1.18 && (dy > 0 || dx * dx + dy * dy < 1.18 * 1.18);
      if (inside) {
        const double leaves = Fractal(x / sx / 25, y / sy / 25, 4, 107);
        canvas.Blend(x, y, Mix(Color{0.80, 0.90, 0.60}, Color{0.20, 0.42, 0.18}, SmoothStep(0.4, 0.65, leaves)), 1);
      } else if (frame) {
        canvas.Blend(x, y, Scale(Color{0.62, 0.58, 0.50}, 0.7 + 0.5 * Fractal(x / sx / 8, y / sy / 8, 3, 109)), 1);
      }
    }
  }
  return canvas.ToImage();
}

Picture PaintMushroom(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double s = size;
  canvas.FillRect(s * 0.42, s * 0.45, s * 0.16, s * 0.45, Color{0.92, 0.88, 0.78}, 1);
  // The cap: a half disc built from a disc with its lower half cut by the stem line.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = (x + 0.5 - s / 2) / (s * 0.44), dy = (y + 0.5 - s * 0.50) / (s * 0.38);
      const double r = dx * dx + dy * dy;
      if (dy > 0 || r > 1) continue;
      const Color cap = Mix(Color{0.95, 0.30, 0.18}, Color{0.55, 0.10, 0.06}, Clamp01(r + dx * 0.3));
      canvas.Blend(x, y, cap, Clamp01((1 - r) * s * 0.2));
    }
  }
  const double spots[][3] = {{0.35, 0.30, 0.06}, {0.58, 0.22, 0.05}, {0.70, 0.38, 0.04}, {0.46, 0.40, 0.035}};
  for (const auto& spot : spots) canvas.FillDisc(s * spot[0], s * spot[1], s * spot[2], Color{1, 0.97, 0.90}, 0.95);
  return canvas.ToImage();
}

Picture PaintHintButton(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c, c, size * 0.48, Color{0.30, 0.20, 0.10}, 1);
  canvas.FillDisc(c, c, size * 0.42, Color{0.20, 0.35, 0.60}, 1);
  canvas.FillDisc(c - size * 0.08, c - size * 0.08, size * 0.30, Color{0.40, 0.60, 0.90}, 0.8);
  // An eye: the hint looks for you.
  canvas.FillDisc(c, c, size * 0.16, Color{1, 0.95, 0.75}, 1);
  canvas.FillDisc(c, c, size * 0.07, Color{0.10, 0.10, 0.20}, 1);
  return canvas.ToImage();
}

Picture PaintSkipButton(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c, c, size * 0.48, Color{0.30, 0.20, 0.10}, 1);
  canvas.FillDisc(c, c, size * 0.42, Color{0.70, 0.42, 0.10}, 1);
  canvas.FillDisc(c - size * 0.08, c - size * 0.08, size * 0.30, Color{0.92, 0.66, 0.25}, 0.8);
  const Color sign{1, 0.95, 0.80};
  canvas.FillTriangle(size * 0.24, size * 0.32, size * 0.24, size * 0.68, size * 0.50, c, sign, 1);
  canvas.FillTriangle(size * 0.50, size * 0.32, size * 0.50, size * 0.68, size * 0.76, c, sign, 1);
  return canvas.ToImage();
}

Picture PaintHitArea(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      canvas.At(x, y) = Color{1, 1, 1};
      canvas.Alpha(x, y) = 1.0 / 255.0;
    }
  }
  return canvas.ToImage();
}

Picture PaintSpark(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
      canvas.Blend(x, y, Mix(Color{1, 1, 0.9}, Color{1, 0.7, 0.3}, d), Clamp01(1 - d) * Clamp01(1 - d));
    }
  }
  return canvas.ToImage();
}

Picture PaintArrow(int size, bool left) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double s = size, tip = left ? s * 0.1 : s * 0.9, back = left ? s * 0.85 : s * 0.15;
  canvas.FillTriangle(tip, s / 2, back, s * 0.1, back, s * 0.9, Color{0.45, 0.30, 0.14}, 1);
  const double inset = left ? s * 0.12 : -s * 0.12;
  canvas.FillTriangle(tip + inset, s / 2, back - inset * 0.4, s * 0.24, back - inset * 0.4, s * 0.76,
                      Color{0.90, 0.72, 0.38}, 1);
  return canvas.ToImage();
}

Picture PaintPanel(int width, int height) {
  Canvas canvas = WideOf(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Dark carved wood: long grain along the strip, a lighter rim on top.
      const double grain = Fractal(x / 90.0, y / 4.0, 5, 111);
      Color c = Scale(Color{0.34, 0.22, 0.12}, 0.6 + 0.7 * grain);
      c = Mix(c, Color{0.80, 0.62, 0.32}, 0.7 * (1 - SmoothStep(0, 6, y)));
      canvas.At(x, y) = Mix(c, Color{0.08, 0.05, 0.03}, 0.5 * SmoothStep(height * 0.5, height, y));
    }
  }
  return canvas.ToImage();
}

Picture PaintCinemaBar(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    const bool edge = y == 0 || y == height - 1;
    for (int x = 0; x < width; ++x) canvas.At(x, y) = edge ? Color{0.35, 0.27, 0.12} : Color{0.01, 0.01, 0.01};
  }
  return canvas.ToImage();
}

// The empty inventory: a carved frame per cell and a socket where each
// arrow shows when the items outgrow the cells, on a transparent strip laid
// over the panel. The cells fill the centred area width as the inventory
// lays them out: equal widths with the gap between them.
Picture PaintInventoryCells(int width, int height, int areaWidth, int cells, int gap, int arrowX) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const Color rim{0.82, 0.64, 0.34};
  const Color hollow{0.06, 0.04, 0.02};
  const double cell = static_cast<double>(areaWidth - (cells - 1) * gap) / cells;
  const double left = (width - areaWidth) / 2.0;
  // The strip lies over the items: only the rim and a shadow just inside it,
  // the middle where an item sits stays clear.
  for (int i = 0; i < cells; ++i) {
    const double x = left + i * (cell + gap);
    canvas.FillRect(x, 2, cell, 3, rim, 0.6);
    canvas.FillRect(x, height - 5, cell, 3, rim, 0.6);
    canvas.FillRect(x, 5, 3, height - 10, rim, 0.6);
    canvas.FillRect(x + cell - 3, 5, 3, height - 10, rim, 0.6);
    for (int band = 0; band < 4; ++band) {
      const double inset = 3 + band;
      const double opacity = 0.35 * (4 - band) / 4;
      canvas.FillRect(x + inset, 2 + inset, cell - 2 * inset, 1, hollow, opacity);
      canvas.FillRect(x + inset, height - 3 - inset, cell - 2 * inset, 1, hollow, opacity);
      canvas.FillRect(x + inset, 3 + inset, 1, height - 6 - 2 * inset, hollow, opacity);
      canvas.FillRect(x + cell - 1 - inset, 3 + inset, 1, height - 6 - 2 * inset, hollow, opacity);
    }
  }
  for (const double cx : {width / 2.0 - arrowX, width / 2.0 + arrowX}) {
    canvas.FillDisc(cx, height / 2.0, height * 0.26, rim, 0.45);
    canvas.FillDisc(cx, height / 2.0, height * 0.20, hollow, 0.5);
  }
  return canvas.ToImage();
}

Picture PaintGlow(int size, double softness) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
      canvas.Blend(x, y, Color{1, 1, 1}, std::pow(Clamp01(1 - d), softness));
    }
  }
  return canvas.ToImage();
}

// The speech balloons' frame: a rounded box of dark glass with a gold rim,
// three corners wide, cut into its nine pieces. Corners keep their size;
// edges and fill are straight along their length, so they stretch cleanly.
Picture PaintBalloonPiece(int corner, BalloonPiece piece) {
  static constexpr int kColumn[] = {0, 2, 2, 0, 0, 1, 2, 1, 1};
  static constexpr int kRow[] = {0, 0, 2, 2, 1, 0, 1, 2, 1};
  const int i = static_cast<int>(piece);
  const double size = 3.0 * corner;
  const double half = size / 2.0;
  const double radius = corner * 0.75;
  const Color glass{0.12, 0.08, 0.05};
  const Color rim{0.86, 0.67, 0.33};
  Canvas canvas(corner, corner);
  for (int y = 0; y < corner; ++y) {
    for (int x = 0; x < corner; ++x) {
      // Signed distance from the box's outline, negative inside.
      const double px = kColumn[i] * corner + x + 0.5 - half;
      const double py = kRow[i] * corner + y + 0.5 - half;
      const double qx = std::abs(px) - (half - 1 - radius);
      const double qy = std::abs(py) - (half - 1 - radius);
      const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
      const double onRim = SmoothStep(-4.5, -3.0, d);
      canvas.At(x, y) = Mix(glass, rim, onRim);
      canvas.Alpha(x, y) = Clamp01(0.5 - d) * (0.86 + 0.14 * onRim);
    }
  }
  return canvas.ToImage();
}

}  // namespace demo
