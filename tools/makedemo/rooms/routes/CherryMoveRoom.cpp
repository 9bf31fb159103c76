// The cherry-move room ("game_cherry_move"): a board of 6 x 3 wooden cells
// in an orchard, a cherry on the top-left cell, glowing links between the
// cells that light near the cherry, and above the board an orchard picture
// in ten tiles that appear one by one as the cherry walks its hidden path.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kCell = 100;
// Centre of the top-left cell, not its corner. The six columns run from 262 to 762, so the board
// is centred on x = 512. The links, the cherry and the help point are all placed from this origin.
constexpr int kOriginX = 262;
constexpr int kOriginY = 350;
constexpr int kTileW = 80;
constexpr int kTileH = 64;
// Five tiles of 80 make 400, so the picture spans 312 to 712 and shares the board's centre line,
// 512.
constexpr int kPictureX = 312;  // left edge of the ten tiles, 5 x 2
constexpr int kPictureY = 96;

WidePicture PaintBoardRoom() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grass = Fractal(x / 70.0, y / 70.0, 5, 1161);
      canvas.At(x, y) = Scale(Color{0.30, 0.48, 0.22}, 0.65 + 0.45 * grass);
    }
  ClipToPlayArea(canvas);
  // The frame of the picture and the board with its cells.
  canvas.FillRect(kPictureX - 12, kPictureY - 12, 5 * kTileW + 24, 2 * kTileH + 24, Color{0.35, 0.22, 0.1}, 1);
  // This leaves an 8-pixel brown rim and a 4-pixel dark margin round the tiles. The dark ground
  // shows through wherever a tile is still hidden.
  canvas.FillRect(kPictureX - 4, kPictureY - 4, 5 * kTileW + 8, 2 * kTileH + 8, Color{0.12, 0.1, 0.08}, 1);
  // The cells' faces cover 217 to 807 across and 305 to 595 down, so the board shows 15 pixels
  // round them on every side.
  canvas.FillRect(kOriginX - 60, kOriginY - 60, 6 * kCell + 20, 3 * kCell + 20, Color{0.30, 0.18, 0.08}, 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) {
      // A face is 90 wide in a step of 100. Starting 45 before the centre leaves a gap of 10
      // between neighbours.
      const double x = kOriginX + c * kCell - 45;
      const double y = kOriginY + r * kCell - 45;
      const double shade = 0.85 + 0.1 * ((r + c) % 2);
      canvas.FillRect(x, y, 90, 90, Scale(Color{0.78, 0.58, 0.34}, shade), 1);
      canvas.FillRect(x, y, 90, 4, Scale(Color{0.95, 0.78, 0.5}, shade), 0.6);
    }
  return SplitWide(canvas);
}

// The whole orchard picture the tiles are cut from: sky, hills, a cherry
// tree heavy with fruit.
Canvas PaintOrchard() {
  const int w = 5 * kTileW;
  const int h = 2 * kTileH;
  Canvas canvas(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The skyline waves between about y = 65 and 93 of 128. It stays above zero, so y / hill
      // below is a valid mix from 0 to 1.
      const double hill = h * 0.62 + 14 * std::sin(x / 45.0);
      Color c = y < hill ? Mix(Color{0.55, 0.75, 0.95}, Color{0.90, 0.92, 0.98}, y / hill)
                         : Scale(Color{0.35, 0.60, 0.25}, 0.8 + 0.3 * Fractal(x / 20.0, y / 20.0, 3, 1163));
      canvas.At(x, y) = c;
    }
  canvas.FillRect(w / 2 - 8, h * 0.45, 16, h * 0.5, Color{0.40, 0.25, 0.12}, 1);
  for (int k = 0; k < 40; ++k) {
    // Steps of the golden angle with a radius growing as the square root of k spread the leaves
    // evenly, with no visible spokes.
    const double a = k * 2.39996;
    const double r = 12 + 3.2 * std::sqrt(static_cast<double>(k)) * 6;
    canvas.FillDisc(w / 2 + std::cos(a) * r * 1.2, h * 0.38 + std::sin(a) * r * 0.45, 18, Color{0.18, 0.45, 0.18}, 0.8);
  }
  for (int k = 0; k < 24; ++k) {
    // The same spiral, turned by one radian and kept tighter: the last cherry lies at most about
    // 84 across and 28 down from the centre, well within the leaves.
    const double a = k * 2.39996 + 1;
    const double r = 8 + 10 * std::sqrt(static_cast<double>(k));
    canvas.FillDisc(w / 2 + std::cos(a) * r * 1.5, h * 0.38 + std::sin(a) * r * 0.5, 4.5, Color{0.80, 0.08, 0.12}, 1);
  }
  return canvas;
}

// Tiles count along the rows: i = 7 is column 2, row 1, cut from (160, 64). i must stay within 0
// to 9, or the read leaves the picture.
Picture CutTile(const Canvas& whole, int i) {
  Canvas tile(kTileW, kTileH);
  const int x0 = (i % 5) * kTileW;
  const int y0 = (i / 5) * kTileH;
  for (int y = 0; y < kTileH; ++y)
    for (int x = 0; x < kTileW; ++x) tile.Blend(x, y, whole.At(x0 + x, y0 + y), 1);
  return tile.ToImage();
}

Picture PaintCherry() {
  Canvas canvas(64, 64);
  canvas.ClearTransparent();
  canvas.FillDisc(32, 60, 16, Color{0, 0, 0}, 0.25);
  canvas.FillRect(31, 6, 3, 24, Color{0.3, 0.45, 0.15}, 1);
  canvas.FillTriangle(33, 8, 50, 4, 44, 14, Color{0.25, 0.55, 0.2}, 1);
  // Drawn after the stem, so the fruit covers the stem's lower end.
  canvas.FillDisc(32, 40, 18, Color{0.75, 0.05, 0.10}, 1);
  canvas.FillDisc(26, 34, 5, Color{1.0, 0.6, 0.6}, 0.6);
  return canvas.ToImage();
}

Picture PaintLink(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - w / 2.0) / (w / 2.0);
      const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
      const double d = dx * dx + dy * dy;
      // d is the squared distance scaled to the half sizes, so one formula gives an ellipse for
      // either shape. Outside it 1 - d would be a negative opacity, hence the test.
      if (d < 1) canvas.Blend(x, y, Color{1.0, 0.92, 0.55}, (1 - d) * 0.95);
    }
  return canvas.ToImage();
}

}  // namespace

Room CherryMoveRoom() {
  Room room;
  room.location = "mg_cherry_move";
  room.title = "CHERRY";
  AddBackground(room.pictures, "IMAGE_MG_CHERRY_BOARD", "board.jpg", PaintBoardRoom());
  room.pictures.push_back({"IMAGE_MG_CHERRY_PIECE", "cherry.png", PaintCherry()});
  room.pictures.push_back({"IMAGE_MG_CHERRY_LINK_ACROSS", "link_across.png", PaintLink(70, 24)});
  room.pictures.push_back({"IMAGE_MG_CHERRY_LINK_DOWN", "link_down.png", PaintLink(24, 70)});
  const Canvas orchard = PaintOrchard();
  for (int i = 0; i < 10; ++i)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_CHERRY_PART%d", i), Orvo::FormatString("part%d.jpg", i),
                             CutTile(orchard, i)});
  room.sounds.push_back({"LOC_24_CHERRY", "step", RingingNote(880, 0.25, 12)});

  std::string pieces;
  // One counter runs through both link loops: across links take glow0 to glow14 as 5r + c, down
  // links glow15 to glow26 as 15 + 6r + c. Swapping the loops would renumber them all.
  int link = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c)
      pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"glow%d\" texture=\"IMAGE_MG_CHERRY_LINK_ACROSS\" _bShow=\"0\">", link++) +
                RoomStill(kOriginX + c * kCell + kCell / 2, kOriginY + r * kCell, 70, 24) + "</object>\n";
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c)
      pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"glow%d\" texture=\"IMAGE_MG_CHERRY_LINK_DOWN\" _bShow=\"0\">", link++) +
                RoomStill(kOriginX + c * kCell, kOriginY + r * kCell + kCell / 2, 24, 70) + "</object>\n";
  // The same column and row split as in CutTile puts each tile back where it was cut. Tile 7 is
  // centred on (512, 192).
  for (int i = 0; i < 10; ++i)
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"part%d\" texture=\"IMAGE_MG_CHERRY_PART%d\" _bShow=\"0\">", i, i) +
              RoomStill(kPictureX + (i % 5) * kTileW + kTileW / 2, kPictureY + (i / 5) * kTileH + kTileH / 2, kTileW, kTileH) +
              "</object>\n";
  // The help point sits on the bottom-right cell, (762, 550), and the cherry starts on the
  // top-left one. Texture names here must match the picture names pushed above.
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_CHERRY_BOARD">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="cherry_move" game_type="game_cherry_move" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="cherry_move_area" _VklBack="1">)" + RoomStill(512, 384, 800, 640) + R"(</object>
)" + pieces + R"(    <object id="helpObject">)" + RoomStill(kOriginX + 5 * kCell, kOriginY + 2 * kCell, 0, 0) + R"(</object>
    <object type="gameObject" id="movingObject" texture="IMAGE_MG_CHERRY_PIECE">)" + RoomStill(kOriginX, kOriginY, 64, 64) + R"(</object>
    <object id="cherry_move_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
