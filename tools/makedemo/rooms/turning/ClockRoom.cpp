// The clock's room ("game_clock"): an old wall clock with three small dials
// on its face, joined by a train of brass gears. The hands of the two lower
// dials can be turned; the upper hand turns with them through the gears.
// Each hand glows when it points at its dial's red mark.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr double kClockPi = 3.14159265358979323846;
constexpr int kFaceX = 512;
constexpr int kFaceY = 384;
constexpr int kFaceRadius = 300;
constexpr int kDialRadius = 118;
// The three dials' centres: hand 1 above, hands 2 and 3 below.
constexpr int kDialX[3] = {512, 372, 652};
constexpr int kDialY[3] = {262, 472, 472};
// A hand's picture: its pivot lies kHandFoot above the bottom edge.
constexpr int kHandW = 24;
constexpr int kHandH = 124;
constexpr int kHandFoot = 20;

void FillGear(Canvas& canvas, double cx, double cy, double radius, int teeth, double turn) {
  const Color brass{0.78, 0.60, 0.26}, dark{0.42, 0.30, 0.12};
  for (int t = 0; t < teeth; ++t) {
    const double a = turn + t * 2 * kClockPi / teeth, w = kClockPi / teeth * 0.55;
    canvas.FillTriangle(cx + std::cos(a - w) * radius * 0.92, cy + std::sin(a - w) * radius * 0.92,
                        cx + std::cos(a + w) * radius * 0.92, cy + std::sin(a + w) * radius * 0.92,
                        cx + std::cos(a) * radius * 1.1, cy + std::sin(a) * radius * 1.1, brass, 1);
  }
  canvas.FillDisc(cx, cy, radius, brass, 1);
  canvas.FillDisc(cx, cy, radius * 0.72, dark, 0.5);
  for (int s = 0; s < 4; ++s) {
    const double a = turn + s * kClockPi / 2;
    canvas.FillTriangle(cx + std::cos(a - 0.25) * radius * 0.2, cy + std::sin(a - 0.25) * radius * 0.2,
                        cx + std::cos(a + 0.25) * radius * 0.2, cy + std::sin(a + 0.25) * radius * 0.2,
                        cx + std::cos(a) * radius * 0.75, cy + std::sin(a) * radius * 0.75, brass, 1);
  }
  canvas.FillDisc(cx, cy, radius * 0.22, brass, 1);
  canvas.FillDisc(cx, cy, radius * 0.08, Color{0.2, 0.14, 0.06}, 1);
}

WidePicture PaintClockWall() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Striped wallpaper, faded.
      const double stripe = 0.5 + 0.5 * std::cos(x / 1024.0 * 2 * kClockPi * 18);
      const double grain = Fractal(x / 9.0, y / 9.0, 4, 601);
      Color c = Mix(Color{0.42, 0.30, 0.34}, Color{0.52, 0.40, 0.40}, stripe * 0.6);
      canvas.At(x, y) = Scale(c, 0.75 + 0.35 * grain);
    }
  }
  ClipToPlayArea(canvas);
  // The clock's wooden case, the brass bezel, the enamel face.
  canvas.FillDisc(kFaceX + 8, kFaceY + 12, kFaceRadius + 40, Color{0.05, 0.03, 0.02}, 0.5);
  canvas.FillDisc(kFaceX, kFaceY, kFaceRadius + 36, Color{0.30, 0.17, 0.08}, 1);
  canvas.FillDisc(kFaceX, kFaceY, kFaceRadius + 14, Color{0.80, 0.62, 0.28}, 1);
  for (int y = kFaceY - kFaceRadius; y <= kFaceY + kFaceRadius; ++y) {
    for (int x = kFaceX - kFaceRadius; x <= kFaceX + kFaceRadius; ++x) {
      const double r = std::hypot(x + 0.5 - kFaceX, y + 0.5 - kFaceY);
      const double coverage = Clamp01(kFaceRadius - r + 0.5);
      if (coverage <= 0) continue;
      const double grain = Fractal(x / 30.0, y / 30.0, 3, 603);
      canvas.Blend(x, y, Scale(Color{0.95, 0.91, 0.80}, 0.88 + 0.12 * grain), coverage);
    }
  }
  // The hour ring of the big face.
  for (int h = 0; h < 12; ++h) {
    const double a = h * kClockPi / 6;
    canvas.FillDisc(kFaceX + std::sin(a) * (kFaceRadius - 22), kFaceY - std::cos(a) * (kFaceRadius - 22),
                    h % 3 == 0 ? 9 : 5, Color{0.15, 0.12, 0.10}, 1);
  }
  // The gear train behind the dials.
  FillGear(canvas, 442, 372, 46, 12, 0.1);
  FillGear(canvas, 582, 372, 46, 12, 0.35);
  FillGear(canvas, 512, 470, 30, 9, 0.0);
  // The three dials: silvered, with their minute ticks and the red mark at
  // the top that every hand must point at.
  for (int d = 0; d < 3; ++d) {
    canvas.FillDisc(kDialX[d], kDialY[d], kDialRadius + 6, Color{0.55, 0.42, 0.20}, 1);
    canvas.FillDisc(kDialX[d], kDialY[d], kDialRadius, Color{0.86, 0.86, 0.84}, 1);
    canvas.FillDisc(kDialX[d], kDialY[d], kDialRadius - 26, Color{0.92, 0.92, 0.90}, 1);
    for (int m = 0; m < 60; ++m) {
      const double a = m * kClockPi / 30;
      const double inner = kDialRadius - (m % 5 == 0 ? 16 : 8);
      for (double r = inner; r < kDialRadius - 3; r += 1)
        canvas.FillDisc(kDialX[d] + std::sin(a) * r, kDialY[d] - std::cos(a) * r, m % 5 == 0 ? 1.6 : 0.8,
                        Color{0.2, 0.2, 0.22}, 1);
    }
    canvas.FillTriangle(kDialX[d], kDialY[d] - kDialRadius + 2, kDialX[d] - 10, kDialY[d] - kDialRadius - 14,
                        kDialX[d] + 10, kDialY[d] - kDialRadius - 14, Color{0.80, 0.10, 0.08}, 1);
  }
  return SplitWide(canvas);
}

// Blued steel with an arrow head, pointing up; a round boss at the pivot.
Picture PaintHand(bool heavy) {
  Canvas canvas(kHandW, kHandH);
  canvas.ClearTransparent();
  const double c = kHandW / 2.0, pivot = kHandH - kHandFoot;
  const Color steel = heavy ? Color{0.10, 0.12, 0.28} : Color{0.14, 0.18, 0.40};
  const double w = heavy ? 4.5 : 3.0;
  canvas.FillRect(c - w, 22, 2 * w, pivot - 22, steel, 1);
  canvas.FillTriangle(c, 0, c - kHandW * 0.48, 28, c + kHandW * 0.48, 28, steel, 1);
  canvas.FillRect(c - 2, pivot, 4, kHandFoot - 2, steel, 1);
  canvas.FillDisc(c, pivot, kHandW * 0.42, steel, 1);
  canvas.FillDisc(c - 2, pivot - 2, kHandW * 0.14, Color{0.6, 0.65, 0.85}, 0.8);
  return canvas.ToImage();
}

Picture PaintHandGlow() {
  Canvas canvas(kHandW * 3, kHandH + 24);
  canvas.ClearTransparent();
  const double c = kHandW * 1.5;
  for (int i = 0; i < 10; ++i)
    for (double y = 12; y < kHandH + 12; y += 4)
      canvas.FillDisc(c, y, 4 + i * 2.8, Color{1.0, 0.92, 0.45}, 0.02);
  return canvas.ToImage();
}

int16_t ClockSample(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000)); }

// A ratchet cracking as the gears are forced: sixteen clicks a second,
// each a short metallic tick over a little grinding; one second that loops.
std::vector<int16_t> HandsCrack() {
  const size_t count = kRoomSoundRate;
  std::vector<int16_t> samples(count);
  Random random(611);
  double low = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    const double u = std::fmod(t, 1.0 / 16);
    low += (random.Range(-1, 1) - low) * 0.2;
    const double tick = std::exp(-u * 260) * (0.6 * std::sin(2 * kClockPi * 2300 * u) + 0.4 * random.Range(-1, 1));
    samples[i] = ClockSample((0.8 * tick + 0.08 * low) * std::min(1.0, std::min(t, 1.0 - t) * 300));
  }
  return samples;
}

// A key at frame 0 with the pivot at (x, y) and the picture around it.
std::string PivotKey(int x, int y, int width, int height, int foot, double angle) {
  char text[240];
  const int left = -width / 2, right = width - width / 2, top = -(height - foot), bottom = foot;
  std::snprintf(text, sizeof text,
                "<animation id=\"still\"><key frame=\"0\" position=\"%d;%d\" quad=\"%d;%d;%d;%d;%d;%d;%d;%d\" "
                "angle=\"%.7f\"/></animation>",
                x, y, left, top, right, top, right, bottom, left, bottom, angle);
  return text;
}

}  // namespace

Room ClockRoom() {
  Room room;
  room.location = "mg_clock";
  room.title = "CLOCK";
  AddBackground(room.pictures, "IMAGE_MG_CLOCK_FACE", "face.jpg", PaintClockWall());
  room.pictures.push_back({"IMAGE_MG_CLOCK_HAND1", "hand1.png", PaintHand(true)});
  room.pictures.push_back({"IMAGE_MG_CLOCK_HAND", "hand.png", PaintHand(false)});
  room.pictures.push_back({"IMAGE_MG_CLOCK_GLOW", "glow.png", PaintHandGlow()});
  room.sounds.push_back({"LOC_8_SPINING_HANDS_CRACK", "crack", HandsCrack()});
  // Hand 2 down, hand 3 to the left, hand 1 two thirds of the way round:
  // home with hand 2 half a turn and hand 3 a quarter and one turn more.
  const double angles[3] = {2 * kClockPi / 3, kClockPi, kClockPi / 2};
  std::string hands;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    hands += "    <object type=\"sprite\" id=\"_glow" + n + "\" texture=\"IMAGE_MG_CLOCK_GLOW\" _bShow=\"0\">" +
             PivotKey(kDialX[i], kDialY[i], kHandW * 3, kHandH + 24, kHandFoot + 12, 0) + "</object>\n";
    hands += "    <object type=\"gameObject\" id=\"str" + n + "\" texture=\"" +
             (i == 0 ? "IMAGE_MG_CLOCK_HAND1" : "IMAGE_MG_CLOCK_HAND") + "\">" +
             PivotKey(kDialX[i], kDialY[i], kHandW, kHandH, kHandFoot, angles[i]) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_CLOCK_FACE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="clock" game_type="game_clock" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="clock_area" _VklBack="1">)" + RoomStill(512, 384, 700, 700) + R"(</object>
)" + hands + R"(    <object id="clock_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
