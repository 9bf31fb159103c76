// The bag's room ("game_bag"): a leather bag lies open on a table, its
// pocket a frame of seven photo strips, each a cycle of seven painted
// miniatures (sun, moon, tree, house, boat, flower, star). A brass button
// under each strip scrolls it and its two neighbours; the middle strip
// moves alone. A scrolled-out photo slides away under the leather: the
// pocket's lip, cut from the bag's own picture, lies over the strips' tops.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kPhoto = 88;
constexpr int kStripGap = 108;
// The pocket runs from kTopY - kPhoto / 2 for 300 pixels: two photos, an
// empty band, then the buttons.
constexpr int kTopY = 290;
constexpr int kButtonY = 516;
constexpr int kPocketWidth = 800;
// The lip: the leather over the pocket's top edge, from above where a photo
// scrolled out ends (a photo's height above the pocket) down to the edge's
// first rows, so the top photo's upper rim lies under it.
constexpr int kLipTop = kTopY - kPhoto / 2 - kPhoto - 8;
constexpr int kLipBottom = kTopY - kPhoto / 2 + 8;

int StripX(int c) { return 512 + (c - 3) * kStripGap; }

Canvas LeatherBagCanvas() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // A wooden table under the bag.
      const double grain = Fractal(x / 300.0, y / 9.0, 4, 241);
      Color c = Scale(Color{0.42, 0.27, 0.15}, 0.7 + 0.5 * grain);
      // The bag: dark brown leather with a pebbled grain.
      const double dx = (x - 512) / 470.0, dy = (y - 390) / 320.0;
      const double inside = 1 - SmoothStep(0.92, 1.0, std::pow(std::pow(std::fabs(dx), 4) + std::pow(std::fabs(dy), 4), 0.25));
      const double pebble = Fractal(x / 4.0, y / 4.0, 3, 243);
      const Color leather = Scale(Color{0.36, 0.20, 0.11}, 0.75 + 0.45 * pebble);
      c = Mix(c, leather, inside);
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // Stitching around the pocket and a flap with a buckle at the top.
  for (int x = 110; x < 915; x += 14) {
    canvas.FillRect(x, 236, 8, 3, Color{0.86, 0.76, 0.52}, 0.9);
    canvas.FillRect(x, 568, 8, 3, Color{0.86, 0.76, 0.52}, 0.9);
  }
  canvas.FillRect(420, 120, 184, 90, Color{0.30, 0.16, 0.09}, 0.95);
  canvas.FillRect(490, 170, 44, 36, Color{0.85, 0.68, 0.28}, 1);
  canvas.FillRect(500, 180, 24, 16, Color{0.30, 0.16, 0.09}, 1);
  return canvas;
}

// The bag's picture, and its lip: the same pixels over the pocket's top.
WidePicture PaintLeatherBag() { return SplitWide(LeatherBagCanvas()); }

Picture PaintPocketLip() {
  const Canvas bag = LeatherBagCanvas();
  const int left = 512 - kPocketWidth / 2;
  Canvas lip(kPocketWidth, kLipBottom - kLipTop);
  for (int y = 0; y < lip.Height(); ++y)
    for (int x = 0; x < lip.Width(); ++x) lip.At(x, y) = bag.At(left + x, kLipTop + y);
  return lip.ToImage();
}

// The pocket's inside, the playing field behind the strips.
Picture PaintPocket(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      canvas.At(x, y) = Scale(Color{0.20, 0.11, 0.06}, 0.8 + 0.3 * Fractal(x / 5.0, y / 5.0, 3, 247));
  return canvas.ToImage();
}

// One miniature on cream paper with a dark frame.
Picture PaintMiniature(int kind) {
  Canvas canvas(kPhoto, kPhoto);
  const double s = kPhoto;
  for (int y = 0; y < kPhoto; ++y)
    for (int x = 0; x < kPhoto; ++x) {
      const double border = std::min({x, y, kPhoto - 1 - x, kPhoto - 1 - y});
      const Color paper = Scale(Color{0.93, 0.87, 0.72}, 0.92 + 0.1 * Fractal(x / 6.0, y / 6.0, 2, 251 + kind));
      canvas.At(x, y) = border < 4 ? Color{0.22, 0.14, 0.08} : paper;
    }
  const double c = s / 2;
  switch (kind) {
    case 0:  // sun
      for (int i = 0; i < 12; ++i) {
        const double a = i * 3.14159265 / 6;
        canvas.FillTriangle(c + std::cos(a) * 16, c + std::sin(a) * 16, c + std::cos(a + 0.25) * 16, c + std::sin(a + 0.25) * 16,
                            c + std::cos(a + 0.12) * 34, c + std::sin(a + 0.12) * 34, Color{0.95, 0.60, 0.10}, 1);
      }
      canvas.FillDisc(c, c, 17, Color{0.98, 0.80, 0.20}, 1);
      break;
    case 1:  // moon
      canvas.FillRect(6, 6, s - 12, s - 12, Color{0.12, 0.14, 0.32}, 1);
      canvas.FillDisc(c - 4, c, 24, Color{0.95, 0.93, 0.78}, 1);
      canvas.FillDisc(c + 8, c - 6, 21, Color{0.12, 0.14, 0.32}, 1);
      break;
    case 2:  // tree
      canvas.FillRect(c - 5, c + 8, 10, 28, Color{0.40, 0.24, 0.10}, 1);
      canvas.FillDisc(c, c - 6, 24, Color{0.20, 0.50, 0.18}, 1);
      canvas.FillDisc(c - 12, c + 4, 14, Color{0.25, 0.58, 0.20}, 1);
      break;
    case 3:  // house
      canvas.FillRect(c - 24, c - 2, 48, 34, Color{0.80, 0.36, 0.24}, 1);
      canvas.FillTriangle(c - 30, c, c + 30, c, c, c - 30, Color{0.36, 0.20, 0.14}, 1);
      canvas.FillRect(c - 6, c + 12, 12, 20, Color{0.30, 0.18, 0.10}, 1);
      break;
    case 4:  // boat
      canvas.FillRect(6, c + 16, s - 12, s / 2 - 22, Color{0.30, 0.50, 0.75}, 1);
      canvas.FillTriangle(c - 30, c + 12, c + 30, c + 12, c + 20, c + 26, Color{0.50, 0.28, 0.14}, 1);
      canvas.FillTriangle(c + 2, c - 30, c + 2, c + 8, c + 26, c + 8, Color{0.97, 0.97, 0.92}, 1);
      break;
    case 5:  // flower
      for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * 3.14159265 / 5;
        canvas.FillDisc(c + std::cos(a) * 14, c - 6 + std::sin(a) * 14, 11, Color{0.88, 0.30, 0.50}, 1);
      }
      canvas.FillDisc(c, c - 6, 8, Color{0.98, 0.85, 0.25}, 1);
      canvas.FillRect(c - 2, c + 8, 4, 28, Color{0.22, 0.50, 0.18}, 1);
      break;
    default:  // star
      for (int i = 0; i < 5; ++i) {
        const double a = -3.14159265 / 2 + i * 2 * 3.14159265 / 5;
        canvas.FillTriangle(c, c, c + std::cos(a - 0.6) * 14, c + std::sin(a - 0.6) * 14, c + std::cos(a) * 34,
                            c + std::sin(a) * 34, Color{0.85, 0.70, 0.15}, 1);
        canvas.FillTriangle(c, c, c + std::cos(a + 0.6) * 14, c + std::sin(a + 0.6) * 14, c + std::cos(a) * 34,
                            c + std::sin(a) * 34, Color{0.95, 0.82, 0.25}, 1);
      }
      break;
  }
  return canvas.ToImage();
}

Picture PaintBrassButton(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c, c + 2, size * 0.46, Color{0.15, 0.09, 0.04}, 0.6);
  canvas.FillDisc(c, c, size * 0.44, Color{0.62, 0.46, 0.16}, 1);
  canvas.FillDisc(c, c, size * 0.34, Color{0.88, 0.70, 0.30}, 1);
  canvas.FillDisc(c - size * 0.1, c - size * 0.1, size * 0.12, Color{1.0, 0.95, 0.75}, 0.6);
  return canvas.ToImage();
}

}  // namespace

Room BagRoom() {
  Room room;
  room.location = "mg_bag";
  room.title = "BAG";
  AddBackground(room.pictures, "IMAGE_MG_BAG_LEATHER", "leather.jpg", PaintLeatherBag());
  room.pictures.push_back({"IMAGE_MG_BAG_POCKET", "pocket.jpg", PaintPocket(kPocketWidth, 300)});
  room.pictures.push_back({"IMAGE_MG_BAG_LIP", "lip.png", PaintPocketLip()});
  for (int k = 0; k < 7; ++k)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_BAG_PHOTO%d", k), Orvo::FormatString("photo%d.png", k), PaintMiniature(k)});
  room.pictures.push_back({"IMAGE_MG_BAG_BUTTON", "button.png", PaintBrassButton(56)});
  room.sounds.push_back({"LOC_24_BTN", "button", Sequence({{0.0, RingingNote(880.0, 0.12, 30)}, {0.05, Whoosh(0.35, 0.4, 241)}})});

  std::string photos;
  std::string buttons;
  for (int c = 0; c < 7; ++c) {
    photos += Orvo::FormatString("      <object type=\"sprite\" id=\"photo%d\" texture=\"IMAGE_MG_BAG_PHOTO%d\">", c, c) +
              RoomStill(StripX(c), kTopY, kPhoto, kPhoto) + "</object>\n";
    buttons += Orvo::FormatString("    <object type=\"button\" id=\"button%d\" texture=\"IMAGE_MG_BAG_BUTTON\">", c) +
               RoomStill(StripX(c), kButtonY, 56, 56) + "</object>\n";
  }
  // The pocket shows the top photo and the one below it. The game draws
  // its children unclipped, so the question plaque can stand at the top
  // left as in every room; the lip after the game covers what scrolls out.
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_BAG_LEATHER">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="bag" game_type="game_bag" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="bag_area" texture="IMAGE_MG_BAG_POCKET" _VklBack="1">)" +
                                            RoomPivotStill(512, kTopY - kPhoto / 2, -kPocketWidth / 2, 0, kPocketWidth / 2, 300) + R"(</object>
    <object id="photos">
     <childs>
)" + photos + R"(     </childs>
    </object>
)" + buttons + R"(    <object type="gameObject" id="save" _bEmpty="1"/>
    <object id="bag_btnQuestion"/>
   </childs>
  </object>
  <object type="sprite" id="pocket_lip" texture="IMAGE_MG_BAG_LIP">)" +
                                            RoomStill(512, (kLipTop + kLipBottom) / 2, kPocketWidth, kLipBottom - kLipTop) + R"(</object>
)");
  return room;
}

}  // namespace demo
