// The klaxon's room ("game_klaxon"): a workshop wall with a hand hanging
// from a bracket, a horseshoe magnet in its grip and a brass klaxon lying on
// its side. Swinging the magnet a quarter turn to the right (the top is
// barred 0.8 rad either way) stands the klaxon upside down, bell at the
// bottom; a click on it then shakes the paper out.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr double kPi = std::numbers::pi;

WidePicture PaintWorkshop() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Planks of a wooden wall, a darker floor at the bottom.
      const double grain = Fractal(x / 240.0, y / 9.0, 4, 501);
      // The joint on the play area's left edge runs on into the strip;
      // the one that would start at its right edge is left out.
      const bool seam = x < kPlayWidth ? Wrap(x, 128) < 3 || (x >= -5 && x < 0) : Wrap(x, 128) < 3 && x >= kPlayWidth + 3;
      Color c = Mix(Color{0.36, 0.24, 0.15}, Color{0.55, 0.38, 0.22}, grain);
      if (seam) c = Scale(c, 0.6);
      if (y > 640) c = Mix(Color{0.22, 0.16, 0.12}, Color{0.32, 0.24, 0.18}, Fractal(x / 60.0, y / 20.0, 3, 503));
      // Lamp light from the upper left.
      const double light = 1.1 - 0.5 * std::hypot((x - 300) / 1024.0, (y - 120) / 768.0);
      canvas.At(x, y) = Scale(c, light);
    }
  }
  ClipToPlayArea(canvas);
  // The bracket the hand hangs from.
  canvas.FillRect(300, 90, 120, 22, Color{0.30, 0.30, 0.33}, 1);
  canvas.FillRect(352, 110, 16, 80, Color{0.35, 0.35, 0.38}, 1);
  // A shelf under the klaxon.
  canvas.FillRect(560, 560, 300, 18, Color{0.25, 0.17, 0.10}, 1);
  return SplitWide(canvas);
}

// A gloved hand hanging down from its wrist (the pivot at the top centre).
Picture PaintHand(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const double cx = width / 2.0;
  canvas.FillRect(cx - 10, 0, 20, height * 0.35, Color{0.45, 0.30, 0.20}, 1);
  canvas.FillDisc(cx, height * 0.55, width * 0.36, Color{0.82, 0.66, 0.50}, 1);
  for (int f = -1; f <= 1; ++f) canvas.FillRect(cx + f * 12 - 5, height * 0.6, 10, height * 0.38, Color{0.78, 0.62, 0.46}, 1);
  return canvas.ToImage();
}

// A red horseshoe magnet, open end down, silver poles.
Picture PaintMagnet(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const double cx = width / 2.0, r = width * 0.48;
  canvas.FillDisc(cx, r, r, Color{0.80, 0.12, 0.10}, 1);
  canvas.FillRect(cx - r, r, 2 * r, height - r, Color{0.80, 0.12, 0.10}, 1);
  canvas.FillDisc(cx, r, r * 0.45, Color{0, 0, 0}, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (std::hypot(x - cx, y - r) < r * 0.45 || (y >= r && std::fabs(x - cx) < r * 0.45)) canvas.Alpha(x, y) = 0;
  canvas.FillRect(cx - r, height - 18, r * 0.55, 18, Color{0.85, 0.86, 0.90}, 1);
  canvas.FillRect(cx + r * 0.45, height - 18, r * 0.55, 18, Color{0.85, 0.86, 0.90}, 1);
  return canvas.ToImage();
}

// A brass klaxon standing up: bell on top, rubber bulb at the bottom; its
// paper sticks out of the bell. The room lays it on its side, so half a
// turn with the magnet puts the bell at the bottom, where the paper falls.
Picture PaintKlaxon(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const double cx = width / 2.0;
  canvas.FillDisc(cx, height * 0.8, width * 0.27, Color{0.15, 0.12, 0.12}, 1);
  canvas.FillRect(cx - 9, height * 0.36, 18, height * 0.40, Color{0.85, 0.66, 0.25}, 1);
  canvas.FillTriangle(cx - 8, height * 0.40, cx - width * 0.46, height * 0.02, cx + width * 0.46, height * 0.02,
                      Color{0.90, 0.72, 0.30}, 1);
  canvas.FillTriangle(cx - 4, height * 0.40, cx - width * 0.30, height * 0.02, cx, height * 0.02,
                      Color{1.0, 0.88, 0.50}, 0.6);
  canvas.FillRect(cx - width * 0.12, height * 0.02, width * 0.24, height * 0.18, Color{0.96, 0.94, 0.86}, 1);
  return canvas.ToImage();
}

// A two-tone horn: a buzzing sawtooth sliding up, then down.
std::vector<int16_t> Honk() {
  const size_t count = static_cast<size_t>(kRoomSoundRate * 0.7);
  std::vector<int16_t> samples(count);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    const double f = t < 0.3 ? 220 + 180 * t / 0.3 : 400 - 160 * (t - 0.3) / 0.4;
    phase += f / kRoomSoundRate;
    const double saw = 2 * (phase - std::floor(phase)) - 1;
    const double envelope = std::min(1.0, t / 0.02) * std::min(1.0, (0.7 - t) / 0.08);
    samples[i] = static_cast<int16_t>(std::clamp(saw * 0.35 * envelope, -1.0, 1.0) * 32000);
  }
  return samples;
}

// The magnet's hum: a steady low tone with its overtones, loopable (whole
// periods of 100 Hz).
std::vector<int16_t> Hum() {
  const size_t count = kRoomSoundRate / 2;
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    const double v = 0.25 * std::sin(2 * kPi * 100 * t) + 0.1 * std::sin(2 * kPi * 200 * t) + 0.05 * std::sin(2 * kPi * 300 * t);
    samples[i] = static_cast<int16_t>(v * 32000);
  }
  return samples;
}

}  // namespace

Room KlaxonRoom() {
  Room room;
  room.location = "mg_klaxon";
  room.title = "KLAXON";
  AddBackground(room.pictures, "IMAGE_MG_KLAXON_WALL", "wall.jpg", PaintWorkshop());
  room.pictures.push_back({"IMAGE_MG_KLAXON_HAND", "hand.png", PaintHand(60, 100)});
  room.pictures.push_back({"IMAGE_MG_KLAXON_MAGNET", "magnet.png", PaintMagnet(90, 110)});
  room.pictures.push_back({"IMAGE_MG_KLAXON_HORN", "klaxon.png", PaintKlaxon(130, 220)});
  room.sounds.push_back({"LOC_5_CLAXON", "honk", Honk()});
  room.sounds.push_back({"LOC_5_PAPER_FLY_AWAY", "paper",
                         Sequence({{0.0, Whoosh(0.25, 0.9, 521)}, {0.15, Whoosh(0.3, 0.8, 523)}, {0.35, Whoosh(0.4, 0.6, 527)}})});
  room.sounds.push_back({"LOC_5_MAGNET", "hum", Hum()});
  // The klaxon lies on its side, bell to the left: a quarter turn from
  // upside down.
  const std::string horn = R"(quad="-65;-110;65;-110;65;110;-65;110" angle="1.5707964")";
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_KLAXON_WALL">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="klaxon_game" game_type="game_klaxon" borderAngle="0.8" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="klaxon_area" _VklBack="1">)" + RoomStill(512, 380, 860, 600) + R"(</object>
    <object type="sprite" id="hand" texture="IMAGE_MG_KLAXON_HAND">)" + RoomPivotStill(360, 190, -30, 0, 30, 100) + R"(</object>
    <object type="sprite" id="magnet" texture="IMAGE_MG_KLAXON_MAGNET">)" + RoomPivotStill(360, 190, -45, 80, 45, 190) + R"(</object>
    <object type="sprite" id="klaxon" texture="IMAGE_MG_KLAXON_HORN">
     <animation id="honk" ftl="0.05"><key frame="0" position="700;420" )" + horn + R"(/><key frame="1" position="704;420" )" + horn + R"(/><key frame="2" position="696;420" )" + horn + R"(/><key frame="3" position="700;420" )" + horn + R"(/></animation>
    </object>
    <object id="klaxon_game_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
