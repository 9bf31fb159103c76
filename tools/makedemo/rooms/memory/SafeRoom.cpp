// The safe's room ("game_safe"): a green steel safe door in a study, with
// four windows for four emblems (sun, moon, star and leaf), a lamp over
// each window that shows the emblem chosen, fifteen numbered keys, four
// lamps of the lock, and two big levers' buttons: CHANGE to choose the next
// emblem, RESET to clear the windows. A key shows the next quarter of an
// emblem that carries its number; four quarters of the chosen emblem light
// the four lamps. A card on the wall shows the owner's emblem, the leaf;
// its numbers are found by trying.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kEmblem = 120;
constexpr int kWindowY = 200;
constexpr int kKey = 62;
constexpr int kWinCharacter = 3;

int WindowX(int character) { return 512 - 255 + 170 * character; }
int KeyX(int number) { return 512 - 176 + 88 * (number % 5); }
int KeyY(int number) { return 420 + 72 * (number / 5); }
int LampX(int k) { return 512 - 135 + 90 * k; }

// The parts: id, character and quarter (0 top left, 1 top right, 2 bottom
// left, 3 bottom right) of each of parts 0..15.
struct Part {
  const char* id;
  int character;
  int quarter;
};
constexpr Part kParts[16] = {{"1part0", 0, 0},  {"1part1", 0, 1},  {"1part2", 0, 2},  {"1part3", 0, 3},
                             {"2part4", 1, 0},  {"2part5", 1, 1},  {"2part6", 1, 2},  {"2part7", 1, 3},
                             {"3part8", 2, 0},  {"3part9", 2, 1},  {"3part10", 2, 2}, {"4part11", 3, 0},
                             {"4part12", 3, 1}, {"4part13", 3, 2}, {"4part14", 3, 3}, {"3part_1", 2, 3}};

constexpr Color kEmblemColour[4] = {{0.98, 0.78, 0.20}, {0.80, 0.84, 0.92}, {0.90, 0.25, 0.20}, {0.35, 0.75, 0.30}};

// A character's emblem on a dark ground, kEmblem square, centred at (cx, cy).
void DrawEmblem(Canvas& canvas, int character, double cx, double cy, double size) {
  const Color c = kEmblemColour[character];
  const double r = size * 0.30;
  switch (character) {
    case 0:  // the sun and its rays
      for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        canvas.FillTriangle(cx + std::cos(a - 0.12) * r, cy + std::sin(a - 0.12) * r, cx + std::cos(a + 0.12) * r,
                            cy + std::sin(a + 0.12) * r, cx + std::cos(a) * size * 0.47, cy + std::sin(a) * size * 0.47, c, 1);
      }
      canvas.FillDisc(cx, cy, r, c, 1);
      break;
    case 1:  // a fat crescent moon: every quarter keeps some of it, so no key seems to show nothing
      canvas.FillDisc(cx, cy, size * 0.40, c, 1);
      canvas.FillDisc(cx + size * 0.20, cy - size * 0.02, size * 0.26, Color{0.08, 0.09, 0.10}, 1);
      break;
    case 2:  // a five-pointed star
      for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        const double b = a + kPi / 5, e = a - kPi / 5;
        canvas.FillTriangle(cx + std::cos(a) * size * 0.46, cy + std::sin(a) * size * 0.46, cx + std::cos(b) * size * 0.19,
                            cy + std::sin(b) * size * 0.19, cx + std::cos(e) * size * 0.19, cy + std::sin(e) * size * 0.19, c, 1);
      }
      canvas.FillDisc(cx, cy, size * 0.2, c, 1);
      break;
    default:  // a leaf with its vein
      for (int i = -20; i <= 20; ++i) {
        const double t = i / 20.0;
        const double w = size * 0.22 * std::cos(t * kPi / 2);
        canvas.FillDisc(cx + t * size * 0.42, cy - t * size * 0.42, std::max(1.0, w), c, 1);
      }
      canvas.FillTriangle(cx - size * 0.42, cy + size * 0.42, cx + size * 0.40, cy - size * 0.40, cx + size * 0.38, cy - size * 0.42,
                          Scale(c, 0.55), 1);
  }
}

// A quarter of an emblem: the whole emblem painted, then cut.
Picture PaintPart(int character, int quarter) {
  Canvas whole(kEmblem, kEmblem);
  whole.ClearTransparent();
  whole.FillRect(0, 0, kEmblem, kEmblem, Color{0.08, 0.09, 0.10}, 1);
  DrawEmblem(whole, character, kEmblem / 2.0, kEmblem / 2.0, kEmblem);
  const int half = kEmblem / 2;
  Canvas part(half, half);
  part.ClearTransparent();
  const int ox = (quarter % 2) * half, oy = (quarter / 2) * half;
  for (int y = 0; y < half; ++y) {
    for (int x = 0; x < half; ++x) {
      part.At(x, y) = whole.At(ox + x, oy + y);
      part.Alpha(x, y) = whole.Alpha(ox + x, oy + y);
    }
  }
  return part.ToImage();
}

WidePicture PaintStudy() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Dark red wallpaper with a faint diamond pattern.
      const double grain = Fractal(x / 5.0, y / 5.0, 3, 951);
      const double diamond = std::fabs(Wrap(x + y, 60.0) - 30) + std::fabs(std::fmod(x - y + 1200, 60.0) - 30);
      Color c = Scale(Color{0.36, 0.12, 0.12}, 0.8 + 0.25 * grain + (diamond < 8 ? 0.12 : 0));
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // The door: green steel with rivets and a bevelled edge.
  for (int y = 60; y < 720; ++y) {
    for (int x = 180; x < 844; ++x) {
      const double grain = Fractal(x / 40.0, y / 40.0, 3, 953);
      const double edge = std::min({x - 180, 843 - x, y - 60, 719 - y});
      Color c = Scale(Color{0.20, 0.34, 0.28}, 0.75 + 0.3 * grain);
      if (edge < 14) c = Scale(c, 0.6 + edge / 35.0);
      canvas.At(x, y) = c;
    }
  }
  for (int i = 0; i < 12; ++i) {
    canvas.FillDisc(196 + 57 * i, 76, 4, Color{0.55, 0.60, 0.55}, 1);
    canvas.FillDisc(196 + 57 * i, 703, 4, Color{0.55, 0.60, 0.55}, 1);
  }
  // The emblems' windows and the lamps' sockets.
  for (int c = 0; c < 4; ++c) {
    canvas.FillRect(WindowX(c) - kEmblem / 2 - 8, kWindowY - kEmblem / 2 - 8, kEmblem + 16, kEmblem + 16, Color{0.55, 0.55, 0.50}, 1);
    canvas.FillRect(WindowX(c) - kEmblem / 2, kWindowY - kEmblem / 2, kEmblem, kEmblem, Color{0.06, 0.07, 0.08}, 1);
    canvas.FillDisc(WindowX(c), kWindowY - kEmblem / 2 - 26, 11, Color{0.15, 0.15, 0.14}, 1);
  }
  for (int k = 0; k < 4; ++k) canvas.FillDisc(LampX(k), 330, 20, Color{0.12, 0.12, 0.11}, 1);
  // The owner's card pinned beside the door.
  canvas.FillRect(868, 250, 130, 170, Color{0.95, 0.92, 0.84}, 1);
  canvas.FillRect(886, 274, 94, 94, Color{0.08, 0.09, 0.10}, 1);
  DrawEmblem(canvas, kWinCharacter, 933, 321, 90);
  DrawGlyphText(canvas, "MINE", 933 - GlyphTextWidth("MINE", 3) / 2, 384, 3, Color{0.25, 0.2, 0.15});
  return SplitWide(canvas);
}

Picture PaintKey(const std::string& label, int width, const Color& cap) {
  Canvas canvas(width, kKey);
  canvas.ClearTransparent();
  canvas.FillRect(0, 2, width, kKey - 2, Color{0.10, 0.10, 0.09}, 0.7);
  canvas.FillRect(2, 0, width - 4, kKey - 6, Color{0.62, 0.62, 0.58}, 1);
  canvas.FillRect(6, 4, width - 12, kKey - 14, cap, 1);
  const double pixel = label.size() > 2 ? 2.5 : 4;
  DrawGlyphText(canvas, label, (width - GlyphTextWidth(label, pixel)) / 2, (kKey - 6) / 2.0 - 3.5 * pixel, pixel,
                Color{0.12, 0.10, 0.08});
  return canvas.ToImage();
}

Picture PaintLamp(const Color& light, int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int i = 8; i >= 1; --i) canvas.FillDisc(c, c, c * i / 8.0, light, 0.18);
  canvas.FillDisc(c, c, c * 0.45, Mix(light, Color{1, 1, 1}, 0.5), 1);
  return canvas.ToImage();
}

// A key's click, and the heavier clunk of a big button.
std::vector<int16_t> Click(double pitch, double seconds, uint32_t seed) {
  const size_t count = static_cast<size_t>(kRoomSoundRate * seconds);
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    const double noise = ValueNoise(i / 1.5, 0.5, seed) * 2 - 1;
    const double tone = std::sin(2 * kPi * pitch * t);
    samples[i] = static_cast<int16_t>(11000 * std::exp(-t * 45) * (0.55 * noise + 0.45 * tone));
  }
  return samples;
}

}  // namespace

Room SafeRoom() {
  Room room;
  room.location = "mg_safe";
  room.title = "SAFE";
  AddBackground(room.pictures, "IMAGE_MG_SAFE_STUDY", "study.jpg", PaintStudy());
  for (const Part& part : kParts)
    room.pictures.push_back({std::string("IMAGE_MG_SAFE_") + part.id, std::string(part.id) + ".png", PaintPart(part.character, part.quarter)});
  for (int n = 0; n < 15; ++n)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_SAFE_KEY%d", n), Orvo::FormatString("key%d.png", n),
                             PaintKey(std::to_string(n), kKey, Color{0.90, 0.88, 0.80})});
  room.pictures.push_back({"IMAGE_MG_SAFE_CHANGE", "change.png", PaintKey("CHANGE", 150, Color{0.85, 0.70, 0.30})});
  room.pictures.push_back({"IMAGE_MG_SAFE_RESET", "reset.png", PaintKey("RESET", 150, Color{0.80, 0.30, 0.25})});
  room.pictures.push_back({"IMAGE_MG_SAFE_LAMP", "lamp.png", PaintLamp(Color{1.0, 0.85, 0.35}, 56)});
  room.pictures.push_back({"IMAGE_MG_SAFE_CHOSEN", "chosen.png", PaintLamp(Color{0.45, 1.0, 0.55}, 30)});
  room.sounds.push_back({"LOC_8_PUSH_BUTTON", "push", Click(1800, 0.12, 957)});
  room.sounds.push_back({"LOC_8_PUSH_BIG_BUTTON", "push_big", Sequence({{0.0, Click(420, 0.25, 959)}, {0.07, Click(260, 0.25, 961)}})});

  std::string pieces;
  for (int n = 0; n < 15; ++n)
    pieces += Orvo::FormatString("    <object type=\"button\" id=\"button%d\" texture=\"IMAGE_MG_SAFE_KEY%d\">", n, n) +
              RoomStill(KeyX(n), KeyY(n), kKey, kKey) + "</object>\n";
  for (const Part& part : kParts) {
    const int x = WindowX(part.character) + (part.quarter % 2 == 0 ? -kEmblem / 4 : kEmblem / 4);
    const int y = kWindowY + (part.quarter / 2 == 0 ? -kEmblem / 4 : kEmblem / 4);
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"%s\" texture=\"IMAGE_MG_SAFE_%s\" _bShow=\"0\">", part.id, part.id) +
              RoomStill(x, y, kEmblem / 2, kEmblem / 2) + "</object>\n";
  }
  for (int k = 1; k <= 4; ++k) {
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"glow%d\" texture=\"IMAGE_MG_SAFE_LAMP\" _bShow=\"0\">", k) +
              RoomStill(LampX(k - 1), 330, 56, 56) + "</object>\n";
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"ready%d\" texture=\"IMAGE_MG_SAFE_CHOSEN\" _bShow=\"0\">", k) +
              RoomStill(WindowX(k - 1), kWindowY - kEmblem / 2 - 26, 30, 30) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_SAFE_STUDY">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="safe" game_type="game_safe" winCharacter=")" + std::to_string(kWinCharacter) +
                                            R"(" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="safe_area" _VklBack="1">)" + RoomStill(512, 390, 664, 660) + R"(</object>
)" + pieces + R"(    <object type="button" id="change_button" texture="IMAGE_MG_SAFE_CHANGE">)" + RoomStill(512 - 100, 650, 150, kKey) + R"(</object>
    <object type="button" id="reset_button" texture="IMAGE_MG_SAFE_RESET">)" + RoomStill(512 + 100, 650, 150, kKey) + R"(</object>
    <object id="safe_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
