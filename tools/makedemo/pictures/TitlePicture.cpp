/*
 * Paints the landscape back to front on one canvas, each layer covering part of the one before it.
 * The painters think in units of a 1024 x 768 plan; Plan turns these into pixels and back, and x
 * runs below 0 and past 1024 into the side strips. Nothing but the canvas is shared between the
 * steps, so their order matters: the lake reads back the sky and hills already painted, and the
 * finish filters whatever is there. All randomness comes from fixed seeds, so a given size gives
 * the same picture each time. The narrow picture is cut from the middle of the wide one.
 */
#include "tools/makedemo/pictures/TitlePicture.h"

#include <algorithm>
#include <cmath>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/Noise.h"

namespace demo {

namespace {

// Everything is laid out on a 1024 x 768 plan and scaled to the size asked.
// The picture is painted on past the plan by an eighth of its width on
// either side (the scene's side strips at 1024), its x negative at the left.
struct Plan {
  // Pixels per plan unit. The two differ when the size asked is not 4:3, which is why discs take
  // their radius through X alone and stay round.
  double sx, sy;
  int width;  // the plan's columns, without the strips
  double X(double x) const { return x * sx; }
  double Y(double y) const { return y * sy; }
};

// Colour channels run from 0 to 1. The three sky colours are the stops of one vertical gradient
// that SkyAt evaluates.
const Color kSkyTop{0.13, 0.17, 0.40};
const Color kSkyMiddle{0.52, 0.42, 0.66};
const Color kSkyHorizon{1.00, 0.76, 0.52};
const Color kSunLight{1.00, 0.86, 0.62};
const double kHorizon = 455;  // plan units
const double kSunX = 690, kSunY = 372;

// Takes plan units and reads nothing from the canvas, so PaintRange can also ask it for the colour
// of the haze. Below the horizon t stays at 1 and the sky keeps its horizon colour. The two ramps
// meet at t = 0.55, about 250 units down, where both give kSkyMiddle.
Color SkyAt(double px, double py) {
  const double t = Clamp01(py / kHorizon);
  Color sky = t < 0.55 ? Mix(kSkyTop, kSkyMiddle, SmoothStep(0, 0.55, t))
                       : Mix(kSkyMiddle, kSkyHorizon, SmoothStep(0.55, 1.0, t));
  // Vertical distance counts 1.3 times, which makes the glow wider than it is tall.
  const double d = std::hypot(px - kSunX, (py - kSunY) * 1.3);
  // A wide halo plus a tight core: 0.90 at the sun itself, about 0.21 at a distance of 170, where
  // the core has all but gone.
  const double glow = 0.55 * std::exp(-d / 170) + 0.35 * std::exp(-d / 45);
  return Mix(sky, kSunLight, Clamp01(glow));
}

// Ridges give the y of their skyline for a plan x, and a smaller y is higher. The last term lifts
// a peak of 40 units around x = 300.
double RidgeFar(double px) { return 300 + 120 * Fractal(px / 260, 3.7, 5, 11) - 40 * std::exp(-std::pow((px - 300) / 160, 2)); }
double RidgeMiddle(double px) { return 392 + 70 * Fractal(px / 180, 8.1, 5, 23); }
double LakeTop() { return 470; }
double MeadowTop(double px) {
  // Higher at both sides, dipping in the middle where the lake shows.
  const double bowl = 60 * std::pow((px - 560) / 560, 2);
  // The bowl is subtracted, so it raises the ground away from x = 560: by 60 units at x = 0, about
  // 41 at x = 1024, and about 91 at the left strip's outer edge.
  return 585 - bowl + 30 * Fractal(px / 150, 1.3, 4, 37);
}

void PaintSky(Canvas& canvas, const Plan& plan) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double px = x / plan.sx, py = y / plan.sy;
      canvas.At(x, y) = SkyAt(px, py);
    }
  }
  // The sun: a soft disc.
  canvas.FillDisc(plan.X(kSunX), plan.Y(kSunY), plan.X(30), Color{1.0, 0.96, 0.84}, 0.95);
  // Clouds: streaks of noise, lit from below by the sun.
  for (int y = 0; y < canvas.Height(); ++y) {
    const double py = y / plan.sy;
    // Clouds fade in between 20 and 90 units and out between 250 and 380. Outside that band the
    // row is skipped before any noise is computed.
    const double band = SmoothStep(20, 90, py) * (1 - SmoothStep(250, 380, py));
    if (band <= 0) continue;
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double px = x / plan.sx;
      // The noise is stretched nearly five times as far across as down, which turns its blobs into
      // flat streaks.
      const double n = Fractal(px / 230, py / 48, 6, 5);
      const double mask = SmoothStep(0.52, 0.72, n) * band;
      if (mask <= 0) continue;
      const double shade = Fractal(px / 90, py / 25, 3, 6);
      const Color lit = Mix(Color{0.96, 0.70, 0.72}, Color{1.0, 0.88, 0.74}, SmoothStep(0, 1, py / 380));
      const Color cloud = Mix(Color{0.55, 0.47, 0.70}, lit, SmoothStep(0.3, 0.7, shade));
      canvas.Blend(x, y, cloud, 0.85 * mask);
    }
  }
}

// Fills each column from its skyline down to just past the shore. The haze is how much of the
// sky's colour covers the body at the ridge; a larger value makes the range look farther off.
void PaintRange(Canvas& canvas, const Plan& plan, double (*ridge)(double), const Color& body, double haze,
                uint32_t seed) {
  for (int x = canvas.Left(); x < canvas.Right(); ++x) {
    const double px = x / plan.sx;
    const double top = ridge(px);
    for (int y = static_cast<int>(plan.Y(top)); y < canvas.Height(); ++y) {
      const double py = y / plan.sy;
      // The hills run 5 units past the shoreline, so that no gap of sky is left there; the lake,
      // painted afterwards, covers the overlap.
      if (py > LakeTop() + 5) break;
      // The first row starts at or above the skyline, and the fraction by which a row lies below
      // it becomes its alpha. With a skyline at 300.3 and a scale of 1, row 300 gets 0 and row 301
      // gets 0.7, which smooths the edge.
      const double edge = Clamp01(py - top);
      // Lit slopes face the sun; rock texture from noise.
      const double rock = Fractal(px / 40, py / 18, 4, seed);
      const double depth = SmoothStep(top, top + 140, py);
      // The mist thickens downwards: over the first 140 units below the ridge the far range goes
      // from 0.35 to 0.70 sky colour, the middle one from 0.12 to 0.47.
      Color c = Mix(Scale(body, 0.8 + 0.45 * rock), SkyAt(px, kHorizon - 10), haze + 0.35 * depth);
      canvas.Blend(x, y, c, edge);
    }
  }
}

// Needs the sky and both ranges on the canvas, since it samples the rows above the shore. Trees
// come later and so have no reflection.
void PaintLake(Canvas& canvas, const Plan& plan) {
  const int top = static_cast<int>(plan.Y(LakeTop()));
  for (int y = top; y < canvas.Height(); ++y) {
    const double py = y / plan.sy;
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double px = x / plan.sx;
      // The hills and sky above, mirrored and broken by horizontal ripples.
      const double ripple = Fractal(px / 70, py / 2.2, 3, 41) - 0.5;
      // Mirrored from the same part, the strip or the plan, as the plan
      // alone would be.
      const int first = x < 0 ? canvas.Left() : (x < plan.width ? 0 : plan.width);
      // At a width of 1024 the left strip spans -128 to -1, the plan 0 to 1023 and the right strip
      // 1024 to 1151. Clamping to these keeps a ripple from pulling in pixels across a border.
      const int last = x < 0 ? -1 : (x < plan.width ? plan.width - 1 : canvas.Right() - 1);
      const int mirrorX = std::clamp(static_cast<int>(x + ripple * 24 * plan.sx), first, last);
      // With the shore at row 470, row 600 mirrors row 338 before the ripple shifts it. The upper
      // limit top - 1 matters close to the shore, where a ripple could otherwise read lake rows
      // that are being repainted.
      const int mirrorY = std::clamp(static_cast<int>(2 * top - y - 2 + ripple * 10 * plan.sy), 0, top - 1);
      Color c = Scale(canvas.At(mirrorX, mirrorY), 0.80);
      // The sun's reflection widens towards the viewer: its half-width is 22 units at the shore
      // and 72 a hundred units below it.
      const double sunPath = std::exp(-std::pow((px - kSunX) / (22 + (py - LakeTop()) * 0.5), 2));
      c = Mix(c, kSunLight, Clamp01(sunPath * (0.45 + ripple * 1.4)));
      // A light line where the water meets the shore.
      c = Mix(c, Color{0.85, 0.80, 0.75}, 0.35 * Clamp01(1 - (py - LakeTop()) / 2.5));
      canvas.At(x, y) = Mix(c, Color{0.12, 0.18, 0.30}, SmoothStep(LakeTop(), 640, py) * 0.5);
    }
  }
}

// Blends over the lake's lower part, so the lake must be finished first. Depth goes from 0 at the
// meadow's edge to 1 at the bottom of the picture; the dry patches and the evening light fade out
// with it, leaving the foreground dark green.
void PaintMeadow(Canvas& canvas, const Plan& plan) {
  for (int x = canvas.Left(); x < canvas.Right(); ++x) {
    const double px = x / plan.sx;
    const double top = MeadowTop(px);
    for (int y = std::max(0, static_cast<int>(plan.Y(top)) - 1); y < canvas.Height(); ++y) {
      const double py = y / plan.sy;
      const double edge = Clamp01(py - top);
      const double depth = SmoothStep(top, 768, py);
      const double grass = Fractal(px / 14, py / 40, 4, 53);
      const double patches = Fractal(px / 160, py / 60, 3, 59);
      Color near{0.10, 0.22, 0.09};
      Color far{0.42, 0.55, 0.26};
      Color c = Mix(far, near, depth);
      c = Mix(c, Color{0.62, 0.58, 0.25}, 0.35 * SmoothStep(0.55, 0.8, patches) * (1 - depth));
      c = Scale(c, 0.82 + 0.36 * grass);
      // Evening light from the sun's side.
      c = Mix(c, kSunLight, 0.18 * std::exp(-std::fabs(px - kSunX) / 260) * (1 - depth));
      canvas.Blend(x, y, c, edge);
    }
  }
}

// The base is the foot of the trunk and everything scales with the height. At height 100 the tree
// is 42 wide, and its trunk reaches one unit below the base to sit in the ground.
void PaintConifer(Canvas& canvas, const Plan& plan, double baseX, double baseY, double height, const Color& color) {
  const double width = height * 0.42;
  canvas.FillRect(plan.X(baseX - width * 0.06), plan.Y(baseY - height * 0.15), plan.X(width * 0.12),
                  plan.Y(height * 0.16), Color{0.16, 0.10, 0.06}, 1.0);
  const int tiers = 4;
  for (int i = 0; i < tiers; ++i) {
    // Tiers overlap and are drawn from the top down, each lower one wider, lighter and over the
    // last. At height 100 the first spans 100 to 51 units above the base and the second 80 to 38.
    const double tierTop = baseY - height + i * height * 0.2;
    const double tierBottom = baseY - height * 0.12 - (tiers - 1 - i) * height * 0.13;
    const double half = width * (0.35 + 0.65 * (i + 1) / tiers) / 2;
    Color shade = Scale(color, 0.85 + 0.1 * i);
    canvas.FillTriangle(plan.X(baseX), plan.Y(tierTop), plan.X(baseX - half), plan.Y(tierBottom),
                        plan.X(baseX + half), plan.Y(tierBottom), shade, 1.0);
  }
}

// Draws three numbers for each of the nine leaf discs from the caller's generator, so changing the
// number of discs moves everything placed after this tree.
void PaintRoundTree(Canvas& canvas, const Plan& plan, double baseX, double baseY, double size, Random& random) {
  canvas.FillRect(plan.X(baseX - size * 0.07), plan.Y(baseY - size * 0.9), plan.X(size * 0.14), plan.Y(size * 0.9),
                  Color{0.20, 0.13, 0.08}, 1.0);
  for (int i = 0; i < 9; ++i) {
    const double dx = random.Range(-0.45, 0.45) * size;
    const double dy = random.Range(-0.35, 0.3) * size;
    const double r = random.Range(0.25, 0.38) * size;
    // Discs up and to the right of the crown's middle are the lightest, those down and to the left
    // the darkest.
    const double light = Clamp01(0.5 - dy / size + dx / size * 0.6);
    const Color leaf = Mix(Color{0.08, 0.20, 0.08}, Color{0.40, 0.52, 0.20}, light);
    canvas.FillDisc(plan.X(baseX + dx), plan.Y(baseY - size * 1.05 + dy), plan.X(r), leaf, 1.0);
  }
}

void PaintTreesAndFlowers(Canvas& canvas, const Plan& plan) {
  // Everything on the plan hangs on the order of the draws from this one sequence: an added,
  // removed or reordered draw shifts all later trees and flowers.
  Random random(20261214);
  // A hazy line of small firs along the middle range.
  for (double px = 8; px < 1024; px += random.Range(9, 22)) {
    const double base = RidgeMiddle(px) + random.Range(6, 30);
    // Firs whose foot would stand in the lake are left out before their height is drawn, so a
    // skipped fir uses one number fewer.
    if (base > LakeTop()) continue;
    PaintConifer(canvas, plan, px, base, random.Range(14, 26), Color{0.24, 0.33, 0.36});
  }
  // Bigger trees on the meadow at both sides.
  for (int i = 0; i < 12; ++i) {
    // Even trees go left and odd ones right. Every third tree is round, numbers 0, 3, 6 and 9,
    // which gives two round ones to each side.
    const bool left = (i % 2) == 0;
    const double px = left ? random.Range(10, 330) : random.Range(790, 1015);
    const double base = MeadowTop(px) + random.Range(20, 70);
    const double height = random.Range(90, 170);
    if (i % 3 == 0)
      PaintRoundTree(canvas, plan, px, base, height * 0.6, random);
    else
      PaintConifer(canvas, plan, px, base, height, Color{0.09, 0.19, 0.11});
  }
  // Flowers in the near grass.
  const Color flowers[] = {{0.95, 0.85, 0.35}, {0.92, 0.45, 0.50}, {0.85, 0.85, 0.95}, {0.70, 0.50, 0.90}};
  for (int i = 0; i < 450; ++i) {
    const double px = random.Range(0, 1024);
    const double py = random.Range(MeadowTop(px) + 30, 768);
    // Flowers grow with nearness, from a radius of 0.7 at y = 600 to 2.7 at the bottom; farther up
    // the minimum of 0.7 holds.
    const double size = 0.7 + 2.0 * (py - 600) / 168;
    canvas.FillDisc(plan.X(px), plan.Y(py), plan.X(std::max(0.7, size)), flowers[random.Next() % 4], 0.75);
  }
  // The same in the strips, each thing kept within its strip.
  Random sides(20261215);
  // An eighth of the plan's 1024 units, the same share that PaintWideTitlePicture adds on either
  // side. The strips use a generator of their own, so changes here leave the plan's trees and
  // flowers where they are.
  const double strip = 128;
  for (const double left : {-strip, 1024.0}) {
    // The margin of 6 holds the widest fir: at height 26 it reaches 5.5 units to either side. A
    // wider tree would spill into the plan and change it.
    for (double px = left + 6; px < left + strip - 6; px += sides.Range(9, 22)) {
      const double base = RidgeMiddle(px) + sides.Range(6, 30);
      const double height = sides.Range(14, 26);
      if (base <= LakeTop()) PaintConifer(canvas, plan, px, base, height, Color{0.24, 0.33, 0.36});
    }
    for (int i = 0; i < 2; ++i) {
      // A tree 170 high reaches almost 36 units to either side, so 40 keeps it inside the strip.
      const double px = left + sides.Range(40, strip - 40);
      const double base = MeadowTop(px) + sides.Range(20, 70);
      PaintConifer(canvas, plan, px, base, sides.Range(90, 170), Color{0.09, 0.19, 0.11});
    }
    for (int i = 0; i < 56; ++i) {
      const double px = left + sides.Range(4, strip - 4);
      const double py = sides.Range(MeadowTop(px) + 30, 768);
      const double size = 0.7 + 2.0 * (py - 600) / 168;
      canvas.FillDisc(plan.X(px), plan.Y(py), plan.X(std::max(0.7, size)), flowers[sides.Next() % 4], 0.75);
    }
  }
}

void PaintFinish(Canvas& canvas, const Plan& plan) {
  // The filter keeps the plan and each strip apart, so the plan comes out
  // as it would alone.
  canvas.ClipColumns(0, plan.width);
  // The filter flattens small detail while keeping edges, which gives the daubs of paint. The
  // streaks and weave below must come after it, or it would smooth them away.
  canvas.Kuwahara(3);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double px = x / plan.sx, py = y / plan.sy;
      // Brush streaks and the weave of the canvas.
      const double stroke = Fractal(px / 6, py / 2.5, 2, 71) - 0.5;
      const double weave = ((Hash2(x, y, 73) & 0xFF) / 255.0 - 0.5) * 0.03;
      const double nx = (px - 512) / 512, ny = (py - 384) / 384;
      // Brightness falls to 0.78 at the middle of each plan edge and 0.56 at its corners, and goes
      // on falling into the strips, to about 0.44 at their outer corners.
      const double vignette = 1 - 0.22 * (nx * nx + ny * ny);
      canvas.At(x, y) = Scale(canvas.At(x, y), (1 + 0.07 * stroke + weave) * vignette);
    }
  }
}

}  // namespace

// The order of the calls is the order of depth, from the sky to the nearest flowers, with the
// finish last because it works on the whole picture. At 1024 the canvas starts at column -128 and
// is 1280 wide.
std::unique_ptr<ImageLib::Image> PaintWideTitlePicture(int width, int height) {
  Canvas canvas(-width / 8, width + width / 4, height);
  const Plan plan{width / 1024.0, height / 768.0, width};
  PaintSky(canvas, plan);
  PaintRange(canvas, plan, RidgeFar, Color{0.42, 0.40, 0.62}, 0.35, 17);
  PaintRange(canvas, plan, RidgeMiddle, Color{0.20, 0.32, 0.38}, 0.12, 29);
  PaintLake(canvas, plan);
  PaintMeadow(canvas, plan);
  PaintTreesAndFlowers(canvas, plan);
  PaintFinish(canvas, plan);
  return canvas.ToImage();
}

// Paints the whole wide picture and copies out its middle, so both pictures agree pixel for pixel.
// Returns null if either image cannot be made.
std::unique_ptr<ImageLib::Image> PaintTitlePicture(int width, int height) {
  const auto wide = PaintWideTitlePicture(width, height);
  if (!wide) return nullptr;
  auto image = ImageLib::Image::Create(width, height);
  if (!image) return nullptr;
  const int side = width / 8;
  for (int y = 0; y < height; ++y) {
    // Skips the left strip: at a width of 1024, row y begins at y * 1280 + 128 in the wide
    // picture.
    const uint32_t* row = wide->GetBits() + static_cast<size_t>(y) * wide->GetWidth() + side;
    std::copy(row, row + width, image->GetBits() + static_cast<size_t>(y) * width);
  }
  return image;
}

}  // namespace demo
