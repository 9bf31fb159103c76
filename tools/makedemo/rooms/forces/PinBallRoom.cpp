// The pinball's room ("game_pin_ball"): a table seen from above, green felt
// in a wooden frame. The ball waits at the foot of the launch channel on the
// right; three brass knights stand on the felt; the painted brass rim is the
// outer wall, and the gutter between it and the felt is the lower level,
// where a dropped ball rolls down to the finish hole high on the left or,
// past it, to the start hole at the bottom. Straight up, the ball meets the
// first knight: the knights are turned until a launch carries it round to
// the left.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// The game stands at (512, 0): its points are the scene's less 512 in x.
constexpr int kCentreX = 512;

struct Pt {
  int x, y;
};

// Right halves of the two walls (the game mirrors the left halves), from
// the top near the axis round to the bottom near it.
const std::vector<Pt> kOuter = {{6, 60}, {330, 60}, {400, 130}, {400, 560}, {6, 700}};
const std::vector<Pt> kInner = {{6, 100}, {320, 100}, {360, 140}, {360, 545}, {6, 660}};
const Pt kFinish{-380, 330};
const Pt kStart{0, 680};
const Pt kBall{300, 480};
const Pt kKnights[] = {{300, 300}, {80, 210}, {-170, 330}};

std::vector<Pt> Mirrored(const std::vector<Pt>& half) {
  std::vector<Pt> loop = half;
  for (size_t i = half.size(); i-- > 0;) loop.push_back({-half[i].x, half[i].y});
  return loop;
}

// A thick line as two triangles, with round ends.
void Segment(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Color& color) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  if (length <= 0) return;
  const double nx = -(y1 - y0) / length * width / 2, ny = (x1 - x0) / length * width / 2;
  canvas.FillTriangle(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, color, 1);
  canvas.FillTriangle(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, color, 1);
  canvas.FillDisc(x0, y0, width / 2, color, 1);
  canvas.FillDisc(x1, y1, width / 2, color, 1);
}

bool Inside(const std::vector<Pt>& loop, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const double xi = loop[i].x + kCentreX, yi = loop[i].y, xj = loop[j].x + kCentreX, yj = loop[j].y;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

WidePicture PaintTable() {
  Canvas canvas = WideCanvas();
  const std::vector<Pt> outer = Mirrored(kOuter), inner = Mirrored(kInner);
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 300.0, y / 14.0, 4, 701);
      Color c = Mix(Color{0.30, 0.17, 0.08}, Color{0.48, 0.28, 0.13}, grain);
      if (Inside(outer, x, y)) c = Mix(Color{0.10, 0.22, 0.12}, Color{0.14, 0.28, 0.16}, Fractal(x / 40.0, y / 40.0, 3, 703));
      if (Inside(inner, x, y)) c = Mix(Color{0.12, 0.42, 0.20}, Color{0.16, 0.50, 0.24}, Fractal(x / 25.0, y / 25.0, 3, 705));
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // The brass rim of the outer wall and the felt's edge.
  for (size_t i = 0; i < outer.size(); ++i) {
    const Pt& a = outer[i];
    const Pt& b = outer[(i + 1) % outer.size()];
    Segment(canvas, a.x + kCentreX, a.y, b.x + kCentreX, b.y, 8, Color{0.85, 0.68, 0.30});
  }
  for (size_t i = 0; i < inner.size(); ++i) {
    const Pt& a = inner[i];
    const Pt& b = inner[(i + 1) % inner.size()];
    Segment(canvas, a.x + kCentreX, a.y, b.x + kCentreX, b.y, 3, Color{0.06, 0.20, 0.10});
  }
  // The holes: the finish ringed in gold, the start in grey.
  canvas.FillDisc(kFinish.x + kCentreX, kFinish.y, 19, Color{0.95, 0.80, 0.30}, 1);
  canvas.FillDisc(kFinish.x + kCentreX, kFinish.y, 15, Color{0.02, 0.02, 0.02}, 1);
  canvas.FillDisc(kStart.x + kCentreX, kStart.y, 19, Color{0.60, 0.60, 0.62}, 1);
  canvas.FillDisc(kStart.x + kCentreX, kStart.y, 15, Color{0.02, 0.02, 0.02}, 1);
  return SplitWide(canvas);
}

// A brass knight after its outline: a spear point to the right and two
// wings.
Picture PaintKnight(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0, s = size / 100.0;  // 1 m = 100 px
  const Color brass{0.88, 0.70, 0.28}, dark{0.55, 0.40, 0.14};
  const auto at = [&](double mx, double my) { return std::pair<double, double>{c + mx * 100 * s, c - my * 100 * s}; };
  const double outline[][2] = {{-0.15, -0.45}, {0.15, -0.15}, {0, 0},       {0.32, -0.2}, {0.45, -0.25}, {0.45, 0.25},
                               {0.32, 0.2},    {0, 0},        {0.15, 0.15}, {-0.15, 0.45}, {-0.05, 0}};
  for (int i = 0; i < 11; ++i) {
    const auto [x0, y0] = at(outline[i][0], outline[i][1]);
    const auto [x1, y1] = at(outline[(i + 1) % 11][0], outline[(i + 1) % 11][1]);
    const auto [cx, cy] = at(0.1, 0);
    canvas.FillTriangle(x0, y0, x1, y1, cx, cy, brass, 1);
  }
  canvas.FillDisc(c, c, size * 0.07, dark, 1);
  return canvas.ToImage();
}

Picture PaintBall(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c, c, c - 0.5, Color{0.55, 0.57, 0.62}, 1);
  canvas.FillDisc(c - size * 0.1, c - size * 0.1, c * 0.6, Color{0.80, 0.82, 0.86}, 1);
  canvas.FillDisc(c - size * 0.18, c - size * 0.18, c * 0.2, Color{1, 1, 1}, 0.9);
  return canvas.ToImage();
}

Picture PaintShadow(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  for (int i = 5; i >= 1; --i) canvas.FillDisc(size / 2.0, size / 2.0, size * 0.1 * i, Color{0, 0, 0}, 0.12);
  return canvas.ToImage();
}

Picture PaintLauncher(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas.At(x, y) = Mix(Color{0.40, 0.24, 0.10}, Color{0.62, 0.40, 0.18}, Fractal(x / 8.0, y / 40.0, 3, 707));
  return canvas.ToImage();
}

// A short sawtooth burst falling in pitch: a spring let go.
std::vector<int16_t> Twang() {
  const size_t count = static_cast<size_t>(kRoomSoundRate * 0.4);
  std::vector<int16_t> samples(count);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    phase += (300 - 400 * t) / kRoomSoundRate;
    const double saw = 2 * (phase - std::floor(phase)) - 1;
    samples[i] = static_cast<int16_t>(saw * 0.3 * std::exp(-8 * t) * 32000);
  }
  return samples;
}

// A low rumble of a ball rolling, loopable.
std::vector<int16_t> Rumble() {
  const size_t count = kRoomSoundRate;
  std::vector<int16_t> samples(count);
  uint32_t state = 709;
  double low = 0, lower = 0;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const double white = static_cast<double>(state >> 8) / (1u << 24) * 2 - 1;
    low += (white - low) * 0.05;
    lower += (low - lower) * 0.05;
    samples[i] = static_cast<int16_t>(std::fmax(-1.0, std::fmin(1.0, low * 3.0)) * 0.5 * 32000);
  }
  return samples;
}

// A creak held while the spring is drawn, loopable.
std::vector<int16_t> Creak() {
  const size_t count = kRoomSoundRate / 2;
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    const double pulse = std::fmod(t * 40, 1.0) < 0.15 ? 1.0 : 0.0;
    samples[i] = static_cast<int16_t>(pulse * std::sin(2 * 3.14159265 * 900 * t) * 0.2 * 32000);
  }
  return samples;
}

std::string PointList(const std::string& holder, const char* format, const std::vector<Pt>& points) {
  std::string text = "    <object id=\"" + holder + "\" _count=\"" + std::to_string(points.size()) + "\">\n     <childs>\n";
  for (size_t i = 0; i < points.size(); ++i)
    text += "      <object id=\"" + Orvo::FormatString(format, static_cast<int>(i)) + "\">" +
            RoomStill(points[i].x, points[i].y, 0, 0) + "</object>\n";
  return text + "     </childs>\n    </object>\n";
}

std::vector<Pt> Diamond(const Pt& c) { return {{c.x, c.y - 15}, {c.x + 15, c.y}, {c.x, c.y + 15}, {c.x - 15, c.y}}; }

}  // namespace

Room PinBallRoom() {
  Room room;
  room.location = "mg_pinball";
  room.title = "PINBALL";
  AddBackground(room.pictures, "IMAGE_MG_PINBALL_TABLE", "table.jpg", PaintTable());
  room.pictures.push_back({"IMAGE_MG_PINBALL_KNIGHT", "knight.png", PaintKnight(100)});
  room.pictures.push_back({"IMAGE_MG_PINBALL_BALL", "ball.png", PaintBall(36)});
  room.pictures.push_back({"IMAGE_MG_PINBALL_SHADOW", "shadow.png", PaintShadow(40)});
  room.pictures.push_back({"IMAGE_MG_PINBALL_LAUNCHER", "launcher.png", PaintLauncher(20, 120)});
  room.sounds.push_back({"LOC2_1_PINBALL_ROTATE", "rotate", Sequence({{0.0, RingingNote(1400, 0.08, 40)}, {0.05, RingingNote(1000, 0.08, 40)}})});
  room.sounds.push_back({"LOC2_1_PINBALL_START", "start", Twang()});
  room.sounds.push_back({"LOC2_1_PINBALL_REBOUND", "rebound", RingingNote(1567.98, 0.5, 8)});
  room.sounds.push_back({"LOC2_1_PINBALL_PREPARE", "prepare", Creak()});
  room.sounds.push_back({"LOC2_1_PINBALL_DOWN", "down", Rumble()});
  std::string knights = "    <object id=\"knights\" _count=\"3\"/>\n";
  for (int i = 0; i < 3; ++i)
    knights += Orvo::FormatString(R"(    <object type="sprite" id="knight_%i" texture="IMAGE_MG_PINBALL_KNIGHT">)", i) +
               RoomStill(kKnights[i].x, kKnights[i].y, 100, 100) + "</object>\n";
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_PINBALL_TABLE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="pinball" game_type="game_pin_ball" _bAutoBorder="0">)" + RoomStill(kCentreX, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="pinball_area" _VklBack="1">)" + RoomStill(0, 380, 860, 700) + R"(</object>
)" + PointList("field_perimeter", "v%i", kInner) + PointList("field_perimeter_out", "v%iout", kOuter) +
                                            PointList("finish_hole", "d%i", Diamond(kFinish)) +
                                            PointList("start_hole", "s%i", Diamond(kStart)) + knights +
                                            R"(    <object type="sprite" id="left_sub" texture="IMAGE_MG_PINBALL_LAUNCHER">)" +
                                            RoomStill(kBall.x - 30, kBall.y + 40, 20, 120) + R"(</object>
    <object type="sprite" id="right_sub" texture="IMAGE_MG_PINBALL_LAUNCHER">)" + RoomStill(kBall.x + 30, kBall.y + 40, 20, 120) + R"(</object>
    <object type="sprite" id="ball_shadow" texture="IMAGE_MG_PINBALL_SHADOW">)" + RoomStill(kBall.x - 12, kBall.y, 40, 40) + R"(</object>
    <object type="sprite" id="ball" texture="IMAGE_MG_PINBALL_BALL">)" + RoomStill(kBall.x, kBall.y, 36, 36) + R"(</object>
    <object id="pinball_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
