// The tubes room ("game_tubes"): a pump house wall with a row of six pipe
// gaps, the six missing pieces lying on a shelf above (each with an arrow
// that points right when the piece is upright, and a turn button below it),
// and seven valve wheels along the bottom that let the water through; the
// laid pipes glow blue where water runs. An open valve fills its riser with
// bright water up to the run, a shut one leaves it a dry grey pipe, so open
// and shut tell apart at a glance, and a wrong valve is seen draining them
// all. Each piece fits one gap only, so piece and gap carry the same number.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kPipeW = 110;
constexpr int kPipeH = 56;
constexpr int kShelfY = 170;
constexpr int kRunY = 420;
constexpr int kValveY = 620;
constexpr int kValve = 70;
// The riser from a valve up to the run: grey when dry, water when open.
constexpr int kRiserW = 22;
constexpr int kRiserTop = kRunY + 18;
constexpr int kRiserBottom = kValveY - 30;
// Homes on the shelf, and places along the run (in tube order).
constexpr int kHomeX[6] = {640, 170, 870, 400, 520, 290};
int PlaceX(int k) { return 160 + 140 * k; }
int ValveX(int v) { return 150 + 120 * v; }

WidePicture PaintWall() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Brick courses.
      const int row = y / 32;
      // Mortar on the play area's left edge runs as wide into the strip.
      const bool mortar = y % 32 < 3 || Wrap(x + (row % 2) * 40, 80) < 3 || (x < 0 && x >= -3 && (row % 2) == 0);
      const double grain = Fractal(x / 25.0, y / 25.0, 3, 1501);
      canvas.At(x, y) = mortar ? Color{0.55, 0.52, 0.48} : Scale(Color{0.55, 0.28, 0.20}, 0.75 + 0.35 * grain);
    }
  ClipToPlayArea(canvas);
  // The shelf, the fixed pipe stubs between the gaps, and the gaps' outlines.
  canvas.FillRect(80, kShelfY + 40, 880, 14, Color{0.35, 0.24, 0.14}, 1);
  for (int k = 0; k <= 6; ++k) {
    const double x = PlaceX(k) - 140 + kPipeW / 2.0;
    canvas.FillRect(x, kRunY - 18, 140 - kPipeW, 36, Color{0.45, 0.47, 0.5}, 1);
  }
  for (int k = 0; k < 6; ++k)
    for (int i = 0; i < kPipeW; i += 8) {
      canvas.FillRect(PlaceX(k) - kPipeW / 2 + i, kRunY - kPipeH / 2, 4, 2, Color{0.9, 0.9, 0.85}, 0.7);
      canvas.FillRect(PlaceX(k) - kPipeW / 2 + i, kRunY + kPipeH / 2 - 2, 4, 2, Color{0.9, 0.9, 0.85}, 0.7);
    }
  // The number of the piece each gap takes, chalked above it.
  for (int k = 0; k < 6; ++k)
    DrawGlyphText(canvas, std::to_string(k + 1), PlaceX(k) - 7, kRunY - kPipeH / 2 - 26, 3, Color{0.95, 0.93, 0.85});
  // Risers from the valves up to the run, dry and dark inside.
  for (int v = 0; v < 7; ++v) {
    canvas.FillRect(ValveX(v) - kRiserW / 2.0, kRiserTop, kRiserW, kValveY - kRiserTop, Color{0.4, 0.42, 0.45}, 1);
    canvas.FillRect(ValveX(v) - kRiserW / 2.0 + 4, kRiserTop + 4, kRiserW - 8, kRiserBottom - kRiserTop - 4, Color{0.18, 0.18, 0.2}, 1);
  }
  return SplitWide(canvas);
}

// Piece `number`, the number of its gap painted on it.
Picture PaintPipe(int number) {
  Canvas canvas(kPipeW, kPipeH);
  canvas.ClearTransparent();
  canvas.FillRect(0, 12, kPipeW, 32, Color{0.55, 0.57, 0.6}, 1);
  canvas.FillRect(0, 14, kPipeW, 6, Color{0.8, 0.82, 0.85}, 1);
  canvas.FillRect(0, 4, 10, 48, Color{0.4, 0.42, 0.45}, 1);
  canvas.FillRect(kPipeW - 10, 4, 10, 48, Color{0.4, 0.42, 0.45}, 1);
  // The flow arrow: right when upright.
  canvas.FillRect(30, 26, 36, 6, Color{0.9, 0.75, 0.2}, 1);
  canvas.FillTriangle(66, 18, 66, 40, 80, 29, Color{0.9, 0.75, 0.2}, 1);
  DrawGlyphText(canvas, std::to_string(number), 15, 22, 2, Color{0.15, 0.15, 0.2});
  return canvas.ToImage();
}

Picture PaintWater() {
  Canvas canvas(kPipeW, kPipeH);
  canvas.ClearTransparent();
  for (int y = 0; y < kPipeH; ++y)
    for (int x = 0; x < kPipeW; ++x) {
      const double d = std::fabs(y + 0.5 - kPipeH / 2.0) / (kPipeH / 2.0);
      canvas.Blend(x, y, Color{0.3, 0.65, 1.0}, (1 - d) * 0.65);
    }
  return canvas.ToImage();
}

// The water standing in an open valve's riser: bright, with ripples.
Picture PaintFlow() {
  const int h = kRiserBottom - kRiserTop;
  Canvas canvas(kRiserW, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < kRiserW; ++x) {
      const double across = std::fabs(x + 0.5 - kRiserW / 2.0) / (kRiserW / 2.0);
      const double ripple = 0.5 + 0.5 * std::sin(y * 0.45 + across * 2);
      canvas.At(x, y) = Mix(Color{0.15, 0.55, 1.0}, Color{0.75, 0.92, 1.0}, ripple * (1 - across) * 0.8);
    }
  return canvas.ToImage();
}

// The button turns its piece a quarter counter-clockwise, as its arrow runs.
Picture PaintTurnButton() {
  Canvas canvas(36, 36);
  canvas.ClearTransparent();
  canvas.FillDisc(18, 18, 17, Color{0.2, 0.2, 0.22}, 1);
  for (int a = 20; a < 300; ++a) {
    const double t = a * 3.14159265 / 180;
    canvas.FillDisc(18 - std::cos(t) * 10, 18 - std::sin(t) * 10, 2.2, Color{0.95, 0.95, 0.9}, 1);
  }
  canvas.FillTriangle(8, 22, 14, 14, 2, 12, Color{0.95, 0.95, 0.9}, 1);
  return canvas.ToImage();
}

Picture PaintWheel(bool shadow) {
  Canvas canvas(kValve, kValve);
  canvas.ClearTransparent();
  const Color c = shadow ? Color{0, 0, 0} : Color{0.75, 0.15, 0.1};
  const double opacity = shadow ? 0.35 : 1;
  for (int a = 0; a < 360; ++a) {
    const double t = a * 3.14159265 / 180;
    canvas.FillDisc(35 + std::cos(t) * 28, 35 + std::sin(t) * 28, 4, c, opacity);
  }
  for (int spoke = 0; spoke < 5; ++spoke)
    for (int r = 0; r < 28; ++r) {
      const double t = spoke * 2 * 3.14159265 / 5;
      canvas.FillDisc(35 + std::cos(t) * r, 35 + std::sin(t) * r, 2.5, c, opacity);
    }
  canvas.FillDisc(35, 35, 7, shadow ? c : Color{0.5, 0.5, 0.5}, opacity);
  return canvas.ToImage();
}

// A long, slowly swelling rush of water.
std::vector<int16_t> Water() {
  std::vector<int16_t> samples = Whoosh(2.0, 0.3, 1503);
  return samples;
}

}  // namespace

Room TubesRoom() {
  Room room;
  room.location = "mg_tubes";
  room.title = "TUBES";
  AddBackground(room.pictures, "IMAGE_MG_TUBES_WALL", "wall.jpg", PaintWall());
  for (int k = 0; k < 6; ++k)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_TUBES_PIPE%d", k + 1), Orvo::FormatString("pipe%d.png", k + 1),
                             PaintPipe(k + 1)});
  room.pictures.push_back({"IMAGE_MG_TUBES_WATER", "water.png", PaintWater()});
  room.pictures.push_back({"IMAGE_MG_TUBES_FLOW", "flow.png", PaintFlow()});
  room.pictures.push_back({"IMAGE_MG_TUBES_TURN", "turn.png", PaintTurnButton()});
  room.pictures.push_back({"IMAGE_MG_TUBES_WHEEL", "wheel.png", PaintWheel(false)});
  room.pictures.push_back({"IMAGE_MG_TUBES_SHADOW", "shadow.png", PaintWheel(true)});
  room.sounds.push_back({"LOC_15_CRANE", "crane", Sequence({{0.0, RingingNote(620, 0.2, 9)}, {0.12, RingingNote(560, 0.25, 8)}})});
  room.sounds.push_back({"LOC_15_WATER", "water", Water()});

  std::string pieces;
  std::string tubes;
  // The water runs over the laid pieces: drawn after them.
  std::string water;
  for (int k = 0; k < 6; ++k) {
    water += Orvo::FormatString("    <object type=\"gameObject\" id=\"glow%d\" texture=\"IMAGE_MG_TUBES_WATER\" _bShow=\"0\">", k + 1) +
             RoomStill(PlaceX(k), kRunY, kPipeW, kPipeH) + "</object>\n";
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"left%d\" texture=\"IMAGE_MG_TUBES_TURN\">", k + 1) +
              RoomStill(kHomeX[k], kShelfY + 80, 36, 36) + "</object>\n";
    tubes += Orvo::FormatString("      <object type=\"gameObject\" id=\"tube%d\" texture=\"IMAGE_MG_TUBES_PIPE%d\">", k + 1, k + 1) +
             RoomStill(kHomeX[k], kShelfY, kPipeW, kPipeH) + "</object>\n";
  }
  for (int v = 0; v < 7; ++v) {
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"flow%d\" texture=\"IMAGE_MG_TUBES_FLOW\" _bShow=\"0\">", v + 1) +
              RoomStill(ValveX(v), (kRiserTop + kRiserBottom) / 2, kRiserW, kRiserBottom - kRiserTop) + "</object>\n";
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"shadow%d\" texture=\"IMAGE_MG_TUBES_SHADOW\">", v + 1) +
              RoomStill(ValveX(v) + 5, kValveY + 6, kValve, kValve) + "</object>\n";
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"valve%d\" texture=\"IMAGE_MG_TUBES_WHEEL\">", v + 1) +
              RoomStill(ValveX(v), kValveY, kValve, kValve) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_TUBES_WALL">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="tubes_game" game_type="game_tubes" _sound_volume="0.6" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="tubes_game_area" _VklBack="1">)" + RoomStill(512, 400, 960, 640) + R"(</object>
)" + pieces + R"(    <object id="tubes">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + tubes + R"(     </childs>
    </object>
)" + water + R"(    <object id="tubes_game_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
