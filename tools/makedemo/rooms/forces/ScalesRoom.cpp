// The scales' room ("game_scales"): a brass balance beam hung by four ropes
// from a hook in an alchemist's vault, a lock over its pivot, and five
// slim gourds of different weights (2, 3, 4, 5 and 7, painted on them) on
// a shelf below. Hung on the beam's notches, 20 px apart, so that their
// weights balance, they win; the valve hisses while the beam swings.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kWeights[5] = {2, 3, 4, 5, 7};

WidePicture PaintVault() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Stone blocks in courses, lit from above.
      const int course = y / 48;
      const int bx = static_cast<int>(Wrap(x + (course % 2) * 40, 80));
      // Mortar on the play area's left edge runs as wide into the strip.
      const bool mortar = (y % 48) < 3 || bx < 3 || (x < 0 && x >= -3 && (course % 2) == 0);
      const double stone = Fractal(x / 70.0, y / 70.0, 4, 601);
      Color c = Mix(Color{0.30, 0.28, 0.30}, Color{0.46, 0.42, 0.40}, stone);
      if (mortar) c = Color{0.20, 0.18, 0.18};
      const double light = 1.15 - 0.7 * std::hypot((x - 512) / 1024.0, (y - 100) / 768.0);
      canvas.At(x, y) = Scale(c, light);
    }
  }
  ClipToPlayArea(canvas);
  // The hook in the vault's ceiling.
  canvas.FillRect(500, 0, 24, 110, Color{0.25, 0.22, 0.20}, 1);
  canvas.FillDisc(512, 118, 12, Color{0.55, 0.45, 0.25}, 1);
  // The shelf the gourds lie on.
  canvas.FillRect(180, 690, 664, 20, Color{0.35, 0.22, 0.12}, 1);
  canvas.FillRect(200, 710, 16, 50, Color{0.28, 0.18, 0.10}, 1);
  canvas.FillRect(808, 710, 16, 50, Color{0.28, 0.18, 0.10}, 1);
  return SplitWide(canvas);
}

Picture PaintBeam(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  canvas.FillRect(0, height * 0.2, width, height * 0.6, Color{0.78, 0.60, 0.26}, 1);
  canvas.FillRect(0, height * 0.2, width, height * 0.15, Color{0.98, 0.86, 0.50}, 1);
  // Notches every 20 px from the middle.
  for (int i = -12; i <= 12; ++i) canvas.FillRect(width / 2.0 + i * 20 - 1, height * 0.55, 2, height * 0.25, Color{0.40, 0.30, 0.12}, 1);
  canvas.FillDisc(width / 2.0, height / 2.0, height * 0.5, Color{0.90, 0.74, 0.36}, 1);
  return canvas.ToImage();
}

Picture PaintRope(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      canvas.At(x, y) = ((y + x) / 3) % 2 ? Color{0.70, 0.58, 0.38} : Color{0.58, 0.46, 0.28};
  return canvas.ToImage();
}

Picture PaintLock(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const double cx = width / 2.0;
  canvas.FillDisc(cx, height * 0.35, width * 0.32, Color{0.55, 0.55, 0.60}, 1);
  canvas.FillDisc(cx, height * 0.35, width * 0.20, Color{0, 0, 0}, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (std::hypot(x - cx, y - height * 0.35) < width * 0.2) canvas.Alpha(x, y) = 0;
  canvas.FillRect(width * 0.12, height * 0.40, width * 0.76, height * 0.58, Color{0.80, 0.64, 0.22}, 1);
  canvas.FillDisc(cx, height * 0.62, width * 0.07, Color{0.20, 0.15, 0.08}, 1);
  canvas.FillRect(cx - 2, height * 0.62, 4, height * 0.2, Color{0.20, 0.15, 0.08}, 1);
  return canvas.ToImage();
}

// A slim bottle gourd hanging from a knot of string; longer is heavier, and
// its weight is painted on its belly, so that the balance can be worked out.
// Narrower than a step of the beam (20 px, less along a tipped beam), so
// gourds on neighbouring steps hang side by side and every number shows.
// The picture is twice the gourd's height with the knot at its centre (the
// gourd's position, which lies on the beam when it hangs) and the top half
// empty.
constexpr int kGourdW = 16;

Picture PaintGourd(int height, const Color& skin, int weight) {
  const int width = kGourdW;
  Canvas canvas(width, 2 * height);
  canvas.ClearTransparent();
  const double cx = width / 2.0, top = height;
  canvas.FillRect(cx - 1, top, 2, height * 0.2, Color{0.85, 0.80, 0.65}, 1);
  canvas.FillDisc(cx, top, 4, Color{0.85, 0.80, 0.65}, 1);
  // Neck, then a long belly rounded at the bottom.
  const double start = top + height * 0.16, end = top + height - 1;
  for (double y = start; y < end; y += 1) {
    const double t = (y - start) / (end - start);
    const double neck = width * 0.26, belly = width * 0.49;
    double r = t < 0.25 ? neck : t < 0.45 ? neck + (belly - neck) * (t - 0.25) / 0.2 : belly;
    if (t > 0.85) r *= std::sqrt(std::max(0.0, 1 - ((t - 0.85) / 0.15) * ((t - 0.85) / 0.15)));
    canvas.FillRect(cx - r, y, 2 * r, 1, skin, 1);
    canvas.FillRect(cx - r + 1, y, std::max(0.0, r * 0.5), 1, Scale(skin, 1.25), 0.5);
  }
  canvas.FillRect(cx - 2, start - 3, 4, 4, Color{0.35, 0.25, 0.10}, 1);
  const std::string label = std::to_string(weight);
  const double pixel = 2;
  const double lx = std::floor(cx - GlyphTextWidth(label, pixel) / 2), ly = std::floor(top + height * 0.68 - 3.5 * pixel);
  DrawGlyphText(canvas, label, lx + 1, ly + 1, pixel, Color{0.10, 0.06, 0.02});
  DrawGlyphText(canvas, label, lx, ly, pixel, Color{1.0, 0.95, 0.80});
  return canvas.ToImage();
}

// A steady hiss of steam, loopable.
std::vector<int16_t> Hiss() {
  const size_t count = kRoomSoundRate;
  std::vector<int16_t> samples(count);
  uint32_t state = 611;
  double low = 0;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const double white = static_cast<double>(state >> 8) / (1u << 24) * 2 - 1;
    low += (white - low) * 0.35;
    samples[i] = static_cast<int16_t>((white - low) * 0.25 * 32000);
  }
  return samples;
}

std::string RopeText(const std::string& side) {
  return R"(    <object type="sprite" id="Rope)" + side + R"(">)" + RoomStill(512, 120, 0, 0) + R"(
     <childs><object type="sprite" id="SubRope)" + side + R"(" texture="IMAGE_MG_SCALES_ROPE">)" +
         RoomPivotStill(0, 0, -2, 0, 2, 260) + R"(</object></childs>
    </object>
)";
}

}  // namespace

Room ScalesRoom() {
  Room room;
  room.location = "mg_scales";
  room.title = "SCALES";
  AddBackground(room.pictures, "IMAGE_MG_SCALES_VAULT", "vault.jpg", PaintVault());
  room.pictures.push_back({"IMAGE_MG_SCALES_BEAM", "beam.png", PaintBeam(520, 24)});
  room.pictures.push_back({"IMAGE_MG_SCALES_ROPE", "rope.png", PaintRope(4, 260)});
  room.pictures.push_back({"IMAGE_MG_SCALES_LOCK", "lock.png", PaintLock(60, 56)});
  const Color skins[5] = {{0.85, 0.70, 0.30}, {0.70, 0.62, 0.25}, {0.80, 0.50, 0.20}, {0.55, 0.60, 0.25}, {0.60, 0.40, 0.18}};
  std::string gourds;
  for (int k = 0; k < 5; ++k) {
    const int w = kGourdW, h = 50 + 7 * kWeights[k];
    const std::string id = Orvo::FormatString("IMAGE_MG_SCALES_GOURD%i", k + 1);
    room.pictures.push_back({id, Orvo::FormatString("gourd%i.png", k + 1), PaintGourd(h, skins[k], kWeights[k])});
    // Its position is the knot: on the shelf the gourd stands on 690.
    gourds += Orvo::FormatString(R"(      <object type="sprite" id="Calabash%i" texture="%s" _fWeight="%i">)", k + 1, id,
                                 kWeights[k]) +
              RoomStill(260 + 125 * k, 690 - h, w, 2 * h) + "</object>\n";
  }
  room.sounds.push_back({"LOC3_1_VALVE_OPEN", "valve", Hiss()});
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_SCALES_VAULT">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="scales" game_type="game_scales" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="scales_area" _VklBack="1">)" + RoomStill(512, 400, 900, 700) + R"(</object>
    <object id="MainNodeOfRopes">)" + RoomStill(512, 120, 0, 0) + R"(</object>
)" + RopeText("LeftBone") + RopeText("RightBone") + RopeText("LeftLock") + RopeText("RightLock") +
                                            R"(    <object type="sprite" id="Laver" texture="IMAGE_MG_SCALES_BEAM">)" +
                                            RoomStill(512, 380, 520, 24) + R"(
     <childs>
      <object id="BindRopeLeftBone">)" + RoomStill(-250, 0, 0, 0) + R"(</object>
      <object id="BindRopeRightBone">)" + RoomStill(250, 0, 0, 0) + R"(</object>
     </childs>
    </object>
    <object type="sprite" id="Lock" texture="IMAGE_MG_SCALES_LOCK">)" + RoomStill(512, 348, 60, 56) + R"(
     <childs>
      <object id="BindRopeLeftLock">)" + RoomStill(-20, -26, 0, 0) + R"(</object>
      <object id="BindRopeRightLock">)" + RoomStill(20, -26, 0, 0) + R"(</object>
     </childs>
    </object>
    <object id="Calabashes">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + gourds + R"(     </childs>
    </object>
    <object id="scales_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
