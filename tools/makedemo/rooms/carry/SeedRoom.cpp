// The seeds' room ("game_seed"): a garden bed with ten planting holes, each
// marked by a small stake bearing a picture of its seed, and ten seeds of
// different kinds scattered on a sack cloth below. Each seed goes into the
// hole whose stake shows it; the placed copies stand hidden on the holes.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// kSeedStart and kSeedLooks need one entry for each seed. A missing look would be filled with
// zeros, and its stretch of 0 would make PaintSeedShape divide by zero.
constexpr int kSeeds = 10;
constexpr int kSeedSize = 56;
// Two rows of five, left to right: seed 7 has column 2 and row 1, so its hole is at (512, 360).
int SeedHoleX(int i) { return 232 + 140 * (i % 5); }
int SeedHoleY(int i) { return 210 + 150 * (i / 5); }
// Where each seed lies on the cloth.
constexpr int kSeedStart[kSeeds][2] = {{620, 640}, {180, 600}, {860, 610}, {420, 660}, {300, 590},
                                       {740, 590}, {530, 600}, {240, 680}, {800, 680}, {660, 700}};

// The seed's colour and the stretch of its oval (width over height).
struct SeedLook {
  Color color;
  // Must be above 0. Over 1 the seed lies wide, under 1 it stands tall.
  double stretch;
};
constexpr SeedLook kSeedLooks[kSeeds] = {
    {{0.55, 0.35, 0.15}, 1.0}, {{0.85, 0.80, 0.55}, 0.6}, {{0.20, 0.15, 0.12}, 0.7}, {{0.75, 0.25, 0.20}, 1.3},
    {{0.40, 0.55, 0.25}, 1.0}, {{0.90, 0.65, 0.30}, 0.5}, {{0.30, 0.22, 0.35}, 1.2}, {{0.95, 0.92, 0.85}, 0.8},
    {{0.60, 0.45, 0.30}, 1.6}, {{0.35, 0.30, 0.10}, 0.9}};

// Paints seed i around (cx, cy) for both the stake's board and the loose seed, so the two share
// colour and shape. The caller must leave room for radius plus about 3 pixels on each side, as the
// loops run slightly past the oval.
void PaintSeedShape(Canvas& canvas, double cx, double cy, double radius, int i, uint32_t seed) {
  const SeedLook& look = kSeedLooks[i];
  // The longer half axis is always the radius, and the stretch only shortens the other, so no seed
  // outgrows its space. With radius 24, a stretch of 1.6 gives 24 by 15 and one of 0.5 gives 12 by
  // 24.
  const double rx = look.stretch >= 1 ? radius : radius * look.stretch;
  const double ry = look.stretch >= 1 ? radius / look.stretch : radius;
  for (int y = static_cast<int>(cy - ry) - 2; y <= static_cast<int>(cy + ry) + 2; ++y)
    for (int x = static_cast<int>(cx - rx) - 2; x <= static_cast<int>(cx + rx) + 2; ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      // Distance in units of the oval, 1 on its outline whatever the stretch.
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > 1.05) continue;
      const double light = 0.75 + 0.35 * (-dx - dy) / 2;
      const Color c = Scale(look.color, light + 0.15 * Fractal(x / 3.0, y / 3.0, 3, seed));
      // Multiplying by rx turns the oval's units back into pixels, so the edge fades over about
      // one pixel at either size instead of blurring on the large seed.
      canvas.Blend(x, y, c, Clamp01((1.05 - d) * rx));
    }
}

WidePicture PaintGardenBed() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 24.0, y / 24.0, 5, 4901);
      Color soil = Scale(Color{0.30, 0.20, 0.12}, 0.6 + 0.5 * grain);
      if (y > 540) soil = Scale(Color{0.62, 0.52, 0.36}, 0.8 + 0.2 * Fractal(x / 2.0, y / 2.0, 2, 4903));  // the cloth
      canvas.At(x, y) = soil;
    }
  ClipToPlayArea(canvas);
  for (int i = 0; i < kSeeds; ++i) {
    // The hole's radius of 32 leaves a dark rim around a placed seed.
    canvas.FillDisc(SeedHoleX(i), SeedHoleY(i), kSeedSize / 2 + 4, Color{0.12, 0.08, 0.05}, 0.9);
    // The stake and the seed painted on its board.
    canvas.FillRect(SeedHoleX(i) + 40, SeedHoleY(i) - 60, 6, 70, Color{0.45, 0.32, 0.18}, 1);
    // Drawn after the post to cover its top. The board spans 26 to 60 across and -76 to -50 down
    // from the hole, so its middle is (43, -63), where the small seed goes.
    canvas.FillRect(SeedHoleX(i) + 26, SeedHoleY(i) - 76, 34, 26, Color{0.80, 0.70, 0.50}, 1);
    PaintSeedShape(canvas, SeedHoleX(i) + 43, SeedHoleY(i) - 63, 9, i, 4905 + i);
  }
  return SplitWide(canvas);
}

Picture PaintSeed(int i) {
  Canvas canvas(kSeedSize, kSeedSize);
  canvas.ClearTransparent();
  // The 4 pixels taken off the radius keep the soft edge, which reaches 1.05 times the radius
  // (25.2 of 28), inside the picture.
  PaintSeedShape(canvas, kSeedSize / 2.0, kSeedSize / 2.0, kSeedSize / 2.0 - 4, i, 4921 + i);
  return canvas.ToImage();
}

}  // namespace

Room SeedRoom() {
  Room room;
  room.location = "mg_seed";
  room.title = "SEEDS";
  AddBackground(room.pictures, "IMAGE_MG_SEED_BED", "bed.jpg", PaintGardenBed());
  std::string takeables;
  std::string placed;
  for (int i = 0; i < kSeeds; ++i) {
    // Both objects of a seed use this one texture, so the copy shown in the hole looks the same as
    // the seed taken from the cloth.
    const std::string texture = Orvo::FormatString("IMAGE_MG_SEED_%d", i);
    room.pictures.push_back({texture, Orvo::FormatString("seed%d.png", i), PaintSeed(i)});
    takeables += Orvo::FormatString("    <object type=\"gameObject\" id=\"object_to_take%d\" texture=\"%s\">", i,
                                    texture.c_str()) +
                 RoomStill(kSeedStart[i][0], kSeedStart[i][1], kSeedSize, kSeedSize) + "</object>\n";
    // The number i ties "object_to_put" to "object_to_take" and to the stake painted at the same
    // hole; only the position and the hidden start differ.
    placed += Orvo::FormatString("      <object type=\"gameObject\" id=\"object_to_put%d\" texture=\"%s\" _bShow=\"0\">", i,
                                 texture.c_str()) +
              RoomStill(SeedHoleX(i), SeedHoleY(i), kSeedSize, kSeedSize) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_SEED_BED">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="seed" game_type="game_seed" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="seed_area" _VklBack="1">)" + RoomStill(512, 400, 960, 700) + R"(</object>
)" + takeables + R"(    <object id="objects_to_put">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + placed + R"(     </childs>
    </object>
    <object id="seed_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
