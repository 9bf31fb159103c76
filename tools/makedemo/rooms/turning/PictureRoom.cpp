// The picture's room ("game_picture"): a round painted medallion, a harbour
// at sunset with a lighthouse, cut into a centre and four quarters that hang
// apart on a panelled wall. The parts turn on their own centres and the
// quarters swap places with the brass knobs around them; upright and in
// place, the harbour comes whole again. The quarters hang 40 px out from
// the centre, so that the centre can be taken between them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kOuter = 240;   // medallion radius
constexpr int kInner = 90;    // radius of the centre part
constexpr int kCentreX = 512;
constexpr int kCentreY = 384;
// From the medallion's centre to each quarter's centre, across and down.
constexpr int kSpread = 160;

WidePicture PaintPanelledWall() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 5.0, y / 40.0, 4, 501);
      const double panelX = std::fmod(x + 1000.0, 256.0), panelY = std::fmod(y + 1000.0, 192.0);
      const double edge = std::min({panelX, 256 - panelX, panelY, 192 - panelY});
      Color c = Scale(Color{0.36, 0.22, 0.12}, 0.7 + 0.5 * grain);
      c = Mix(c, Color{0.16, 0.09, 0.05}, 0.8 * (1 - SmoothStep(3, 9, edge)));
      c = Mix(c, Color{0.52, 0.34, 0.18}, 0.3 * (1 - SmoothStep(9, 14, edge)) * SmoothStep(3, 9, edge));
      const double light = 0.75 + 0.4 * std::exp(-std::hypot(x - 512.0, y - 330.0) / 420);
      canvas.At(x, y) = Scale(c, light);
    }
  }
  ClipToPlayArea(canvas);
  // The dark recess the medallion hangs in.
  const double recess = kOuter + (kSpread - kOuter / 2) * 1.42;
  canvas.FillDisc(kCentreX, kCentreY + 6, recess + 22, Color{0.06, 0.04, 0.03}, 0.6);
  canvas.FillDisc(kCentreX, kCentreY, recess + 14, Color{0.55, 0.42, 0.20}, 1);
  canvas.FillDisc(kCentreX, kCentreY, recess + 4, Color{0.10, 0.07, 0.05}, 1);
  return SplitWide(canvas);
}

// The whole medallion, 2 R square: a harbour at sunset, a lighthouse in the
// middle, a gilded rim and a thin gilded ring around the centre.
Canvas PaintMedallion() {
  const int size = 2 * kOuter;
  Canvas canvas(size, size);
  const double horizon = kOuter + 40;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Color c;
      if (y < horizon) {
        const double t = y / horizon;
        c = Mix(Color{0.18, 0.22, 0.50}, Color{0.98, 0.62, 0.30}, SmoothStep(0.15, 1.0, t));
        const double cloud = Fractal(x / 60.0, y / 18.0, 4, 511);
        c = Mix(c, Color{0.98, 0.80, 0.70}, 0.45 * SmoothStep(0.55, 0.75, cloud) * t);
      } else {
        const double d = (y - horizon) / (size - horizon);
        const double wave = Fractal(x / 40.0, y / 4.0, 3, 513);
        c = Mix(Color{0.20, 0.30, 0.45}, Color{0.06, 0.10, 0.22}, d);
        c = Mix(c, Color{1.0, 0.72, 0.40}, 0.5 * SmoothStep(0.6, 0.8, wave) * (1 - d));
      }
      canvas.At(x, y) = c;
    }
  }
  // The setting sun at the upper left and its path on the water.
  canvas.FillDisc(150, horizon - 60, 46, Color{1.0, 0.86, 0.50}, 1);
  for (int i = 0; i < 14; ++i) canvas.FillRect(120 + (i % 3) * 8, horizon + 8 + i * 11, 60 - (i % 3) * 16, 4, Color{1, 0.85, 0.5}, 0.6);
  // Hills on the right, a sailing boat on the left.
  canvas.FillTriangle(260, horizon, 420, horizon - 110, 480, horizon, Color{0.22, 0.16, 0.20}, 1);
  canvas.FillTriangle(330, horizon, 460, horizon - 60, 480, horizon, Color{0.15, 0.11, 0.15}, 1);
  canvas.FillTriangle(70, horizon + 70, 130, horizon + 70, 100, horizon + 85, Color{0.25, 0.14, 0.08}, 1);
  canvas.FillTriangle(100, horizon + 68, 100, horizon - 20, 140, horizon + 68, Color{0.96, 0.92, 0.84}, 1);
  // The lighthouse on its rock, its lamp lit, its beam to the right.
  canvas.FillTriangle(kOuter - 80, horizon + 30, kOuter, horizon - 25, kOuter + 80, horizon + 30, Color{0.12, 0.10, 0.10}, 1);
  canvas.FillTriangle(kOuter - 22, horizon, kOuter - 12, kOuter - 90, kOuter, horizon, Color{0.95, 0.93, 0.88}, 1);
  canvas.FillTriangle(kOuter, horizon, kOuter - 12, kOuter - 90, kOuter + 12, kOuter - 90, Color{0.95, 0.93, 0.88}, 1);
  canvas.FillTriangle(kOuter, horizon, kOuter + 12, kOuter - 90, kOuter + 22, horizon, Color{0.95, 0.93, 0.88}, 1);
  for (int band = 0; band < 3; ++band)
    canvas.FillRect(kOuter - 20 + band * 2, kOuter - 50 + band * 40, 40 - band * 4, 12, Color{0.75, 0.15, 0.12}, 1);
  canvas.FillRect(kOuter - 14, kOuter - 104, 28, 16, Color{1.0, 0.93, 0.55}, 1);
  canvas.FillTriangle(kOuter - 16, kOuter - 104, kOuter, kOuter - 124, kOuter + 16, kOuter - 104, Color{0.30, 0.12, 0.10}, 1);
  canvas.FillTriangle(kOuter + 10, kOuter - 96, size, kOuter - 150, size, kOuter - 40, Color{1.0, 0.95, 0.70}, 0.25);
  // Gulls.
  for (int i = 0; i < 3; ++i) {
    const double gx = 300 + i * 34, gy = 120 + (i % 2) * 18;
    canvas.FillTriangle(gx - 10, gy, gx, gy + 4, gx, gy + 1, Color{0.15, 0.12, 0.15}, 1);
    canvas.FillTriangle(gx + 10, gy, gx, gy + 4, gx, gy + 1, Color{0.15, 0.12, 0.15}, 1);
  }
  // Gilded rings at the cuts: the rim, the centre's edge.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5 - kOuter, y + 0.5 - kOuter);
      const double gold = 0.8 + 0.3 * Fractal(x / 3.0, y / 3.0, 2, 517);
      const double rim = Clamp01(r - (kOuter - 12)) * Clamp01(kOuter + 1 - r);
      const double ring = Clamp01(4 - std::fabs(r - kInner));
      const double amount = std::max(rim, ring);
      if (amount > 0) canvas.At(x, y) = Mix(canvas.At(x, y), Scale(Color{0.85, 0.66, 0.28}, gold), amount);
    }
  }
  return canvas;
}

// The part of the medallion inside the box whose pixels lie between the
// two radii, transparent elsewhere (antialiased at the edges).
Picture CutPiece(const Canvas& medallion, int left, int top, int width, int height, double inner, double outer) {
  Canvas piece(width, height);
  piece.ClearTransparent();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int mx = left + x, my = top + y;
      const double r = std::hypot(mx + 0.5 - kOuter, my + 0.5 - kOuter);
      const double coverage = Clamp01(r - inner + 0.5) * Clamp01(outer - r + 0.5);
      if (coverage > 0) piece.Blend(x, y, medallion.At(mx, my), coverage);
    }
  }
  return piece.ToImage();
}

// A brass knob with a double arrow, across (horizontal) or up and down.
Picture PaintKnob(int size, bool horizontal) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c + 2, c + 3, size * 0.46, Color{0.05, 0.03, 0.02}, 0.5);
  canvas.FillDisc(c, c, size * 0.46, Color{0.55, 0.40, 0.16}, 1);
  canvas.FillDisc(c - 2, c - 2, size * 0.40, Color{0.86, 0.68, 0.32}, 1);
  canvas.FillDisc(c - size * 0.12, c - size * 0.12, size * 0.12, Color{1.0, 0.92, 0.70}, 0.6);
  const Color ink{0.25, 0.14, 0.06};
  const double a = size * 0.30, w = size * 0.07, head = size * 0.14;
  if (horizontal) {
    canvas.FillRect(c - a + head, c - w / 2, 2 * (a - head), w, ink, 1);
    canvas.FillTriangle(c - a, c, c - a + head, c - head, c - a + head, c + head, ink, 1);
    canvas.FillTriangle(c + a, c, c + a - head, c - head, c + a - head, c + head, ink, 1);
  } else {
    canvas.FillRect(c - w / 2, c - a + head, w, 2 * (a - head), ink, 1);
    canvas.FillTriangle(c, c - a, c - head, c - a + head, c + head, c - a + head, ink, 1);
    canvas.FillTriangle(c, c + a, c - head, c + a - head, c + head, c + a - head, ink, 1);
  }
  return canvas.ToImage();
}

int16_t Sample(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000)); }

// Two knocks of wood on wood: a hollow thud and a click of the grain.
std::vector<int16_t> WoodenKnock() {
  const size_t count = kRoomSoundRate * 45 / 100;
  std::vector<int16_t> samples(count);
  Random random(521);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    double v = 0;
    for (double start : {0.0, 0.16}) {
      const double u = t - start;
      if (u < 0) continue;
      v += 0.7 * std::exp(-u * 38) * std::sin(2 * kPi * 190 * u) + 0.3 * std::exp(-u * 60) * std::sin(2 * kPi * 410 * u);
      v += 0.35 * std::exp(-u * 400) * random.Range(-1, 1);
    }
    samples[i] = Sample(v * 0.9);
  }
  return samples;
}

// A steady grinding of wood turning on wood, one second that loops
// seamlessly: low rumbling noise with the creak of the grain twelve times
// a second; it begins and ends on silence between two creaks.
std::vector<int16_t> WoodGrinding() {
  const size_t count = kRoomSoundRate;
  std::vector<int16_t> samples(count);
  Random random(523);
  double low = 0, band = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    low += (random.Range(-1, 1) - low) * 0.08;
    band += (low - band) * 0.03;
    const double creak = std::pow(std::sin(kPi * 12 * t), 8);
    const double v = (low - band) * 3.0 * (0.35 + 0.65 * creak) + 0.12 * creak * std::sin(2 * kPi * 95 * t);
    samples[i] = Sample(v * std::min(1.0, std::min(t, 1.0 - t) * 200));
  }
  return samples;
}

}  // namespace

Room PictureRoom() {
  Room room;
  room.location = "mg_picture";
  room.title = "PICTURE";
  const Canvas medallion = PaintMedallion();
  AddBackground(room.pictures, "IMAGE_MG_PICTURE_WALL", "wall.jpg", PaintPanelledWall());
  room.pictures.push_back({"IMAGE_MG_PICTURE_MAIN", "main.png",
                           CutPiece(medallion, kOuter - kInner, kOuter - kInner, 2 * kInner, 2 * kInner, -1, kInner)});
  // Quarter k clockwise from the top left: its box's corner in the medallion.
  const int left[4] = {0, kOuter, kOuter, 0};
  const int top[4] = {0, 0, kOuter, kOuter};
  const char* files[4] = {"part1.png", "part2.png", "part3.png", "part4.png"};
  const char* ids[4] = {"IMAGE_MG_PICTURE_PART1", "IMAGE_MG_PICTURE_PART2", "IMAGE_MG_PICTURE_PART3",
                        "IMAGE_MG_PICTURE_PART4"};
  for (int k = 0; k < 4; ++k)
    room.pictures.push_back({ids[k], files[k], CutPiece(medallion, left[k], top[k], kOuter, kOuter, kInner, kOuter)});
  room.pictures.push_back({"IMAGE_MG_PICTURE_KNOB_H", "knob_h.png", PaintKnob(56, true)});
  room.pictures.push_back({"IMAGE_MG_PICTURE_KNOB_V", "knob_v.png", PaintKnob(56, false)});
  room.sounds.push_back({"LOC_9_KNOCK_KNOCK", "knock", WoodenKnock()});
  room.sounds.push_back({"LOC_9_ROUND_WOOD_AND_WOOD", "grinding", WoodGrinding()});

  std::string pieces;
  const int across[4] = {-1, 1, 1, -1};
  const int down[4] = {-1, -1, 1, 1};
  for (int k = 0; k < 4; ++k) {
    const int x = kCentreX + across[k] * kSpread, y = kCentreY + down[k] * kSpread;
    pieces += "    <object type=\"sprite\" id=\"point" + std::to_string(k + 1) + "\">" + RoomStill(x, y, 4, 4) + "</object>\n";
  }
  pieces += "    <object type=\"gameObject\" id=\"main_part\" texture=\"IMAGE_MG_PICTURE_MAIN\">" +
            RoomStill(kCentreX, kCentreY, 2 * kInner, 2 * kInner) + "</object>\n";
  for (int k = 0; k < 4; ++k) {
    const int x = kCentreX + across[k] * kSpread, y = kCentreY + down[k] * kSpread;
    pieces += "    <object type=\"gameObject\" id=\"part" + std::to_string(k + 1) + "\" texture=\"" + ids[k] + "\">" +
              RoomStill(x, y, kOuter, kOuter) + "</object>\n";
  }
  // Each knob between the two places it exchanges.
  const int reach = kSpread + kOuter / 2 + 34;
  const int knobX[4] = {kCentreX, kCentreX + reach, kCentreX, kCentreX - reach};
  const int knobY[4] = {kCentreY - reach, kCentreY, kCentreY + reach, kCentreY};
  for (int k = 0; k < 4; ++k) {
    pieces += "    <object type=\"button\" id=\"swap" + std::to_string(k + 1) + "\" texture=\"" +
              (k % 2 == 0 ? "IMAGE_MG_PICTURE_KNOB_H" : "IMAGE_MG_PICTURE_KNOB_V") + "\">" +
              RoomStill(knobX[k], knobY[k], 56, 56) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_PICTURE_WALL">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="picture" game_type="game_picture" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="picture_area" _VklBack="1">)" + RoomStill(512, 384, 760, 720) + R"(</object>
)" + pieces + R"(    <object id="picture_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
