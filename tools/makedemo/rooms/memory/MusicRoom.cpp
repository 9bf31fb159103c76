// The music's room ("game_music"): a wooden flute lying on a stone altar in
// a dusky grove, five rune stones set in its holes, and eight carved keys on
// the altar's edge. A rune rises into its hole, glows and sings its note;
// the key carved with the same rune sings the same note, and the three keys
// of other runes sing notes of their own. The keys stand in another order
// than the holes.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kFluteY = 260;
constexpr int kRune = 64;
constexpr int kGlow = 128;
constexpr int kKey = 76;
constexpr int kKeyY = 560;

int HoleX(int d) { return 512 - 240 + 120 * (d - 1); }
// The place (0..7, left to right) of each key 1..8.
constexpr int kKeyPlace[8] = {3, 6, 0, 5, 1, 7, 2, 4};
int KeyX(int d) { return 512 - 315 + 90 * kKeyPlace[d - 1]; }

// Rune d's pitch for d = 1..5 (a pentatonic scale), the other keys' above.
constexpr double kPitch[8] = {523.25, 587.33, 659.25, 783.99, 880.00, 698.46, 493.88, 1046.50};

// The strokes of eight runes in a square of -1..1: pairs of points.
const std::vector<std::vector<double>>& RuneStrokes() {
  static const std::vector<std::vector<double>> strokes = {
      {-0.4, -1, -0.4, 1, -0.4, -0.9, 0.5, -0.4, -0.4, -0.2, 0.5, 0.3},   // two branches
      {-0.5, 1, -0.5, -1, -0.5, -1, 0.5, -0.4, 0.5, -0.4, 0.5, 1},        // an arch
      {-0.3, -1, -0.3, 1, -0.3, -0.5, 0.5, 0, 0.5, 0, -0.3, 0.5},         // a thorn
      {-0.6, -1, 0.6, 1, 0.6, -1, -0.6, 1},                               // a cross
      {0, -1, 0.6, 0, 0.6, 0, 0, 1, 0, 1, -0.6, 0, -0.6, 0, 0, -1},       // a diamond
      {0, -1, 0, 1, 0, -1, -0.6, -0.3, 0, -1, 0.6, -0.3},                 // an arrow
      {-0.6, -1, 0.6, -1, 0.6, -1, -0.6, 1, -0.6, 1, 0.6, 1},             // a zigzag
      {-0.6, -1, 0.6, 1, 0.6, -1, -0.6, 1, -0.6, -1, 0.6, -1, -0.6, 1, 0.6, 1},  // an hourglass
  };
  return strokes;
}

void Stroke(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Color& color) {
  const double length = std::max(1e-6, std::hypot(x1 - x0, y1 - y0));
  const double nx = -(y1 - y0) / length * width / 2, ny = (x1 - x0) / length * width / 2;
  canvas.FillTriangle(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, color, 1);
  canvas.FillTriangle(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, color, 1);
  canvas.FillDisc(x0, y0, width / 2, color, 1);
  canvas.FillDisc(x1, y1, width / 2, color, 1);
}

void DrawRune(Canvas& canvas, int rune, double cx, double cy, double half, double width, const Color& color) {
  const std::vector<double>& s = RuneStrokes()[rune];
  for (size_t i = 0; i + 3 < s.size(); i += 4)
    Stroke(canvas, cx + s[i] * half, cy + s[i + 1] * half, cx + s[i + 2] * half, cy + s[i + 3] * half, width, color);
}

WidePicture PaintGrove() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Dusk between dark trees, mist low down.
      const double leaves = Fractal(x / 90.0, y / 90.0, 5, 811);
      Color c = Mix(Color{0.10, 0.16, 0.22}, Color{0.22, 0.30, 0.34}, y / 768.0);
      c = Mix(c, Scale(Color{0.06, 0.12, 0.08}, 0.6 + 0.6 * leaves), SmoothStep(0.45, 0.6, leaves) * 0.8);
      // A trunk every 230 columns; the one at the play area's left edge
      // (where the plain remainder runs negative) stands on into the strip.
      const double along = x + 37 * std::sin(y / 120.0);
      const double trunk = along >= 0 ? std::fmod(along, 230.0) : (along > -40 ? 0 : Wrap(along, 230.0));
      if (trunk < 26) c = Scale(Color{0.12, 0.09, 0.07}, 0.7 + 0.4 * Fractal(x / 4.0, y / 30.0, 3, 813));
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // The altar: a slab of grey stone across the glade.
  for (int y = 180; y < 660; ++y) {
    for (int x = 150; x < 874; ++x) {
      const double grain = Fractal(x / 7.0, y / 7.0, 4, 817);
      Color stone = Scale(Color{0.46, 0.46, 0.44}, 0.65 + 0.45 * grain);
      if (y > 470) stone = Scale(stone, 0.8);  // the front edge in shade
      canvas.At(x, y) = stone;
    }
  }
  canvas.FillRect(150, 466, 724, 6, Color{0.15, 0.15, 0.14}, 0.7);
  return SplitWide(canvas);
}

Picture PaintFlute() {
  Canvas canvas(720, 70);
  canvas.ClearTransparent();
  for (int y = 6; y < 64; ++y) {
    const double round = std::sin((y - 6) / 58.0 * kPi);
    for (int x = 0; x < 720; ++x) {
      const double grain = Fractal(x / 30.0, y / 2.5, 3, 821);
      canvas.At(x, y) = Scale(Color{0.55, 0.34, 0.16}, (0.45 + 0.6 * round) * (0.85 + 0.3 * grain));
      canvas.Alpha(x, y) = 1;
    }
  }
  for (int band : {40, 680}) canvas.FillRect(band - 8, 4, 16, 62, Color{0.70, 0.58, 0.25}, 1);
  for (int d = 1; d <= 5; ++d) canvas.FillDisc(HoleX(d) - 512 + 360, 35, 22, Color{0.10, 0.05, 0.02}, 1);
  return canvas.ToImage();
}

// A rune stone, carved dark.
Picture PaintRuneStone(int rune) {
  Canvas canvas(kRune, kRune);
  canvas.ClearTransparent();
  const double c = kRune / 2.0;
  canvas.FillDisc(c, c, c - 1, Color{0.36, 0.38, 0.42}, 1);
  canvas.FillDisc(c - 8, c - 8, c * 0.45, Color{0.55, 0.57, 0.60}, 0.35);
  DrawRune(canvas, rune, c, c, c * 0.5, 4, Color{0.12, 0.12, 0.14});
  return canvas.ToImage();
}

// The carving lit from within, laid over the stone while it sings.
Picture PaintRuneLight(int rune) {
  Canvas canvas(kRune, kRune);
  canvas.ClearTransparent();
  const double c = kRune / 2.0;
  DrawRune(canvas, rune, c, c, c * 0.5, 8, Color{0.55, 0.85, 1.0});
  DrawRune(canvas, rune, c, c, c * 0.5, 3.5, Color{0.95, 1.0, 1.0});
  return canvas.ToImage();
}

// A small ring under the stone: the rune waits to be played.
Picture PaintWaiting() {
  Canvas canvas(kRune, kRune);
  canvas.ClearTransparent();
  const double c = kRune / 2.0;
  for (int i = 0; i < 24; ++i) {
    const double a = i * 2 * kPi / 24;
    canvas.FillDisc(c + std::cos(a) * (c - 3), c + std::sin(a) * (c - 3), 2, Color{0.85, 0.75, 0.40}, 0.9);
  }
  return canvas.ToImage();
}

Picture PaintGlow() {
  Canvas canvas(kGlow, kGlow);
  canvas.ClearTransparent();
  const double c = kGlow / 2.0;
  for (int i = 14; i >= 1; --i) canvas.FillDisc(c, c, c * i / 14.0, Color{0.55, 0.85, 1.0}, 0.10);
  return canvas.ToImage();
}

Picture PaintKey(int rune) {
  Canvas canvas(kKey, kKey);
  canvas.ClearTransparent();
  const double c = kKey / 2.0;
  canvas.FillDisc(c, c + 3, c - 1, Color{0.08, 0.08, 0.08}, 0.6);
  canvas.FillDisc(c, c, c - 3, Color{0.62, 0.58, 0.50}, 1);
  canvas.FillDisc(c, c, c - 10, Color{0.72, 0.68, 0.58}, 1);
  DrawRune(canvas, rune, c, c, c * 0.45, 4.5, Color{0.20, 0.16, 0.12});
  return canvas.ToImage();
}

// A breathy flute note: a sine with its octave, swelling in and out.
std::vector<int16_t> FluteNote(double frequency, double seconds, uint32_t seed) {
  const size_t count = static_cast<size_t>(kRoomSoundRate * seconds);
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    const double envelope = std::min(1.0, t / 0.06) * std::min(1.0, (seconds - t) / 0.15);
    const double vibrato = 1 + 0.004 * std::sin(2 * kPi * 5 * t);
    const double tone = std::sin(2 * kPi * frequency * vibrato * t) + 0.25 * std::sin(4 * kPi * frequency * vibrato * t);
    const double breath = (ValueNoise(i / 2.0, 0.5, seed) * 2 - 1) * 0.12;
    samples[i] = static_cast<int16_t>(9000 * envelope * (tone + breath));
  }
  return samples;
}

std::vector<int16_t> Tune(const std::vector<double>& pitches, double step, uint32_t seed) {
  std::vector<std::pair<double, std::vector<int16_t>>> parts;
  for (size_t i = 0; i < pitches.size(); ++i)
    parts.push_back({step * static_cast<double>(i), FluteNote(pitches[i], step * 1.4, seed + static_cast<uint32_t>(i))});
  return Sequence(parts);
}

}  // namespace

Room MusicRoom() {
  Room room;
  room.location = "mg_music";
  room.title = "MUSIC";
  AddBackground(room.pictures, "IMAGE_MG_MUSIC_GROVE", "grove.jpg", PaintGrove());
  room.pictures.push_back({"IMAGE_MG_MUSIC_FLUTE", "flute.png", PaintFlute()});
  room.pictures.push_back({"IMAGE_MG_MUSIC_WAITING", "waiting.png", PaintWaiting()});
  room.pictures.push_back({"IMAGE_MG_MUSIC_GLOW", "glow.png", PaintGlow()});
  for (int d = 1; d <= 5; ++d) {
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_MUSIC_RUNE%d", d), Orvo::FormatString("rune%d.png", d), PaintRuneStone(d - 1)});
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_MUSIC_LIGHT%d", d), Orvo::FormatString("light%d.png", d), PaintRuneLight(d - 1)});
  }
  for (int d = 1; d <= 8; ++d) {
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_MUSIC_KEY%d", d), Orvo::FormatString("key%d.png", d), PaintKey(d - 1)});
    room.sounds.push_back({Orvo::FormatString("LOC_2_FLUTE_SOUND_%d", d), Orvo::FormatString("note%d", d), FluteNote(kPitch[d - 1], 0.9, 830 + d)});
  }
  room.sounds.push_back({"LOC_2_SIMPLE_MELLODY_START", "start", Tune({523.25, 659.25, 587.33, 783.99}, 0.22, 840)});
  room.sounds.push_back({"LOC_2_SIMPLE_MELLODY_WIN", "win", Tune({523.25, 659.25, 783.99, 880.00, 1046.50}, 0.14, 850)});

  std::string pieces;
  for (int d = 1; d <= 5; ++d) {
    const int x = HoleX(d);
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"glow%d\" texture=\"IMAGE_MG_MUSIC_GLOW\" _bShow=\"0\" _sound_id=\"LOC_2_FLUTE_SOUND_%d\">", d, d) +
              RoomStill(x, kFluteY, kGlow, kGlow) + "</object>\n";
  }
  for (int d = 1; d <= 5; ++d) {
    const int x = HoleX(d);
    // The stone rises into its hole and darkens to the carving's grey.
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"fl%d\" texture=\"IMAGE_MG_MUSIC_RUNE%d\">", d, d) +
              Orvo::FormatString("<animation id=\"rise\" ftl=\"0.06\"><key frame=\"0\" position=\"%d;%d\" quad=\"-32;-32;32;-32;32;32;-32;32\" "
                                 "color=\"255,255,255,40\"/><key frame=\"10\" position=\"%d;%d\" quad=\"-32;-32;32;-32;32;32;-32;32\" color=\"255,255,255,255\"/></animation>",
                                 x, kFluteY - 40, x, kFluteY) +
              Orvo::FormatString("<childs><object type=\"sprite\" id=\"buton%d\" texture=\"IMAGE_MG_MUSIC_WAITING\" _bShow=\"0\">", d) +
              RoomStill(0, 0, kRune, kRune) +
              Orvo::FormatString("</object><object type=\"sprite\" id=\"runa%d\" texture=\"IMAGE_MG_MUSIC_LIGHT%d\" _bShow=\"0\">", d, d) +
              RoomStill(0, 0, kRune, kRune) + "</object></childs></object>\n";
  }
  for (int d = 1; d <= 8; ++d) {
    pieces += Orvo::FormatString("    <object type=\"button\" id=\"button%d\" texture=\"IMAGE_MG_MUSIC_KEY%d\" _sound_id=\"LOC_2_FLUTE_SOUND_%d\">", d, d, d) +
              RoomStill(KeyX(d), kKeyY, kKey, kKey) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_MUSIC_GROVE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="music" game_type="game_music" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="music_area" _VklBack="1">)" + RoomStill(512, 420, 724, 480) + R"(</object>
    <object type="sprite" id="fleita" texture="IMAGE_MG_MUSIC_FLUTE">)" + RoomStill(512, kFluteY, 720, 70) + R"(</object>
)" + pieces + R"(    <object type="gameObject" id="my_music_save" _bShow="0">)" + RoomStill(170, 200, 8, 8) + R"(</object>
    <object id="music_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
