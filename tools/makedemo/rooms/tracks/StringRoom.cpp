// The string's room ("game_string"): a slate board with ten brass pins on a
// circle and a faint chalk figure joining them in the order the string has
// to take; the ten beads of a closed red string lie scattered on the right.
// A bead dragged near a pin snaps onto it with a click.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kPins = 10;
constexpr double kCentreX = 320;
constexpr double kCentreY = 400;
constexpr double kRadius = 190;
constexpr int kBead = 36;
// The stretchable string piece: the game turns its parent from a node
// toward the next one and scales it by the distance over its width, about
// its own position; that position is its left end, so it runs node to node.
constexpr int kStringW = 100;
constexpr int kStringH = 6;
// The snap order of the string, pin numbers around the circle.
constexpr int kOrder[kPins] = {0, 1, 7, 4, 8, 2, 6, 5, 9, 3};

int PinX(int i) { return static_cast<int>(std::lround(kCentreX + kRadius * std::cos(i * 2 * M_PI / kPins - M_PI / 2))); }
int PinY(int i) { return static_cast<int>(std::lround(kCentreY + kRadius * std::sin(i * 2 * M_PI / kPins - M_PI / 2))); }

// A soft chalk line, a row of faint discs.
void ChalkLine(Canvas& canvas, double x0, double y0, double x1, double y1) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  for (double t = 0; t <= length; t += 2)
    canvas.FillDisc(x0 + (x1 - x0) * t / length, y0 + (y1 - y0) * t / length, 2, Color{0.90, 0.90, 0.85}, 0.18);
}

WidePicture PaintBoard() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      Color c = Scale(Color{0.36, 0.25, 0.16}, 0.75 + 0.35 * Fractal(x / 3.0, y / 50.0, 3, 1401));  // table
      if (x > 80 && x < 560 && y > 160 && y < 640)
        c = Scale(Color{0.17, 0.20, 0.21}, 0.85 + 0.25 * Fractal(x / 30.0, y / 30.0, 4, 1403));  // slate
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  for (int k = 0; k < kPins; ++k) {
    const int a = kOrder[k];
    const int b = kOrder[(k + 1) % kPins];
    ChalkLine(canvas, PinX(a), PinY(a), PinX(b), PinY(b));
  }
  for (int i = 0; i < kPins; ++i) {
    canvas.FillDisc(PinX(i) + 2, PinY(i) + 3, 9, Color{0, 0, 0}, 0.4);
    canvas.FillDisc(PinX(i), PinY(i), 8, Color{0.80, 0.62, 0.25}, 1);
    canvas.FillDisc(PinX(i) - 3, PinY(i) - 3, 3, Color{1, 0.95, 0.75}, 0.8);
  }
  return SplitWide(canvas);
}

Picture PaintBead() {
  Canvas c(kBead, kBead);
  c.ClearTransparent();
  const double m = kBead / 2.0;
  c.FillDisc(m, m, m - 1, Color{0.55, 0.08, 0.10}, 1);
  c.FillDisc(m - 1, m - 1, m - 4, Color{0.80, 0.16, 0.16}, 1);
  c.FillDisc(m - 6, m - 6, 4, Color{1, 0.85, 0.85}, 0.7);
  return c.ToImage();
}

Picture PaintString() {
  Canvas c(kStringW, kStringH);
  c.ClearTransparent();
  for (int x = 0; x < kStringW; ++x) {
    const double twist = 0.8 + 0.2 * std::sin(x * 1.3);
    c.FillRect(x, 1, 1, kStringH - 2, Scale(Color{0.78, 0.12, 0.12}, twist), 1);
  }
  return c.ToImage();
}

// A short dry click.
std::vector<int16_t> Snap() {
  return Sequence({{0.0, RingingNote(1300, 0.05, 90)}, {0.012, RingingNote(2100, 0.04, 120)}});
}

}  // namespace

Room StringRoom() {
  Room room;
  room.location = "mg_string";
  room.title = "STRING";
  AddBackground(room.pictures, "IMAGE_MG_STRING_BOARD", "board.jpg", PaintBoard());
  room.pictures.push_back({"IMAGE_MG_STRING_BEAD", "bead.png", PaintBead()});
  room.pictures.push_back({"IMAGE_MG_STRING_PIECE", "string.png", PaintString()});
  room.sounds.push_back({"LOC_4_SNAP", "snap", Snap()});

  std::string snaps;
  for (int i = 0; i < kPins; ++i)
    snaps += Orvo::FormatString("    <object id=\"snap%d\">", i) + RoomStill(PinX(i), PinY(i), 0, 0) + "</object>\n";
  // The scatter uses the right half of "rect": beads fall in x 660..940.
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_STRING_BOARD">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="string" game_type="game_string" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="string_area" _VklBack="1">)" + RoomStill(512, 400, 960, 600) + R"(</object>
    <object type="sprite" id="rect">)" + RoomStill(660, 400, 560, 440) + R"(</object>
)" + snaps + R"(    <object id="angle" _bShow="0">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
      <object type="sprite" id="scale" texture="IMAGE_MG_STRING_PIECE">)" + RoomPivotStill(0, 0, 0, -kStringH / 2, kStringW, kStringH - kStringH / 2) + R"(</object>
     </childs>
    </object>
    <object type="gameObject" id="node" texture="IMAGE_MG_STRING_BEAD" _bShow="0">)" +
                                            RoomStill(0, 0, kBead, kBead) + R"(</object>
    <object id="strings">)" + RoomStill(0, 0, 0, 0) + R"(</object>
    <object id="string_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
