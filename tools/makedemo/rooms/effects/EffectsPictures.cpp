// Painting the effect scenes' sprites.

#include "tools/makedemo/rooms/effects/EffectsPictures.h"

#include <algorithm>
#include <cmath>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/Noise.h"

namespace demo {

namespace {
constexpr double kTurn = 6.28318530717958647692;
}  // namespace

// Paints a stone splinter whose outline depends only on index and size, because the random numbers
// are seeded from the index. The same call therefore gives the same shard on each run.
Picture PaintShard(int index, int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  Random random(0x5EAD0000u + static_cast<uint32_t>(index));
  const double c = size / 2.0;
  // A fan of triangles around the centre with jagged radii.
  const int corners = 5 + index % 3;
  // Room for the largest fan: index % 3 is at most 2, so there are at most 7 corners. Raise this
  // size with the corner count.
  double radius[8];
  // A radius of at most 0.46 of the size stays under half, so no corner leaves the canvas.
  for (int i = 0; i < corners; ++i) radius[i] = size * random.Range(0.25, 0.46);
  const Color stone = Mix(Color{0.78, 0.72, 0.62}, Color{0.95, 0.90, 0.78}, (index % 4) / 3.0);
  for (int i = 0; i < corners; ++i) {
    const double a0 = kTurn * i / corners, a1 = kTurn * (i + 1) / corners;
    // The modulo joins the last triangle to the first corner and closes the fan.
    const double r0 = radius[i], r1 = radius[(i + 1) % corners];
    const Color face = Scale(stone, 0.8 + 0.2 * std::cos(a0 + index));
    canvas.FillTriangle(c, c, c + r0 * std::cos(a0), c + r0 * std::sin(a0), c + r1 * std::cos(a1),
                        c + r1 * std::sin(a1), face, 0.95);
  }
  // A soft glow so the glint has something to catch.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
      // The alpha test keeps the glow off the nearly opaque stone. Where the outline is 0.25 of
      // the size from the centre, d is 0.5 and the glow starts at about 0.125, then falls to 0 at
      // the circle touching the sides.
      if (canvas.Alpha(x, y) < 0.5) canvas.Blend(x, y, Color{1.0, 0.95, 0.85}, 0.25 * Clamp01(1 - d));
    }
  return canvas.ToImage();
}

Picture PaintFeather(int index, int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const double bend = 0.12 + 0.06 * index;
  // Expects an index of 1 to 3, which maps to 0, 0.5 and 1 between the pale and the greyer vane.
  const Color vane = Mix(Color{0.96, 0.95, 0.92}, Color{0.80, 0.78, 0.74}, (index - 1) / 2.0);
  for (int y = 0; y < height; ++y) {
    const double t = (y + 0.5) / height;  // 0 at the tip, 1 at the quill
    // The spine leaves the middle by bend * width halfway down and returns at both ends; index 1
    // bows by 0.18 of the width.
    const double spine = width / 2.0 + std::sin(t * 3.14159) * bend * width;
    // Half the vane's width in this row. The sine is widest near t = 0.43 and has all but vanished
    // from t = 0.87 on, so the last rows show only the shaft, as a bare quill.
    const double half = width * 0.46 * std::sin(std::min(1.0, t * 1.15) * 3.14159) * (t < 0.9 ? 1 : 0.3);
    for (int x = 0; x < width; ++x) {
      const double dx = x + 0.5 - spine;
      const double edge = Clamp01(half - std::fabs(dx));
      if (edge <= 0) continue;
      // Using the distance from the spine, not its sign, makes the stripes slant alike on both
      // sides and meet at the shaft.
      const double barbs = 0.85 + 0.15 * std::sin((t * 40 + std::fabs(dx) * 0.8) * 1.3);
      canvas.Blend(x, y, Scale(vane, barbs), edge * (0.6 + 0.4 * (1 - std::fabs(dx) / (half + 1))));
    }
    // The shaft.
    canvas.Blend(static_cast<int>(spine), y, Color{0.70, 0.64, 0.55}, 0.9);
  }
  return canvas.ToImage();
}

Picture PaintDustPuff(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
      // Coordinates are scaled by the size, so the cloud shows the same pattern at any size.
      const double cloud = Fractal(x * 4.0 / size, y * 4.0 / size, 3, 0xD057u);
      // Squaring the falloff thins the puff early and leaves no visible rim: halfway out, a cloud
      // value of 0.5 gives 0.25 * 0.9 = 0.225.
      const double a = Clamp01(1 - d) * Clamp01(1 - d) * (0.5 + 0.8 * cloud);
      canvas.Blend(x, y, Mix(Color{0.85, 0.80, 0.72}, Color{1, 1, 1}, cloud), Clamp01(a));
    }
  return canvas.ToImage();
}

Picture PaintWaterDrop(int index, int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const double cx = width / 2.0, cy = height / 2.0;
  const double rx = width * 0.45, ry = height * 0.45;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      const double d = std::sqrt(u * u + v * v);
      // A highlight up and left of the middle that dies off quickly; at the centre of the drop it
      // is down to about 0.14.
      const double shine = std::exp(-((u + 0.35) * (u + 0.35) + (v + 0.35) * (v + 0.35)) * 8);
      const Color water = Mix(Color{0.55, 0.75, 0.95}, Color{1, 1, 1}, Clamp01(shine));
      // Index 1 has the firmer edge: it reaches its full 0.9 at d = 2/3, while other drops reach
      // it only at d = 0.5.
      canvas.Blend(x, y, water, Clamp01((1 - d) * (index == 1 ? 3 : 2)) * 0.9);
    }
  return canvas.ToImage();
}

}  // namespace demo

namespace demo {

WidePicture PaintEffectsRoom() {
  Canvas canvas = WideCanvas();
  const double floorTop = 500;
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double px = x, py = y;
      // Lamp light around (560, 200), falling with distance. The cap of 1.15 below flattens it
      // within about 105 pixels, so the stones there don't burn out.
      const double light = 0.45 + 0.9 * std::exp(-std::hypot(px - 560, py - 200) / 420);
      const double grain = Fractal(px / 11, py / 11, 4, 211);
      Color c;
      if (py < floorTop) {
        // Rough stones, rows of uneven blocks.
        const double row = std::floor(py / 56);
        // Odd rows shift by half a block. The added 1100 is ten whole blocks: it leaves the
        // pattern alone but keeps fmod from returning a negative remainder for x left of 0. In row
        // 1, x = 130 gives 1285, which is 75 into its block.
        const double bx = std::fmod(px + (static_cast<int>(row) % 2) * 55 + 1100, 110);
        const double by = std::fmod(py, 56);
        // Distance to the nearest joint: full mortar up to 2 pixels, none from 5 on.
        const double mortar = 1 - SmoothStep(2, 5, std::min({bx, 110 - bx, by, 56 - by}));
        c = Scale(Mix(Color{0.38, 0.37, 0.40}, Color{0.50, 0.48, 0.50}, grain), 0.8 + 0.3 * grain);
        c = Mix(c, Color{0.14, 0.13, 0.15}, 0.75 * mortar);
      } else {
        const double d = (py - floorTop) / (768 - floorTop);
        c = Scale(Mix(Color{0.36, 0.33, 0.30}, Color{0.22, 0.20, 0.18}, d), 0.75 + 0.5 * grain);
      }
      canvas.At(x, y) = Scale(c, std::min(1.15, light));
    }
  }
  // The props below are painted over the finished wall and floor in their own colours; the lamp
  // light above is not applied to them.
  ClipToPlayArea(canvas);
  // The crumbling wall: lighter bricks with a dark crack down the middle.
  for (int y = 180; y < 480; ++y)
    for (int x = 110; x < 310; ++x) {
      const double px = x, py = y;
      const double row = std::floor(py / 30);
      const double bx = std::fmod(px + (static_cast<int>(row) % 2) * 25, 50);
      const double by = std::fmod(py, 30);
      const double mortar = 1 - SmoothStep(1, 3, std::min({bx, 50 - bx, by, 30 - by}));
      Color brick = Mix(Color{0.62, 0.42, 0.32}, Color{0.72, 0.52, 0.40}, Fractal(px / 7, py / 7, 2, 223));
      brick = Mix(brick, Color{0.25, 0.20, 0.18}, 0.8 * mortar);
      // Two sines of different periods make the crack wander irregularly, at most 31 pixels from x
      // = 210, so it stays within the bricks.
      const double crackX = 210 + 22 * std::sin(py / 37.0) + 9 * std::sin(py / 11.0);
      const double crack = Clamp01(1 - std::fabs(px - crackX) / 4.0);
      canvas.At(x, y) = Mix(brick, Color{0.05, 0.04, 0.04}, crack);
    }
  // The hammer (scatter) and the rope (collapse) before the wall.
  canvas.FillRect(120, 600, 70, 10, Color{0.45, 0.30, 0.16}, 1);
  canvas.FillRect(180, 586, 26, 38, Color{0.42, 0.42, 0.46}, 1);
  // Discs of radius 6 set 16 apart leave small gaps, like knots, with a sway of up to 3 pixels.
  for (int i = 0; i < 9; ++i) canvas.FillDisc(300 + 3 * std::sin(i), 480 + 16 * i, 6, Color{0.70, 0.58, 0.36}, 1);
  // The bench and its pillow.
  canvas.FillRect(390, 500, 170, 24, Color{0.40, 0.26, 0.14}, 1);
  canvas.FillRect(400, 524, 14, 50, Color{0.32, 0.20, 0.10}, 1);
  canvas.FillRect(536, 524, 14, 50, Color{0.32, 0.20, 0.10}, 1);
  for (int y = 440; y < 505; ++y)
    for (int x = 400; x < 550; ++x) {
      const double u = (x - 475) / 72.0, v = (y - 472) / 30.0;
      // The cube on u against the square on v gives a pillow with fuller corners than an oval; the
      // factor 8 keeps the edge soft but narrow.
      const double inside = Clamp01((1 - std::pow(std::fabs(u), 3) - v * v) * 8);
      canvas.Blend(x, y, Mix(Color{0.92, 0.88, 0.80}, Color{0.70, 0.62, 0.58}, Clamp01(v * 0.6 + 0.5)), inside);
    }
  // The dusty chest.
  canvas.FillRect(610, 470, 150, 100, Color{0.40, 0.27, 0.15}, 1);
  // The lid overlaps the body by 10 pixels and so must come after it.
  canvas.FillRect(606, 450, 158, 30, Color{0.46, 0.31, 0.18}, 1);
  canvas.FillRect(676, 490, 18, 24, Color{0.75, 0.62, 0.30}, 1);
  // Dust comes last, so it also dulls the lid and the lock.
  for (int y = 445; y < 575; ++y)
    for (int x = 600; x < 770; ++x)
      canvas.Blend(x, y, Color{0.80, 0.78, 0.72}, 0.25 * Fractal(x / 6.0, y / 6.0, 3, 227));
  // The pond.
  for (int y = 590; y < 700; ++y)
    for (int x = 760; x < 1010; ++x) {
      const double u = (x - 885) / 120.0, v = (y - 645) / 48.0;
      const double inside = Clamp01((1 - u * u - v * v) * 10);
      // Multiplying by the half axes restores pixels, so the ripples are round, about 31 pixels
      // apart, though the pond is oval.
      const double ripple = 0.5 + 0.5 * std::sin(std::hypot(u * 120, v * 48) / 5);
      // The 1 - v term lightens the far, upper side of the water; the mix stays between 0 and 0.9.
      canvas.Blend(x, y, Mix(Color{0.10, 0.22, 0.32}, Color{0.30, 0.50, 0.62}, 0.3 * ripple + 0.3 * (1 - v)), inside);
    }
  return SplitWide(canvas);
}

}  // namespace demo
