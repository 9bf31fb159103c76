// The story's item painters: each item is a handful of discs, triangles and
// boxes in its unit square, drawn through a pen that places and turns it.

#include "tools/makedemo/story/StoryPictures.h"

#include <cmath>
#include <vector>

#include "tools/makedemo/Noise.h"

namespace demo::story {

namespace {

// Item shapes are written once, in coordinates from about -1 to 1 with negative v at the top, and
// the pen's methods turn them into canvas pixels. PaintItem gives a single item its own
// transparent picture, while ScatterClutter strews many over a canvas the caller already has. The
// hedge gap skips the pen and is computed pixel by pixel from noise. Nothing is kept between
// calls: variation comes from seeds, so equal arguments paint equal pixels.
constexpr double kPi = 3.14159265358979323846;

// A ring of small discs: canvases blend only over, so holes are left out.
void Hoop(const Pen& pen, double u, double v, double radius, double thickness, const Color& c) {
  // Forty steps keep the discs overlapping: at radius 0.65 their centres lie about 0.10 apart,
  // less than the smallest thickness used there, 0.13. Thickness is each disc's radius, so the
  // band is twice as wide. A much larger or thinner hoop would need more steps or it breaks into
  // beads.
  const int steps = 40;
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * kPi * i / steps;
    pen.Disc(u + radius * std::cos(a), v + radius * std::sin(a), thickness, c);
  }
}

}  // namespace

// Offsets are scaled first and turned afterwards, so a slanted item keeps its proportions. The
// radius takes the smaller scale, which keeps discs round in a picture that isn't square.
void Pen::Disc(double u, double v, double r, const Color& c, double opacity) const {
  const double ca = std::cos(angle), sa = std::sin(angle);
  const double px = u * sx, py = v * sy;
  canvas.FillDisc(x + px * ca - py * sa, y + px * sa + py * ca, r * std::min(sx, sy), c, opacity);
}

// Corners take the same scale-then-turn path as disc centres, so both kinds of shape stay aligned
// at every angle.
void Pen::Tri(double u0, double v0, double u1, double v1, double u2, double v2, const Color& c, double opacity) const {
  const double ca = std::cos(angle), sa = std::sin(angle);
  const auto X = [&](double u, double v) { return x + u * sx * ca - v * sy * sa; };
  const auto Y = [&](double u, double v) { return y + u * sx * sa + v * sy * ca; };
  canvas.FillTriangle(X(u0, v0), Y(u0, v0), X(u1, v1), Y(u1, v1), X(u2, v2), Y(u2, v2), c, opacity);
}

// (u, v) is the top left corner before turning, not the centre. Two triangles sharing a diagonal
// are used because a turned box no longer lies along the pixel rows.
void Pen::Box(double u, double v, double w, double h, const Color& c, double opacity) const {
  Tri(u, v, u + w, v, u + w, v + h, c, opacity);
  Tri(u, v, u + w, v + h, u, v + h, c, opacity);
}

// Later shapes cover earlier ones, so the order within a case matters. Shades are derived from the
// one tint, which lets a caller recolour a whole item or darken it into a rim or shadow.
void DrawItem(const Pen& p, Item item, const Color& t) {
  const Color dark = Scale(t, 0.55), light = Mix(t, Color{1, 1, 1}, 0.35), deep = Scale(t, 0.35);
  switch (item) {
    case Item::kAcorn:
      p.Box(-0.08, -1.0, 0.16, 0.3, deep);
      p.Disc(0, 0.25, 0.62, t);
      p.Disc(-0.2, 0.1, 0.18, light, 0.6);
      // The cup goes over the nut's upper part, leaving the lower part in the plain tint.
      p.Disc(0, -0.3, 0.6, dark);
      p.Box(-0.62, -0.35, 1.24, 0.2, dark);
      break;
    case Item::kSnail:
      p.Box(-1.0, 0.55, 2.0, 0.35, Mix(t, Color{0.5, 0.5, 0.45}, 0.6));
      p.Disc(0, 0, 0.8, dark);
      p.Disc(0.05, -0.02, 0.62, t);
      p.Disc(0.12, -0.05, 0.42, dark);
      p.Disc(0.16, -0.06, 0.25, light);
      break;
    case Item::kFeather:
      p.Tri(0, -1.0, 0.42, 0.1, 0, 0.95, t);
      p.Tri(0, -1.0, -0.42, 0.1, 0, 0.95, light);
      p.Box(-0.03, -0.8, 0.06, 1.8, dark);
      break;
    case Item::kRing:
      // The wider dark hoop stays visible 0.07 on both sides of the tinted one, as an outline.
      Hoop(p, 0, 0.1, 0.65, 0.2, dark);
      Hoop(p, 0, 0.1, 0.65, 0.13, t);
      p.Disc(0, -0.62, 0.3, light);
      break;
    case Item::kCoin:
      p.Disc(0, 0, 0.95, dark);
      p.Disc(0, 0, 0.8, t);
      p.Disc(-0.2, -0.2, 0.3, light, 0.7);
      p.Box(-0.1, -0.4, 0.2, 0.8, dark, 0.6);
      break;
    case Item::kButton:
      p.Disc(0, 0, 0.95, dark);
      p.Disc(0, 0, 0.78, t);
      for (double u : {-0.25, 0.25})
        for (double v : {-0.25, 0.25}) p.Disc(u, v, 0.13, deep);
      break;
    case Item::kThimble:
      p.Tri(-0.55, -0.6, 0.55, -0.6, 0.75, 0.9, t);
      p.Tri(-0.55, -0.6, 0.75, 0.9, -0.75, 0.9, t);
      p.Disc(0, -0.6, 0.55, t);
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) p.Disc(-0.45 + 0.22 * i, -0.3 + 0.35 * j, 0.07, dark);
      p.Box(-0.78, 0.75, 1.56, 0.2, light);
      break;
    case Item::kSpoon:
      p.Disc(0, -0.55, 0.5, dark);
      p.Disc(0, -0.55, 0.4, t);
      p.Box(-0.12, -0.1, 0.24, 1.1, t);
      p.Disc(-0.12, -0.7, 0.12, light, 0.8);
      break;
    case Item::kKey:
      Hoop(p, -0.62, 0, 0.3, 0.12, t);
      p.Box(-0.35, -0.1, 1.3, 0.2, t);
      p.Box(0.55, 0.05, 0.12, 0.4, t);
      p.Box(0.8, 0.05, 0.12, 0.3, t);
      p.Box(-0.35, -0.06, 1.3, 0.06, light);
      break;
    case Item::kQuill:
      p.Tri(0.05, -1.0, 0.5, -0.2, 0.0, 0.55, t);
      p.Tri(0.05, -1.0, -0.4, -0.3, 0.0, 0.55, light);
      p.Box(-0.03, -0.7, 0.06, 1.55, dark);
      p.Tri(-0.06, 0.8, 0.06, 0.8, 0.0, 1.0, deep);
      break;
    case Item::kCandle:
      p.Box(-0.45, -0.35, 0.9, 1.3, t);
      p.Box(-0.45, -0.35, 0.25, 1.3, light);
      p.Box(-0.03, -0.55, 0.06, 0.22, deep);
      // The flame's colours are fixed and don't follow the tint.
      p.Disc(0, -0.75, 0.28, Color{1.0, 0.78, 0.25});
      p.Disc(0, -0.7, 0.14, Color{1.0, 0.97, 0.8});
      break;
    case Item::kDie:
      p.Box(-0.9, -0.9, 1.8, 1.8, dark);
      p.Box(-0.8, -0.8, 1.6, 1.6, t);
      // Three pips on the diagonal and the two other corners make a five.
      for (double u : {-0.45, 0.0, 0.45}) p.Disc(u, u, 0.15, deep);
      p.Disc(0.45, -0.45, 0.15, deep);
      p.Disc(-0.45, 0.45, 0.15, deep);
      break;
    case Item::kGlove:
      p.Box(-0.55, -0.1, 1.1, 1.0, t);
      for (int i = 0; i < 4; ++i) p.Box(-0.55 + 0.28 * i, -0.9, 0.24, 0.85, i % 2 ? t : light);
      p.Tri(0.55, 0.1, 1.0, -0.3, 0.55, 0.55, dark);
      p.Box(-0.6, 0.75, 1.2, 0.2, dark);
      break;
    case Item::kKeyBow:
      Hoop(p, 0, -0.15, 0.55, 0.2, dark);
      Hoop(p, 0, -0.15, 0.55, 0.13, t);
      p.Box(-0.15, 0.35, 0.3, 0.6, t);
      p.Disc(0, -0.15, 0.16, light);
      break;
    case Item::kKeyBit:
      p.Box(-1.0, -0.2, 1.7, 0.4, t);
      p.Box(0.35, 0.15, 0.2, 0.75, t);
      p.Box(0.7, 0.15, 0.2, 0.55, t);
      p.Box(-1.0, -0.2, 1.7, 0.12, light);
      break;
    case Item::kLeaf:
      p.Tri(-1.0, 0, 0, -0.45, 1.0, 0, t);
      p.Tri(-1.0, 0, 0, 0.45, 1.0, 0, dark);
      p.Box(-1.0, -0.03, 1.9, 0.06, deep);
      break;
    case Item::kPebble:
      p.Disc(0, 0.1, 0.7, dark);
      p.Disc(-0.1, 0, 0.6, t);
      p.Disc(-0.25, -0.2, 0.2, light, 0.3);
      break;
    case Item::kGear:
      // Eight discs, 45 degrees apart, reach out to 0.97. The body of radius 0.72, painted
      // afterwards, hides their inner parts and leaves the teeth.
      for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        p.Disc(0.75 * std::cos(a), 0.75 * std::sin(a), 0.22, dark);
      }
      p.Disc(0, 0, 0.72, t);
      p.Disc(0, 0, 0.25, deep);
      break;
    case Item::kNail:
      p.Box(-0.5, -0.95, 1.0, 0.2, dark);
      p.Box(-0.1, -0.8, 0.2, 1.55, t);
      p.Tri(-0.1, 0.75, 0.1, 0.75, 0, 1.0, t);
      break;
    case Item::kBook:
      p.Box(-0.9, -0.65, 1.8, 1.3, dark);
      p.Box(-0.8, -0.55, 1.6, 1.05, Mix(Color{0.93, 0.88, 0.75}, t, 0.1));
      p.Box(-0.9, -0.65, 1.8, 0.2, t);
      break;
  }
}

Picture PaintItem(Item item, int w, int h, const Color& tint, double angle, int hitMargin) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  // Two pixels are kept free on each side so the shifted rim copies still fit: at w = 40 an
  // unturned item spans 2 to 38, and its rim 1 to 39.
  const double sx = w / 2.0 - 2, sy = h / 2.0 - 2;
  // The rim: the item itself, dark and a pixel larger, under it.
  for (const auto& [dx, dy] : {std::pair{-1.0, 0.0}, {1.0, 0.0}, {0.0, -1.0}, {0.0, 1.0}}) {
    DrawItem(Pen{canvas, w / 2.0 + dx, h / 2.0 + dy, sx, sy, angle}, item, Color{0.08, 0.06, 0.04});
  }
  DrawItem(Pen{canvas, w / 2.0, h / 2.0, sx, sy, angle}, item, tint);
  if (hitMargin > 0) {
    // One step of 255 in alpha: never seen, but hit.
    const double invisible = 1.0 / 255;
    std::vector<bool> solid(static_cast<size_t>(w) * h);
    // Only pixels more than half opaque count as the item, so the soft edge doesn't widen the hit
    // area.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) solid[static_cast<size_t>(y) * w + x] = canvas.Alpha(x, y) > 0.5;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Pixels that already show something keep their alpha; overwriting them would eat away the
        // smooth edge.
        if (canvas.Alpha(x, y) >= invisible) continue;
        bool near = false;
        for (int dy = -hitMargin; dy <= hitMargin && !near; ++dy)
          for (int dx = -hitMargin; dx <= hitMargin && !near; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // The reach is a circle: with a margin of 3, an offset of (2, 2) counts (8 <= 9) but
            // (3, 1) doesn't (10). The bounds are tested before the lookup, so solid is never read
            // outside the picture.
            near = dx * dx + dy * dy <= hitMargin * hitMargin && nx >= 0 && ny >= 0 && nx < w && ny < h &&
                   solid[static_cast<size_t>(ny) * w + nx];
          }
        if (near) canvas.Alpha(x, y) = invisible;
      }
  }
  return canvas.ToImage();
}

// Channels shift independently, so hue drifts as well as brightness. Braces evaluate left to
// right, which fixes the order of the three draws for a given seed.
Color Vary(const Color& c, double amount, Random& random) {
  return Color{Clamp01(c.r + random.Range(-amount, amount)), Clamp01(c.g + random.Range(-amount, amount)),
               Clamp01(c.b + random.Range(-amount, amount))};
}

// Both counts in the clutter must be above zero, as they are divisors. Every piece draws from the
// one generator in a fixed order, so adding or moving a draw rearranges everything after it.
void ScatterClutter(Canvas& canvas, const Clutter& clutter, int count, double left, double top, double right,
                    double bottom, double size, uint32_t seed) {
  Random random(seed);
  for (int i = 0; i < count; ++i) {
    const Item item = clutter.items[random.Next() % clutter.itemCount];
    const Color tint = Vary(clutter.tints[random.Next() % clutter.tintCount], 0.06, random);
    // Half the piece's size, as the pen scales from the centre: size 20 gives 10 to 14. Only
    // centres are held to the rectangle, so pieces can overhang its edges.
    const double s = size * random.Range(1.0, 1.4) / 2;
    const double x = random.Range(left, right), y = random.Range(top, bottom);
    const double angle = random.Range(-kPi, kPi);
    // Painted just before its own piece, the shadow also falls on pieces laid earlier. The offset
    // is in canvas pixels, so all shadows fall the same way whatever the slant.
    DrawItem(Pen{canvas, x + 1.5, y + 2, s, s, angle}, item, Scale(tint, 0.25));  // its shadow
    DrawItem(Pen{canvas, x, y, s, s, angle}, item, tint);
  }
}

Picture PaintCover(int w, int h) {
  Canvas canvas(w, h);
  return canvas.ToImage();
}

// The noise uses coordinates local to the gap, so the same w and h give the same leaves wherever
// it is placed, and in PaintHedgeGap's separate picture too.
void PaintHedgeGapOn(Canvas& canvas, int left, int top, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Height is also measured in half widths, which makes the top a true half circle. With w =
      // 60, rows above 30 use the distance from (30, 30); lower rows use only the sideways
      // distance, giving straight sides.
      const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - w / 2.0) / (w / 2.0);
      const double r = y < w / 2 ? std::hypot(dx, dy) : std::fabs(dx);
      const double leaf = Fractal(x / 7.0, y / 7.0, 4, 1301);
      // Noise moves the limit, so the arch ends in a ragged edge: a leaf value of 0.4 puts it at
      // 1.1.
      if (r > 1.0 + 0.25 * leaf) continue;
      // Beyond 0.7 lies the leafy border; inside, the dark green brightens towards the middle.
      const Color c = r > 0.7 ? Mix(Color{0.12, 0.30, 0.10}, Color{0.34, 0.52, 0.20}, leaf)
                              : Mix(Color{0.04, 0.08, 0.04}, Color{0.20, 0.30, 0.14}, (1 - r) * 0.6 + 0.3 * leaf);
      canvas.Blend(left + x, top + y, c, 1);
    }
}

Picture PaintHedgeGap(int w, int h) {
  Canvas canvas(w, h);
  // Corners outside the arch are skipped by the painter, so they stay transparent only because of
  // this clearing.
  canvas.ClearTransparent();
  PaintHedgeGapOn(canvas, 0, 0, w, h);
  return canvas.ToImage();
}

}  // namespace demo::story
