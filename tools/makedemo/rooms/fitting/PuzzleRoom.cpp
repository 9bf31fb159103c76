// The jigsaw's room ("game_puzzle"): a painted harbour at sunset cut into
// nineteen pieces (five rows of four, four, three, four and four) that lie
// in three columns on a workbench, beside the picture's frame whose faint
// lines show where each piece belongs. Below the frame sits a brass lock;
// after the last piece twenty-seven little gears appear round it one by one
// and the lock turns half a turn. Pieces knock as wood on metal; the last
// gear snaps.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kBoardW = 360;
constexpr int kBoardH = 300;
constexpr int kBoardX = 70;  // left edge of the frame's picture
constexpr int kBoardY = 234;
constexpr int kRowCounts[5] = {4, 4, 3, 4, 4};
constexpr int kLockX = 250;
constexpr int kLockY = 640;
constexpr int kGears = 27;

struct JigsawCut {
  int x, y, w, h;  // in the picture
};

std::vector<JigsawCut> JigsawCuts() {
  std::vector<JigsawCut> cuts;
  const int rowH = kBoardH / 5;
  for (int row = 0; row < 5; ++row) {
    const int count = kRowCounts[row];
    for (int col = 0; col < count; ++col) {
      const int x0 = kBoardW * col / count;
      const int x1 = kBoardW * (col + 1) / count;
      cuts.push_back({x0, row * rowH, x1 - x0, rowH});
    }
  }
  return cuts;
}

// The harbour: sky fading from gold to violet, a sun, sea with glints, a
// lighthouse and two boats.
Color HarbourAt(double x, double y) {
  const double horizon = 170;
  if (y < horizon) {
    const double t = y / horizon;
    Color sky = Mix(Color{0.35, 0.22, 0.50}, Color{0.98, 0.70, 0.30}, t);
    const double sun = std::hypot(x - 250, y - 150);
    if (sun < 34) sky = Mix(sky, Color{1.0, 0.93, 0.65}, Clamp01((34 - sun) / 3));
    const double cloud = Fractal(x / 40.0, y / 14.0, 4, 611);
    if (cloud > 0.62) sky = Mix(sky, Color{0.95, 0.60, 0.55}, SmoothStep(0.62, 0.8, cloud) * 0.6);
    return sky;
  }
  const double depth = (y - horizon) / (kBoardH - horizon);
  Color sea = Mix(Color{0.20, 0.30, 0.45}, Color{0.06, 0.12, 0.24}, depth);
  const double glint = Fractal(x / 9.0, y / 2.5, 3, 613);
  if (std::fabs(x - 250) < 40 + 60 * depth && glint > 0.6) sea = Mix(sea, Color{1.0, 0.80, 0.45}, 0.7);
  return sea;
}

Picture PaintHarbour() {
  Canvas canvas(kBoardW, kBoardH);
  for (int y = 0; y < kBoardH; ++y)
    for (int x = 0; x < kBoardW; ++x) canvas.At(x, y) = HarbourAt(x + 0.5, y + 0.5);
  // The lighthouse on its rock, and two boats.
  canvas.FillTriangle(40, 200, 120, 200, 80, 150, Color{0.18, 0.14, 0.12}, 1);
  canvas.FillRect(70, 70, 20, 85, Color{0.92, 0.90, 0.85}, 1);
  for (int band = 0; band < 3; ++band) canvas.FillRect(70, 80 + 25 * band, 20, 9, Color{0.75, 0.15, 0.12}, 1);
  canvas.FillDisc(80, 64, 9, Color{1.0, 0.95, 0.6}, 1);
  for (const double bx : {190.0, 295.0}) {
    canvas.FillTriangle(bx - 30, 232, bx + 30, 232, bx + 20, 246, Color{0.30, 0.16, 0.10}, 1);
    canvas.FillTriangle(bx - 30, 232, bx - 20, 246, bx + 20, 246, Color{0.30, 0.16, 0.10}, 1);
    canvas.FillTriangle(bx, 180, bx, 228, bx + 26, 228, Color{0.95, 0.88, 0.75}, 1);
    canvas.FillRect(bx - 1, 176, 2, 56, Color{0.20, 0.12, 0.08}, 1);
  }
  return canvas.ToImage();
}

// One piece: its part of the harbour, a darker rim and a light top edge.
Picture PaintJigsawPiece(const Picture& harbour, const JigsawCut& cut) {
  Canvas canvas(cut.w, cut.h);
  for (int y = 0; y < cut.h; ++y)
    for (int x = 0; x < cut.w; ++x) {
      const uint32_t argb = harbour->GetBits()[(cut.y + y) * kBoardW + cut.x + x];
      Color c{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0};
      const int edge = std::min(std::min(x, y), std::min(cut.w - 1 - x, cut.h - 1 - y));
      if (edge == 0) c = Scale(c, 0.45);
      else if (edge == 1) c = Scale(c, 0.75);
      if (y == 1 || x == 1) c = Mix(c, Color{1, 1, 1}, 0.25);
      canvas.At(x, y) = c;
    }
  return canvas.ToImage();
}

// The workbench: dark planks, the picture's frame with faint piece lines.
WidePicture PaintWorkbench() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 140.0, y / 6.0, 5, 617);
      Color c = Scale(Color{0.40, 0.26, 0.15}, 0.65 + 0.45 * grain);
      if (y % 96 < 2) c = Scale(c, 0.5);
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  canvas.FillRect(kBoardX - 18, kBoardY - 18, kBoardW + 36, kBoardH + 36, Color{0.55, 0.40, 0.12}, 1);
  canvas.FillRect(kBoardX - 12, kBoardY - 12, kBoardW + 24, kBoardH + 24, Color{0.80, 0.62, 0.25}, 1);
  canvas.FillRect(kBoardX, kBoardY, kBoardW, kBoardH, Color{0.22, 0.20, 0.18}, 1);
  for (const JigsawCut& cut : JigsawCuts()) {
    canvas.FillRect(kBoardX + cut.x, kBoardY + cut.y, cut.w, 1, Color{0.6, 0.55, 0.45}, 0.6);
    canvas.FillRect(kBoardX + cut.x, kBoardY + cut.y, 1, cut.h, Color{0.6, 0.55, 0.45}, 0.6);
  }
  canvas.FillRect(kBoardX, kBoardY + kBoardH - 1, kBoardW, 1, Color{0.6, 0.55, 0.45}, 0.6);
  canvas.FillRect(kBoardX + kBoardW - 1, kBoardY, 1, kBoardH, Color{0.6, 0.55, 0.45}, 0.6);
  // The lock's brass plate.
  canvas.FillDisc(kLockX, kLockY, 64, Color{0.30, 0.22, 0.10}, 1);
  canvas.FillDisc(kLockX, kLockY, 58, Color{0.62, 0.48, 0.20}, 1);
  return SplitWide(canvas);
}

Picture PaintLock() {
  Canvas canvas(80, 80);
  canvas.ClearTransparent();
  canvas.FillDisc(40, 40, 38, Color{0.78, 0.62, 0.26}, 1);
  canvas.FillDisc(40, 40, 30, Color{0.90, 0.76, 0.36}, 1);
  canvas.FillDisc(40, 30, 8, Color{0.12, 0.08, 0.04}, 1);
  canvas.FillTriangle(34, 32, 46, 32, 40, 56, Color{0.12, 0.08, 0.04}, 1);
  return canvas.ToImage();
}

Picture PaintGear() {
  constexpr int kSize = 22;
  Canvas canvas(kSize, kSize);
  canvas.ClearTransparent();
  const double c = kSize / 2.0;
  for (int tooth = 0; tooth < 8; ++tooth) {
    const double a = tooth * 3.14159265 / 4;
    canvas.FillDisc(c + 8 * std::cos(a), c + 8 * std::sin(a), 2.6, Color{0.70, 0.70, 0.74}, 1);
  }
  canvas.FillDisc(c, c, 7.5, Color{0.78, 0.78, 0.82}, 1);
  canvas.FillDisc(c, c, 2.5, Color{0.25, 0.25, 0.28}, 1);
  return canvas.ToImage();
}

std::vector<int16_t> WoodOnMetal() {
  return Sequence({{0.0, Whoosh(0.05, 0.25, 619)}, {0.015, RingingNote(1850, 0.25, 18)}});
}

}  // namespace

Room PuzzleRoom() {
  Room room;
  room.location = "mg_puzzle";
  room.title = "JIGSAW";
  const Picture harbour = PaintHarbour();
  const std::vector<JigsawCut> cuts = JigsawCuts();
  AddBackground(room.pictures, "IMAGE_MG_PUZZLE_BENCH", "bench.jpg", PaintWorkbench());
  room.pictures.push_back({"IMAGE_MG_PUZZLE_LOCK", "lock.png", PaintLock()});
  room.pictures.push_back({"IMAGE_MG_PUZZLE_GEAR", "gear.png", PaintGear()});
  for (size_t i = 0; i < cuts.size(); ++i)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_PUZZLE_PIECE%d", static_cast<int>(i + 1)),
                             Orvo::FormatString("piece%d.png", static_cast<int>(i + 1)), PaintJigsawPiece(harbour, cuts[i])});
  room.sounds.push_back({"LOC_7_WOOD_AND_METALL", "wood_metal", WoodOnMetal()});
  room.sounds.push_back({"LOC_7_SNAP", "snap", Sequence({{0.0, RingingNote(2600, 0.12, 30)}, {0.04, RingingNote(1300, 0.2, 25)}})});

  std::string outlines;
  std::string pieces;
  // The pieces lie shuffled over three columns of seven slots; the right
  // column's two lowest slots (17 and 20) stay empty, clear of the skip
  // button and its timer bar in the bottom right corner.
  constexpr int kSlotOf[19] = {11, 3, 7, 8, 0, 14, 5, 19, 9, 2, 16, 12, 6, 13, 1, 10, 15, 4, 18};
  for (size_t i = 0; i < cuts.size(); ++i) {
    const JigsawCut& c = cuts[i];
    const int n = static_cast<int>(i + 1);
    const int cx = kBoardX + c.x + c.w / 2;
    const int cy = kBoardY + c.y + c.h / 2;
    outlines += Orvo::FormatString("    <object id=\"_piece%d\">", n) + RoomStill(cx, cy, 0, 0) + "</object>\n";
    const int slot = kSlotOf[i];
    pieces += Orvo::FormatString("      <object type=\"gameObject\" id=\"piece%d\" texture=\"IMAGE_MG_PUZZLE_PIECE%d\">", n, n) +
              RoomStill(590 + 150 * (slot % 3), 110 + 88 * (slot / 3), c.w, c.h) + "</object>\n";
  }
  std::string gears;
  for (int g = 0; g < kGears; ++g) {
    const double a = 3.14159265 * (1.0 + g / 26.0);
    const int x = static_cast<int>(std::lround(kLockX + 88 * std::cos(a)));
    const int y = static_cast<int>(std::lround(kLockY + 88 * std::sin(a) * 0.9));
    gears += Orvo::FormatString("    <object type=\"sprite\" id=\"g%d\" texture=\"IMAGE_MG_PUZZLE_GEAR\">", g) +
             RoomStill(x, y, 22, 22) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_PUZZLE_BENCH">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="puzzle" game_type="game_puzzle" _bAutoBorder="0" _iWinTime="4000">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="puzzle_area" _VklBack="1">)" + RoomStill(512, 384, 1000, 740) + R"(</object>
)" + outlines + gears + R"(    <object id="pieces">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
      <object type="sprite" id="lock" texture="IMAGE_MG_PUZZLE_LOCK">)" + RoomStill(kLockX, kLockY, 80, 80) + R"(</object>
)" + pieces + R"(     </childs>
    </object>
    <object id="puzzle_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
