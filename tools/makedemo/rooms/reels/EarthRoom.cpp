// The earth's room ("game_earth"): a painted globe cut into five upright
// slices that slide on a brass rail in an old map room. The slices lie
// scattered along the rail and go back together from left to right; the
// dots at the foot of each slice give its place in that order.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kSliceW = 80;
constexpr int kGlobe = 400;
// The slices' feet stay above the skip button.
constexpr int kRailY = 360;
constexpr int kHomes[5] = {850, 180, 940, 90, 760};

int FinalX(int i) { return 512 - 2 * kSliceW + kSliceW * i; }

WidePicture PaintMapRoom() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Old parchment walls with faded map lines.
      const double grain = Fractal(x / 50.0, y / 50.0, 5, 321);
      Color c = Scale(Color{0.80, 0.70, 0.50}, 0.75 + 0.35 * grain);
      if (Wrap(x + 0.5 * y, 64.0) < 1.2 || std::fmod(y, 64.0) < 1.2) c = Scale(c, 0.85);
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  // The rail under the slices, and the outline of the globe's place.
  canvas.FillRect(30, kRailY + kGlobe / 2 + 6, 964, 14, Color{0.62, 0.46, 0.18}, 1);
  canvas.FillRect(30, kRailY + kGlobe / 2 + 6, 964, 4, Color{0.92, 0.80, 0.45}, 0.8);
  for (int a = 0; a < 720; ++a) {
    const double t = a * 3.14159265 / 360;
    canvas.FillDisc(512 + std::cos(t) * (kGlobe / 2 + 4), kRailY + std::sin(t) * (kGlobe / 2 + 4), 1.5,
                    Color{0.45, 0.35, 0.22}, 0.5);
  }
  return SplitWide(canvas);
}

// Slice i of the globe: its column of the sphere, with ocean and painted
// lands, and i + 1 dots at its foot.
Picture PaintSlice(int i) {
  Canvas canvas(kSliceW, kGlobe);
  canvas.ClearTransparent();
  const double r = kGlobe / 2.0;
  for (int y = 0; y < kGlobe; ++y)
    for (int x = 0; x < kSliceW; ++x) {
      const double gx = (i - 2) * kSliceW + x + 0.5 - kSliceW / 2.0;
      const double gy = y + 0.5 - r;
      const double d = std::sqrt(gx * gx + gy * gy);
      if (d > r) continue;
      const double z = std::sqrt(std::max(0.0, r * r - d * d)) / r;
      const double land = Fractal((gx / r + 1) * 3.0, (gy / r + 1) * 3.0, 5, 323);
      Color c = land > 0.55 ? Mix(Color{0.45, 0.60, 0.30}, Color{0.75, 0.65, 0.40}, SmoothStep(0.55, 0.8, land))
                            : Color{0.20, 0.40, 0.65};
      c = Scale(c, 0.45 + 0.6 * z);
      canvas.Blend(x, y, c, Clamp01(r - d));
    }
  for (int k = 0; k <= i; ++k)
    canvas.FillDisc(kSliceW / 2.0 - 6.0 * i + 12.0 * k, kGlobe - 22, 4, Color{0.95, 0.90, 0.70}, 1);
  // A thin dark edge where the slices meet.
  for (int y = 0; y < kGlobe; ++y) {
    canvas.Blend(0, y, Color{0.1, 0.1, 0.1}, 0.3 * canvas.Alpha(0, y));
    canvas.Blend(kSliceW - 1, y, Color{0.1, 0.1, 0.1}, 0.3 * canvas.Alpha(kSliceW - 1, y));
  }
  return canvas.ToImage();
}

}  // namespace

Room EarthRoom() {
  Room room;
  room.location = "mg_earth";
  room.title = "EARTH";
  AddBackground(room.pictures, "IMAGE_MG_EARTH_ROOM", "maproom.jpg", PaintMapRoom());
  for (int i = 0; i < 5; ++i)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_EARTH_PART%d", i + 1), Orvo::FormatString("part%d.png", i + 1), PaintSlice(i)});
  room.sounds.push_back({"LOC_27_PARTS", "parts", Whoosh(0.09, 0.6, 325)});

  std::string parts;
  for (int i = 0; i < 5; ++i) {
    parts += Orvo::FormatString("    <object id=\"objectFinal%d\">", i + 1) + RoomStill(FinalX(i), kRailY, 0, 0) + "</object>\n";
    parts += Orvo::FormatString("    <object type=\"gameObject\" id=\"object%d\" texture=\"IMAGE_MG_EARTH_PART%d\">", i + 1, i + 1) +
             RoomStill(kHomes[i], kRailY, kSliceW, kGlobe) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_EARTH_ROOM">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="earth" game_type="game_earth" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="earth_area" _VklBack="1">)" + RoomStill(512, kRailY, 944, 440) + R"(</object>
)" + parts + R"(    <object id="earth_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
