// The collapse room ("game_collapse"): an 8 x 6 glass board in a wooden
// frame, balls of five colours dropping into it over three short levels.
// Each level's drop list leaves groups that clear the whole board: vertical
// pairs, a pair that joins a third ball once it has fallen, and rows of
// pairs side by side.

#include <cmath>
#include <utility>
#include <vector>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// The field is six cells across and eight down, 360 x 480, and kFieldX and kFieldY are its centre,
// not its corner: it covers x 332 to 692 and y 160 to 640. The scene's stills take the centre as
// it is, while the painter subtracts half the size first.
constexpr int kBallCell = 60;
constexpr int kFieldW = 6 * kBallCell;
constexpr int kFieldH = 8 * kBallCell;
constexpr int kFieldX = 512;
constexpr int kFieldY = 400;

constexpr Color kBallColours[5] = {{0.85, 0.18, 0.15}, {0.20, 0.65, 0.25}, {0.20, 0.35, 0.85}, {0.95, 0.78, 0.15}, {0.65, 0.25, 0.75}};

// (column, color) in drop order, one list per level.
const std::vector<std::vector<std::pair<int, int>>>& CollapseLevels() {
  // The colour is the number in a ball sprite's id, so it must stay within 1 to 5. In level 2,
  // column 1 receives 1, 2, 2, 1: once the pair of 2s goes, the upper 1 falls onto the lower one
  // and both touch the 1 in column 2. Changing the order within a column can break such a chain.
  static const std::vector<std::vector<std::pair<int, int>>> levels = {
      {{1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {3, 3}},
      {{1, 1}, {1, 2}, {1, 2}, {1, 1}, {2, 1}, {3, 3}, {3, 4}, {3, 4}, {3, 3}, {4, 3}},
      {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 4}, {3, 4}, {4, 5}, {5, 5}},
  };
  return levels;
}

WidePicture PaintCollapseWall() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Dividing x by 4 but y by 60 stretches the noise downwards, which gives upright wood grain.
      const double grain = Fractal(x / 4.0, y / 60.0, 4, 731);
      canvas.At(x, y) = Scale(Color{0.42, 0.27, 0.15}, 0.55 + 0.5 * grain);
    }
  ClipToPlayArea(canvas);
  // The board's wooden frame and its dark back.
  const int left = kFieldX - kFieldW / 2;
  const int top = kFieldY - kFieldH / 2;
  // The frame is a full rectangle 24 pixels larger on each side. The dark back is painted over its
  // middle afterwards, so only the rim stays visible.
  canvas.FillRect(left - 24, top - 24, kFieldW + 48, kFieldH + 48, Color{0.55, 0.36, 0.18}, 1);
  canvas.FillRect(left - 24, top - 24, kFieldW + 48, 6, Color{0.75, 0.55, 0.30}, 0.8);
  canvas.FillRect(left, top, kFieldW, kFieldH, Color{0.10, 0.12, 0.16}, 1);
  // Five dividers separate the six columns, each two pixels wide and straddling the boundary: the
  // first covers x 391 and 392.
  for (int c = 1; c < 6; ++c) canvas.FillRect(left + c * kBallCell - 1, top, 2, kFieldH, Color{0.18, 0.22, 0.28}, 1);
  return SplitWide(canvas);
}

Picture PaintCollapseBall(const Color& colour) {
  Canvas canvas(kBallCell, kBallCell);
  canvas.ClearTransparent();
  const double c = kBallCell / 2.0;
  // The dark disc has radius 27 and the bright one 23, shifted two pixels up and left, so the dark
  // edge is thicker at the lower right and reads as shade.
  canvas.FillDisc(c, c, c - 3, Scale(colour, 0.6), 1);
  canvas.FillDisc(c - 2, c - 2, c - 7, colour, 1);
  canvas.FillDisc(c - 9, c - 10, 7, Color{1, 1, 1}, 0.55);
  return canvas.ToImage();
}

Picture PaintCollapseGlass() {
  Canvas canvas(kFieldW, kFieldH);
  canvas.ClearTransparent();
  for (int y = 0; y < kFieldH; ++y)
    for (int x = 0; x < kFieldW; ++x) {
      // A pale sheen running across the pane.
      const double band = std::fabs(std::fmod(x * 0.8 + y * 0.5, 260.0) - 40.0);
      // The stronger tint falls where the remainder lies between 22 and 58. On the top row that is
      // from about x 28 to 72, and the slanted band repeats once more across the pane.
      canvas.Blend(x, y, Color{0.85, 0.92, 1.0}, band < 18 ? 0.16 : 0.05);
    }
  return canvas.ToImage();
}

}  // namespace

Room CollapseRoom() {
  Room room;
  room.location = "mg_collapse";
  room.title = "COLLAPSE";
  AddBackground(room.pictures, "IMAGE_MG_COLLAPSE_WALL", "wall.jpg", PaintCollapseWall());
  room.pictures.push_back({"IMAGE_MG_COLLAPSE_GLASS", "glass.png", PaintCollapseGlass()});
  // The colour table counts from 0 but textures and ids count from 1, so colour 1 in a drop list
  // is kBallColours[0].
  for (int k = 0; k < 5; ++k)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_COLLAPSE_BALL%d", k + 1), Orvo::FormatString("ball%d.png", k + 1),
                             PaintCollapseBall(kBallColours[k])});
  room.sounds.push_back({"LOC_5_GLASS_AND_WOOD", "glass_and_wood",
                         Sequence({{0.0, Whoosh(0.06, 0.2, 733)}, {0.03, RingingNote(1320, 0.35, 9)}})});
  room.sounds.push_back({"LOC_5_GLASS_AND_SNAP", "glass_and_snap",
                         Sequence({{0.0, RingingNote(1760, 0.25, 14)}, {0.02, Whoosh(0.05, 0.9, 737)}})});

  std::string children;
  for (int k = 1; k <= 5; ++k) {
    children += Orvo::FormatString("    <object type=\"sprite\" id=\"ball%d\" texture=\"IMAGE_MG_COLLAPSE_BALL%d\" _bShow=\"0\">", k, k) +
                RoomPivotStill(0, 0, 0, 0, kBallCell, kBallCell) + "</object>\n";
  }
  const auto& levels = CollapseLevels();
  for (size_t l = 0; l < levels.size(); ++l) {
    // The count is taken from the list itself, so adding or removing a drop keeps nBalls in step
    // with the entries written below.
    children += Orvo::FormatString("    <object id=\"level%d\" nBalls=\"%d\"/>\n", static_cast<int>(l) + 1,
                                   static_cast<int>(levels[l].size()));
    // Drop numbers restart at 1 in each level, and the level number in front keeps the ids
    // distinct. The third drop of level 2 becomes id "2ball3" with column 1 and color 2.
    for (size_t d = 0; d < levels[l].size(); ++d)
      children += Orvo::FormatString("    <object id=\"%dball%d\" column=\"%d\" color=\"%d\"/>\n", static_cast<int>(l) + 1,
                                     static_cast<int>(d) + 1, levels[l][d].first, levels[l][d].second);
  }
  // The field and the glass share one centre and size, so the pane covers the cells exactly. The
  // area is 60 larger in both directions, which takes in the 24-pixel frame with 6 to spare on
  // each side.
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_COLLAPSE_WALL">)" +
                                            RoomStill(512, 384, 1024, 768) + Orvo::FormatString(R"(</object>
  <object type="minigame" id="collapse" game_type="game_collapse" _bAutoBorder="0" nLevels="%d">)", static_cast<int>(levels.size())) +
                                            RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="collapse_area" _VklBack="1">)" + RoomStill(kFieldX, kFieldY, kFieldW + 60, kFieldH + 60) + R"(</object>
    <object type="sprite" id="field">)" + RoomStill(kFieldX, kFieldY, kFieldW, kFieldH) + R"(</object>
)" + children + R"(    <object type="sprite" id="glass" texture="IMAGE_MG_COLLAPSE_GLASS">)" +
                                            RoomStill(kFieldX, kFieldY, kFieldW, kFieldH) + R"(</object>
    <object id="collapse_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
