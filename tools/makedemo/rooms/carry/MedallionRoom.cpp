// The medallions' room ("game_medallion"): a carved stone panel with a ring
// of seven numbered hollows, and seven bronze medallions bearing the same
// numbers on the ledge below, out of order. Each medallion goes into the
// hollow of its number; when all are home each hollow glows.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// The count drives the ring's spacing, the pictures and the scene objects together. kLedgeOrder
// must stay a permutation of 0 to kMedallions - 1: raising the count without new entries would
// fill the rest with 0 and lay the first medallion out more than once.
constexpr int kMedallions = 7;
constexpr int kMedal = 80;
constexpr int kLedgeY = 660;
// The medallion lying in each slot of the ledge, left to right.
constexpr int kLedgeOrder[kMedallions] = {4, 1, 6, 3, 0, 5, 2};

// The centres lie on a circle of radius 200 about (512, 320). The angle starts a quarter turn
// back, so hollow 0 is at the top, and since y grows downwards the others follow clockwise: i = 0
// gives (512, 120), i = 1 gives (668, 195). Panel, places and glows all take their positions from
// here, which keeps them aligned.
int HollowX(int i) { return static_cast<int>(std::lround(512 + 200 * std::cos(-1.5707963 + i * 6.2831853 / kMedallions))); }
int HollowY(int i) { return static_cast<int>(std::lround(320 + 200 * std::sin(-1.5707963 + i * 6.2831853 / kMedallions))); }
// Slots 0 to 6 run from 152 to 872, centred on 512; the step of 120 leaves 40 pixels between
// neighbouring medallions.
int LedgeX(int slot) { return 152 + 120 * slot; }

WidePicture PaintPanel() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 30.0, y / 30.0, 5, 4301);
      Color c = Scale(Color{0.55, 0.50, 0.42}, 0.7 + 0.4 * grain);
      const double d = std::hypot(x - 512.0, y - 320.0);
      // The inner ring runs through the hollows' centres and is broken by their discs later; the
      // outer one clears them and ends above the ledge.
      if (std::fabs(d - 200) < 3 || std::fabs(d - 262) < 2) c = Scale(c, 0.7);  // carved rings
      if (y > kLedgeY - 56 && y < kLedgeY + 56) c = Scale(Color{0.40, 0.34, 0.27}, 0.75 + 0.3 * grain);
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  for (int i = 0; i < kMedallions; ++i) {
    // A wider, half-transparent disc goes down first, shifted right and down, so that a dark rim
    // shows past the solid hollow on that side. The hollow's radius of 42 leaves 2 pixels around a
    // medallion of 40.
    canvas.FillDisc(HollowX(i) + 3, HollowY(i) + 4, kMedal / 2 + 4, Color{0.15, 0.12, 0.10}, 0.6);
    canvas.FillDisc(HollowX(i), HollowY(i), kMedal / 2 + 2, Color{0.30, 0.26, 0.21}, 1);
    const std::string number = Orvo::FormatString("%d", i + 1);
    const double w = GlyphTextWidth(number, 3);
    DrawGlyphText(canvas, number, HollowX(i) - w / 2, HollowY(i) - 10, 3, Color{0.22, 0.18, 0.15});
  }
  return SplitWide(canvas);
}

Picture PaintMedal(int i) {
  Canvas canvas(kMedal, kMedal);
  canvas.ClearTransparent();
  const double r = kMedal / 2.0;
  for (int y = 0; y < kMedal; ++y)
    for (int x = 0; x < kMedal; ++x) {
      const double dx = x + 0.5 - r;
      const double dy = y + 0.5 - r;
      const double d = std::hypot(dx, dy);
      if (d > r) continue;
      // Light falls from the upper left: on the rim the factor runs from about 0.96 there to 0.54
      // at the lower right, before the grain is added.
      const double light = 0.75 + 0.3 * (-dx - dy) / (2 * r);
      Color c = Scale(Color{0.72, 0.50, 0.22}, light + 0.1 * Fractal(x / 4.0, y / 4.0, 3, 4303 + i));
      if (std::fabs(d - (r - 7)) < 1.5) c = Scale(c, 0.65);
      // The opacity falls to 0 over the last pixel of the radius, which smooths the edge.
      canvas.Blend(x, y, c, Clamp01(r - d));
    }
  const std::string number = Orvo::FormatString("%d", i + 1);
  const double w = GlyphTextWidth(number, 5);
  DrawGlyphText(canvas, number, r - w / 2, r - 17, 5, Color{0.30, 0.18, 0.06});
  return canvas.ToImage();
}

Picture PaintGlow() {
  Canvas canvas(kMedal + 40, kMedal + 40);
  canvas.ClearTransparent();
  const double r = (kMedal + 40) / 2.0;
  for (int y = 0; y < kMedal + 40; ++y)
    for (int x = 0; x < kMedal + 40; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
      // The ring is brightest at radius 46, just outside the medallion, and fades over 14 pixels
      // each way. Its outer end, 46 + 14 = 60, is exactly half the picture, so a larger fade would
      // be cut off at the sides.
      const double ring = Clamp01(1.0 - std::fabs(d - (kMedal / 2.0 + 6)) / 14.0);
      if (ring > 0) canvas.Blend(x, y, Color{1.0, 0.85, 0.45}, 0.8 * ring);
    }
  return canvas.ToImage();
}

}  // namespace

Room MedallionRoom() {
  Room room;
  room.location = "mg_medallion";
  room.title = "MEDALS";
  AddBackground(room.pictures, "IMAGE_MG_MEDALLION_PANEL", "panel.jpg", PaintPanel());
  room.pictures.push_back({"IMAGE_MG_MEDALLION_GLOW", "glow.png", PaintGlow()});
  std::string places;
  std::string medallions;
  std::string effects;
  for (int i = 0; i < kMedallions; ++i) {
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_MEDALLION_%d", i + 1), Orvo::FormatString("medal%d.png", i + 1),
                             PaintMedal(i)});
    // The places carry no texture, because the hollows are already painted into the panel.
    places += Orvo::FormatString("    <object type=\"sprite\" id=\"p%d\">", i + 1) +
              RoomStill(HollowX(i), HollowY(i), kMedal, kMedal) + "</object>\n";
    effects += Orvo::FormatString("    <object type=\"gameObject\" id=\"m%d_effect\" texture=\"IMAGE_MG_MEDALLION_GLOW\" "
                                  "_bShow=\"0\">",
                                  i + 1) +
               RoomStill(HollowX(i), HollowY(i), kMedal + 40, kMedal + 40) + "</object>\n";
  }
  // The ids follow the medallion and only the position follows the slot: slot 0 holds index 4, so
  // "m5" lies at x = 152 and belongs to "p5" and "m5_effect".
  for (int slot = 0; slot < kMedallions; ++slot) {
    const int i = kLedgeOrder[slot];
    medallions += Orvo::FormatString("      <object type=\"gameObject\" id=\"m%d\" texture=\"IMAGE_MG_MEDALLION_%d\" "
                                     "canTake=\"1\">",
                                     i + 1, i + 1) +
                  RoomStill(LedgeX(slot), kLedgeY, kMedal, kMedal) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_MEDALLION_PANEL">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="medallion" game_type="game_medallion" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="medallion_area" _VklBack="1">)" + RoomStill(512, 384, 960, 720) + R"(</object>
)" + places + effects + R"(    <object id="medallions">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + medallions + R"(     </childs>
    </object>
    <object id="medallion_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
