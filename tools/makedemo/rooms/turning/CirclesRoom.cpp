// The circles' room ("game_circles"): three brass hoops set into a slate
// table, overlapping so that each passes through the others' centres, with
// ten tokens resting where the hoops' notches are. Four levers turn a hoop
// a notch, carrying its tokens round; where two hoops cross, a token may
// change hoops. The four numbered tokens must end on the chalked line
// through the left hoop's centre, 1 to 4 from left to right.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr double kHoopsPi = 3.14159265358979323846;
constexpr int kHoopRadius = 150;
constexpr int kHoopX[3] = {437, 587, 512};
constexpr int kHoopY[3] = {470, 470, 340};
constexpr int kTokenSize = 48;

// Every notch of the three hoops, crossings counted once.
std::vector<std::pair<int, int>> HoopPlaces() {
  std::vector<std::pair<int, int>> places;
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 6; ++k) {
      const double a = -kHoopsPi + k * kHoopsPi / 3;
      const int x = static_cast<int>(std::lround(kHoopX[c] + kHoopRadius * std::cos(a)));
      const int y = static_cast<int>(std::lround(kHoopY[c] + kHoopRadius * std::sin(a)));
      bool known = false;
      for (const auto& [px, py] : places) known = known || std::hypot(px - x, py - y) < 5;
      if (!known) places.push_back({x, y});
    }
  }
  return places;
}

WidePicture PaintSlateTable() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 12.0, y / 4.0, 4, 801);
      Color c = Scale(Color{0.20, 0.22, 0.25}, 0.75 + 0.4 * grain);
      // The table's wooden frame.
      const double edge = std::min({x - 40.0, 984.0 - x, y - 40.0, 728.0 - y});
      if (edge < 0) c = Scale(Color{0.40, 0.25, 0.12}, 0.7 + 0.4 * Fractal(x / 3.0, y / 30.0, 3, 803));
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // The chalk line and its four marks, numbered.
  for (int x = 250; x <= 775; x += 6) canvas.FillRect(x, kHoopY[0] - 1, 4, 2, Color{0.9, 0.9, 0.85}, 0.6);
  const int marks[4] = {287, 437, 587, 737};
  for (int m = 0; m < 4; ++m) canvas.FillDisc(marks[m], kHoopY[0], 30, Color{0.9, 0.9, 0.85}, 0.15);
  // The hoops: brass bands with six notches each.
  for (int c = 0; c < 3; ++c) {
    for (int s = 0; s < 720; ++s) {
      const double a = s * 2 * kHoopsPi / 720;
      canvas.FillDisc(kHoopX[c] + kHoopRadius * std::cos(a), kHoopY[c] + kHoopRadius * std::sin(a), 5,
                      Color{0.78, 0.60, 0.28}, 0.5);
    }
    for (int k = 0; k < 6; ++k) {
      const double a = -kHoopsPi + k * kHoopsPi / 3;
      canvas.FillDisc(kHoopX[c] + kHoopRadius * std::cos(a), kHoopY[c] + kHoopRadius * std::sin(a), 27,
                      Color{0.10, 0.10, 0.12}, 0.7);
    }
  }
  // The marks' numbers below the tokens, on slate patches over the bands
  // that pass there, large enough to read.
  for (int m = 0; m < 4; ++m) {
    canvas.FillRect(marks[m] - 12, kHoopY[0] + 31, 24, 31, Color{0.19, 0.21, 0.24}, 1);
    DrawGlyphText(canvas, std::to_string(m + 1), marks[m] - 7, kHoopY[0] + 36, 3, Color{0.95, 0.95, 0.9});
  }
  return SplitWide(canvas);
}

// A token: ivory with a number for the four that matter, dark wood for the
// others.
Picture PaintHoopToken(int number) {
  Canvas canvas(kTokenSize, kTokenSize);
  canvas.ClearTransparent();
  const double c = kTokenSize / 2.0;
  canvas.FillDisc(c + 1, c + 2, c - 2, Color{0, 0, 0}, 0.4);
  if (number > 0) {
    canvas.FillDisc(c, c, c - 2, Color{0.92, 0.88, 0.78}, 1);
    canvas.FillDisc(c, c, c - 6, Color{0.98, 0.95, 0.86}, 1);
    DrawGlyphText(canvas, std::to_string(number), c - 7.5, c - 10.5, 3, Color{0.55, 0.12, 0.10});
  } else {
    canvas.FillDisc(c, c, c - 2, Color{0.30, 0.18, 0.10}, 1);
    canvas.FillDisc(c - 4, c - 4, c * 0.3, Color{0.50, 0.34, 0.20}, 0.6);
  }
  return canvas.ToImage();
}

// A lever plate with a curved arrow, clockwise or not.
Picture PaintTurnLever(int size, bool clockwise) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c, c, c - 1, Color{0.35, 0.25, 0.12}, 1);
  canvas.FillDisc(c, c, c - 4, Color{0.80, 0.62, 0.30}, 1);
  for (int s = 0; s < 40; ++s) {
    const double a = -kHoopsPi * 0.9 + s * kHoopsPi * 1.4 / 40;
    canvas.FillDisc(c + std::cos(a) * c * 0.5, c + std::sin(a) * c * 0.5, 2.6, Color{0.25, 0.15, 0.05}, 1);
  }
  const double end = clockwise ? -kHoopsPi * 0.9 + kHoopsPi * 1.4 : -kHoopsPi * 0.9;
  const double ex = c + std::cos(end) * c * 0.5, ey = c + std::sin(end) * c * 0.5;
  const double tangent = end + (clockwise ? kHoopsPi / 2 : -kHoopsPi / 2);
  canvas.FillTriangle(ex + std::cos(tangent) * 9, ey + std::sin(tangent) * 9, ex + std::cos(tangent + 2.2) * 8,
                      ey + std::sin(tangent + 2.2) * 8, ex + std::cos(tangent - 2.2) * 8, ey + std::sin(tangent - 2.2) * 8,
                      Color{0.25, 0.15, 0.05}, 1);
  return canvas.ToImage();
}

// Heavy brass turning in its groove, and a latch falling into a notch.
std::vector<int16_t> HoopTurning() {
  const size_t count = kRoomSoundRate;
  std::vector<int16_t> samples(count);
  Random random(811);
  double low = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    low += (random.Range(-1, 1) - low) * 0.05;
    const double latch = t > 0.85 ? std::exp(-(t - 0.85) * 40) * std::sin(2 * kHoopsPi * 160 * t) : 0;
    const double v = 1.8 * low * std::min(1.0, t * 20) * std::min(1.0, (0.9 - std::min(t, 0.9)) * 10 + 0.1) + 0.7 * latch;
    samples[i] = static_cast<int16_t>(std::lround(std::clamp(v * std::min(1.0, (1.0 - t) * 100), -1.0, 1.0) * 30000));
  }
  return samples;
}

}  // namespace

Room CirclesRoom() {
  Room room;
  room.location = "mg_circles";
  room.title = "HOOPS";
  AddBackground(room.pictures, "IMAGE_MG_HOOPS_TABLE", "table.jpg", PaintSlateTable());
  room.pictures.push_back({"IMAGE_MG_HOOPS_TOKEN", "token.png", PaintHoopToken(0)});
  for (int n = 1; n <= 4; ++n)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_HOOPS_TOKEN%d", n), Orvo::FormatString("token%d.png", n), PaintHoopToken(n)});
  room.pictures.push_back({"IMAGE_MG_HOOPS_CW", "lever_cw.png", PaintTurnLever(56, true)});
  room.pictures.push_back({"IMAGE_MG_HOOPS_CCW", "lever_ccw.png", PaintTurnLever(56, false)});
  room.sounds.push_back({"LOC_13_BIG_MECH", "hoop", HoopTurning()});

  std::string pieces;
  for (int c = 0; c < 3; ++c)
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"circle%d\" _iObjectsOnCircle=\"6\">", c) +
              RoomStill(kHoopX[c], kHoopY[c], 2 * kHoopRadius, 2 * kHoopRadius) + "</object>\n";
  // Object i on notch kStart[i]; 4..7 carry the numbers 1..4.
  const std::vector<std::pair<int, int>> places = HoopPlaces();
  const int kStart[10] = {3, 9, 0, 7, 11, 2, 5, 10, 1, 6};
  for (int i = 0; i < 10; ++i) {
    const auto [x, y] = places[kStart[i]];
    std::string flags;
    for (int c = 0; c < 3; ++c) {
      const bool on = std::fabs(std::hypot(x - kHoopX[c], y - kHoopY[c]) - kHoopRadius) <= 2;
      flags += Orvo::FormatString(" _bCircle%d=\"%d\"", c, on ? 1 : 0);
    }
    const std::string texture = i >= 4 && i <= 7 ? Orvo::FormatString("IMAGE_MG_HOOPS_TOKEN%d", i - 3) : "IMAGE_MG_HOOPS_TOKEN";
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"object%d\" texture=\"%s\"%s>", i, texture.c_str(), flags.c_str()) +
              RoomStill(x, y, kTokenSize, kTokenSize) + "</object>\n";
  }
  // Each lever beside its hoop: 0 the left one forwards, 1 and 2 the top one
  // forwards and back, 3 the right one back.
  const int leverX[4] = {250, 300, 724, 774};
  const int leverY[4] = {650, 190, 190, 650};
  const bool clockwise[4] = {true, true, false, false};
  for (int b = 0; b < 4; ++b)
    pieces += Orvo::FormatString("    <object type=\"button\" id=\"gameButton%d\" texture=\"%s\">", b,
                           clockwise[b] ? "IMAGE_MG_HOOPS_CW" : "IMAGE_MG_HOOPS_CCW") +
              RoomStill(leverX[b], leverY[b], 56, 56) + "</object>\n";
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_HOOPS_TABLE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="circles" game_type="game_circles" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="circles_area" _VklBack="1">)" + RoomStill(512, 400, 880, 640) + R"(</object>
)" + pieces + R"(    <object id="circles_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
