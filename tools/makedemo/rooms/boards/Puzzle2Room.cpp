// The tile-swap room ("game_puzzle_2"): a painted landscape of 400 x 400
// cut into sixteen tiles on a 4 x 4 grid in a gilt frame. The scene starts
// them mixed, the first tile (top left) already in its place, where it
// stays: it never takes a click.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kPictureTile = 100;
constexpr int kPictureLeft = 512 - 2 * kPictureTile + kPictureTile / 2;
constexpr int kPictureTop = 384 - 2 * kPictureTile + kPictureTile / 2;
// The position each tile starts on; tile n belongs on position n - 1.
constexpr int kTileStart[16] = {0, 9, 14, 4, 11, 2, 7, 13, 1, 15, 5, 10, 3, 8, 12, 6};

WidePicture PaintGallery() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 40.0, y / 40.0, 4, 751);
      Color c = Scale(Color{0.30, 0.34, 0.28}, 0.7 + 0.4 * grain);
      if (Wrap(x, 90.0) < 2 || (x >= -2 && x < 0)) c = Scale(c, 0.85);  // the line on the left edge, as wide again
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  // The gilt frame around the picture's place.
  canvas.FillRect(512 - 2 * kPictureTile - 26, 384 - 2 * kPictureTile - 26, 4 * kPictureTile + 52, 4 * kPictureTile + 52, Color{0.78, 0.60, 0.25}, 1);
  canvas.FillRect(512 - 2 * kPictureTile - 18, 384 - 2 * kPictureTile - 18, 4 * kPictureTile + 36, 4 * kPictureTile + 36, Color{0.55, 0.40, 0.15}, 1);
  canvas.FillRect(512 - 2 * kPictureTile, 384 - 2 * kPictureTile, 4 * kPictureTile, 4 * kPictureTile, Color{0.12, 0.10, 0.08}, 1);
  return SplitWide(canvas);
}

// The whole landscape: sky, hills, a lake and a sun, in colours that tell
// the tiles apart.
Color Landscape(double x, double y) {
  const double hill = 200 + 40 * std::sin(x / 60.0) + 25 * std::sin(x / 23.0 + 1);
  Color c = Mix(Color{0.95, 0.70, 0.45}, Color{0.35, 0.55, 0.90}, Clamp01(1 - y / 200.0));
  if (std::hypot(x - 300, y - 90) < 40) c = Color{1.0, 0.9, 0.5};
  if (y > hill) c = Scale(Color{0.30, 0.55, 0.25}, 0.8 + 0.3 * Fractal(x / 20, y / 20, 3, 753));
  if (y > 300 + 10 * std::sin(x / 40.0)) c = Mix(Color{0.20, 0.40, 0.70}, Color{0.60, 0.80, 0.95}, Clamp01((y - 300) / 120.0));
  return c;
}

Picture PaintPictureTile(int n) {
  Canvas canvas(kPictureTile, kPictureTile);
  const int ox = (n % 4) * kPictureTile;
  const int oy = (n / 4) * kPictureTile;
  for (int y = 0; y < kPictureTile; ++y)
    for (int x = 0; x < kPictureTile; ++x) {
      Color c = Landscape(ox + x + 0.5, oy + y + 0.5);
      if (x == 0 || y == 0 || x == kPictureTile - 1 || y == kPictureTile - 1) c = Scale(c, 0.7);
      canvas.At(x, y) = c;
    }
  return canvas.ToImage();
}

}  // namespace

Room Puzzle2Room() {
  Room room;
  room.location = "mg_puzzle2";
  room.title = "TILES";
  AddBackground(room.pictures, "IMAGE_MG_PUZZLE2_GALLERY", "gallery.jpg", PaintGallery());
  for (int n = 0; n < 16; ++n)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_PUZZLE2_TILE%d", n + 1), Orvo::FormatString("tile%d.png", n + 1), PaintPictureTile(n)});

  std::string children;
  for (int k = 0; k < 16; ++k)
    children += Orvo::FormatString("    <object id=\"Position%d\">", k + 1) +
                RoomStill(kPictureLeft + kPictureTile * (k % 4), kPictureTop + kPictureTile * (k / 4), 0, 0) + "</object>\n";
  for (int n = 0; n < 16; ++n) {
    const int at = kTileStart[n];
    children += Orvo::FormatString("    <object type=\"gameObject\" id=\"Detail%d\" texture=\"IMAGE_MG_PUZZLE2_TILE%d\" "
                                   "_iTruePosition=\"%d\" _iCurrentPosition=\"%d\">",
                                   n + 1, n + 1, n, at) +
                RoomStill(kPictureLeft + kPictureTile * (at % 4), kPictureTop + kPictureTile * (at / 4), kPictureTile, kPictureTile) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_PUZZLE2_GALLERY">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="puzzle2" game_type="game_puzzle_2" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="puzzle2_area" _VklBack="1">)" + RoomStill(512, 384, 4 * kPictureTile + 60, 4 * kPictureTile + 60) + R"(</object>
)" + children + R"(    <object id="puzzle2_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
