// The domino's room ("game_domino"): a steel board of 3 x 3 cells set into
// a dark wooden table, the fixed bone on its centre, and eight loose bones
// on the wooden rack below. Each bone shows a number on each side; they go
// onto the board so that every two touching sides agree. A bone knocks on
// the steel when it lands on a cell and on the wood when it goes back.

#include <array>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kBone = 84;
constexpr int kLooseBones = 8;
constexpr int kCentreCell = 4;
// The game's solution: the cell of each loose bone (bone 1 on cell 2, ...);
// the side numbers are painted to fit it.
constexpr int kDominoSolution[kLooseBones] = {2, 8, 3, 1, 0, 6, 5, 7};
constexpr int kCellGap = 96;

int DominoCellX(int column) { return 416 + kCellGap * column; }
int DominoCellY(int row) { return 236 + kCellGap * row; }
// The rack ends clear of the way back and of the skip button.
int DominoParkingX(int place) { return 160 + 100 * place; }
constexpr int kParkingY = 640;

// The numbers between neighbouring cells: across (row, column) and (row,
// column + 1), and down from (row, column) to (row + 1, column).
constexpr int kAcross[3][2] = {{3, 5}, {1, 6}, {4, 2}};
constexpr int kDown[2][3] = {{2, 0, 5}, {6, 3, 1}};

// Up, right, down, left of the bone that belongs on the cell; the rim's
// numbers only look like the others.
std::array<int, 4> DominoRoomSides(int cell) {
  const int row = cell / 3;
  const int column = cell % 3;
  const auto rim = [&](int side) { return (cell * 5 + side * 3 + 1) % 7; };
  return {row > 0 ? kDown[row - 1][column] : rim(0), column < 2 ? kAcross[row][column] : rim(1),
          row < 2 ? kDown[row][column] : rim(2), column > 0 ? kAcross[row][column - 1] : rim(3)};
}

WidePicture PaintDominoTable() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 140.0, y / 9.0, 4, 4101);
      canvas.At(x, y) = Scale(Color{0.36, 0.22, 0.12}, 0.65 + 0.45 * grain);
    }
  ClipToPlayArea(canvas);
  // The steel board with its nine sunk cells.
  const int left = DominoCellX(0) - kCellGap / 2 - 14;
  const int top = DominoCellY(0) - kCellGap / 2 - 14;
  canvas.FillRect(left + 6, top + 8, 3 * kCellGap + 28, 3 * kCellGap + 28, Color{0.05, 0.03, 0.02}, 0.5);
  for (int y = top; y < top + 3 * kCellGap + 28; ++y)
    for (int x = left; x < left + 3 * kCellGap + 28; ++x)
      canvas.At(x, y) = Scale(Color{0.58, 0.60, 0.64}, 0.8 + 0.25 * Fractal(x / 2.0, y / 60.0, 3, 4103));
  for (int cell = 0; cell < 9; ++cell) {
    const int cx = DominoCellX(cell % 3);
    const int cy = DominoCellY(cell / 3);
    canvas.FillRect(cx - kBone / 2 - 3, cy - kBone / 2 - 3, kBone + 6, kBone + 6, Color{0.22, 0.23, 0.26}, 0.9);
  }
  // The rack of the loose bones.
  canvas.FillRect(DominoParkingX(0) - 56, kParkingY - 56, 8 * 100 + 12, 112, Color{0.20, 0.11, 0.05}, 0.9);
  for (int place = 0; place < 8; ++place)
    canvas.FillRect(DominoParkingX(place) - kBone / 2 - 2, kParkingY - kBone / 2 - 2, kBone + 4, kBone + 4,
                    Color{0.12, 0.06, 0.03}, 0.9);
  return SplitWide(canvas);
}

// An ivory bone split into four triangles by a dark cross, a number on each.
Picture PaintBone(const std::array<int, 4>& sides) {
  Canvas canvas(kBone, kBone);
  for (int y = 0; y < kBone; ++y)
    for (int x = 0; x < kBone; ++x) {
      const double edge = std::min(std::min(x, y), std::min(kBone - 1 - x, kBone - 1 - y));
      Color c = Scale(Color{0.93, 0.89, 0.78}, 0.85 + 0.15 * Fractal(x / 6.0, y / 6.0, 3, 4107));
      if (edge < 3) c = Scale(c, 0.7);
      if (std::abs(x - y) < 2 || std::abs(x + y - (kBone - 1)) < 2) c = Color{0.25, 0.18, 0.12};
      canvas.At(x, y) = c;
    }
  const Color ink{0.15, 0.10, 0.08};
  const double pixel = 3;
  const double w = GlyphTextWidth("0", pixel);
  const double h = 7 * pixel;
  const double middle = kBone / 2.0;
  const std::string up = Orvo::FormatString("%d", sides[0]);
  const std::string right = Orvo::FormatString("%d", sides[1]);
  const std::string down = Orvo::FormatString("%d", sides[2]);
  const std::string left = Orvo::FormatString("%d", sides[3]);
  DrawGlyphText(canvas, up, middle - w / 2, 8, pixel, ink);
  DrawGlyphText(canvas, right, kBone - 8 - w, middle - h / 2, pixel, ink);
  DrawGlyphText(canvas, down, middle - w / 2, kBone - 8 - h, pixel, ink);
  DrawGlyphText(canvas, left, 8, middle - h / 2, pixel, ink);
  return canvas.ToImage();
}

}  // namespace

Room DominoRoom() {
  Room room;
  room.location = "mg_domino";
  room.title = "DOMINO";
  AddBackground(room.pictures, "IMAGE_MG_DOMINO_TABLE", "table.jpg", PaintDominoTable());
  // The scene lays the loose bones out of order along the rack; a new game
  // parks each on the nearest place left.
  const int starts[kLooseBones] = {5, 2, 7, 0, 3, 6, 1, 4};
  std::string bones;
  for (int b = 0; b < 9; ++b) {
    const int cell = b < kLooseBones ? kDominoSolution[b] : kCentreCell;
    const std::array<int, 4> sides = DominoRoomSides(cell);
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_DOMINO_B%d", b + 1), Orvo::FormatString("bone%d.png", b + 1),
                             PaintBone(sides)});
    const int x = b < kLooseBones ? DominoParkingX(starts[b]) : DominoCellX(1);
    const int y = b < kLooseBones ? kParkingY : DominoCellY(1);
    bones += Orvo::FormatString("      <object type=\"gameObject\" id=\"b%d\" texture=\"IMAGE_MG_DOMINO_B%d\" "
                                "side1=\"%d\" side2=\"%d\" side3=\"%d\" side4=\"%d\">",
                                b + 1, b + 1, sides[0], sides[1], sides[2], sides[3]) +
             RoomStill(x, y, kBone, kBone) + "</object>\n";
  }
  room.sounds.push_back({"LOC_4_BONE_AND_METALL", "metal", RingingNote(1760, 0.25, 18)});
  room.sounds.push_back({"LOC_4_BONE_AND_WOOD", "wood", RingingNote(220, 0.12, 45)});

  std::string places;
  for (int place = 0; place < kLooseBones; ++place)
    places += Orvo::FormatString("    <object id=\"pp%d\">", place + 1) + RoomStill(DominoParkingX(place), kParkingY, 0, 0) +
              "</object>\n";
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      places += Orvo::FormatString("    <object id=\"cp%d%d\">", row, column) +
                RoomStill(DominoCellX(column), DominoCellY(row), 0, 0) + "</object>\n";
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_DOMINO_TABLE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="domino" game_type="game_domino" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="domino_area" _VklBack="1">)" + RoomStill(512, 400, 960, 700) + R"(</object>
)" + places + R"(    <object id="bones">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + bones + R"(     </childs>
    </object>
    <object type="gameObject" id="my_domino_save" visibility="0">)" + RoomStill(0, 0, 0, 0) + R"(</object>
    <object id="domino_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
