// The poisons' room ("game_poisons"): an apothecary's shelf of sixteen flasks
// under wooden lids, two flasks of each of eight colours. Flasks 2k and
// 2k + 1 are a pair; they stand scattered over the 4 x 4 grid, so the pairs
// are found by remembering the colours seen under the lids.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// Paints the shelf, the flasks and the lid in code, then writes the scene text that places them.
// Each painted picture is registered under a texture name, and the scene refers to it by that same
// string, so the two must change together. The sizes below set both the canvases and the boxes in
// the scene, which keeps a picture and its box equal.
constexpr int kFlaskWidth = 70;
constexpr int kFlaskHeight = 110;
constexpr int kLidWidth = 104;
constexpr int kLidHeight = 136;

WidePicture PaintShelf() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 3.0, y / 40.0, 4, 611);
      Color c = Scale(Color{0.36, 0.22, 0.12}, 0.55 + 0.5 * grain);
      // Four boards, one under each row of flasks.
      const double board = std::fmod(y - 132 + 1000.0, 150.0);
      // The 1000 added above keeps the dividend of fmod positive for small y. This band replaces
      // the grain colour, while the next only darkens it into a shadow line.
      if (board > 100 && board < 118) c = Scale(Color{0.50, 0.32, 0.18}, 0.7 + 0.4 * grain);
      if (board >= 118 && board < 124) c = Scale(c, 0.45);
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  return SplitWide(canvas);
}

Picture PaintFlask(const Color& liquid) {
  Canvas canvas(kFlaskWidth, kFlaskHeight);
  canvas.ClearTransparent();
  const double c = kFlaskWidth / 2.0;
  const Color glass{0.80, 0.88, 0.90};
  canvas.FillRect(c - 9, 4, 18, 34, glass, 0.55);
  canvas.FillRect(c - 11, 0, 22, 8, Color{0.55, 0.35, 0.20}, 1);  // cork
  canvas.FillDisc(c, 72, 33, glass, 0.5);
  // Painted over the glass, smaller and 4 lower: the liquid ends at y = 104 against the glass's
  // 105, but starts at 48 against 39, so a thicker rim of glass shows above it.
  canvas.FillDisc(c, 76, 28, liquid, 0.95);
  canvas.FillRect(c - 28, 60, 56, 16, glass, 0.35);
  canvas.FillDisc(c - 12, 64, 6, Color{1, 1, 1}, 0.55);
  return canvas.ToImage();
}

Picture PaintLid() {
  Canvas canvas(kLidWidth, kLidHeight);
  canvas.ClearTransparent();
  for (int y = 6; y < kLidHeight; ++y) {
    for (int x = 4; x < kLidWidth - 4; ++x) {
      const double grain = Fractal(x / 2.5, y / 25.0, 3, 617);
      // Distance to the nearest of the left, right and bottom sides, 0 on the outermost pixel;
      // below 5 the wood is darkened. The top is left out, so it gets no dark border.
      const double edge = std::min({x - 4.0, kLidWidth - 5.0 - x, kLidHeight - 1.0 - y});
      canvas.Blend(x, y, Scale(Color{0.55, 0.38, 0.22}, (0.6 + 0.5 * grain) * (edge < 5 ? 0.7 : 1.0)), 1);
    }
  }
  canvas.FillDisc(kLidWidth / 2.0, 8, 9, Color{0.72, 0.58, 0.30}, 1);  // knob
  canvas.FillDisc(kLidWidth / 2.0 - 3, 5, 3, Color{1, 0.9, 0.6}, 0.6);
  return canvas.ToImage();
}

constexpr Color kLiquids[8] = {{0.85, 0.15, 0.15}, {0.20, 0.70, 0.25}, {0.20, 0.35, 0.90}, {0.95, 0.80, 0.15},
                               {0.65, 0.25, 0.80}, {0.95, 0.50, 0.10}, {0.15, 0.80, 0.80}, {0.95, 0.45, 0.70}};
// The grid cell (0..15, row by row) of each flask.
constexpr int kCellOf[16] = {5, 14, 0, 11, 9, 2, 15, 6, 3, 12, 7, 1, 13, 8, 10, 4};

}  // namespace

Room PoisonsRoom() {
  Room room;
  room.location = "mg_poisons";
  room.title = "POISONS";
  AddBackground(room.pictures, "IMAGE_MG_POISONS_SHELF", "shelf.jpg", PaintShelf());
  room.pictures.push_back({"IMAGE_MG_POISONS_LID", "lid.png", PaintLid()});
  for (int k = 0; k < 8; ++k) {
    room.pictures.push_back(
        {Orvo::FormatString("IMAGE_MG_POISONS_FLASK%d", k), Orvo::FormatString("flask%d.png", k), PaintFlask(kLiquids[k])});
  }

  std::string flasks;
  for (int i = 0; i < 16; ++i) {
    // Column is cell % 4 and row is cell / 4, 150 pixels apart: flask 0 in cell 5 lands at (437,
    // 301). kCellOf must hold each cell once, or two flasks would overlap.
    const int x = 512 - 225 + 150 * (kCellOf[i] % 4);
    const int y = 384 - 233 + 150 * (kCellOf[i] / 4);
    // The id is the flask's own but the texture is shared by its pair: flasks 6 and 7 both use
    // FLASK3.
    flasks += Orvo::FormatString("    <object type=\"gameObject\" id=\"poison%d\" texture=\"IMAGE_MG_POISONS_FLASK%d\">", i, i / 2) +
              RoomStill(x, y, kFlaskWidth, kFlaskHeight) + "</object>\n";
  }
  // The scene holds a single cover, written after the flasks and hidden at first.
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_POISONS_SHELF">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="poisons" game_type="game_poisons" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="poisons_area" _VklBack="1">)" + RoomStill(512, 376, 640, 640) + R"(</object>
)" + flasks + R"(    <object type="gameObject" id="cover" texture="IMAGE_MG_POISONS_LID" _bShow="0">)" +
                                            RoomStill(0, -14, kLidWidth, kLidHeight) + R"(</object>
    <object id="poisons_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
