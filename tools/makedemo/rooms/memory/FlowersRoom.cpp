// The flowers' room ("game_flowers"): nine flowers on a garden wall, pressed
// in four groups. Each group has its colour, from the palest to the
// darkest: white {0, 1, 2}, yellow {3, 4}, pink {5, 6}, violet {7, 8}; they
// stand mixed on the grid, so the order is found by trying.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// Paints a garden wall, a plain and a darker bloom for each kind, and a glow, then writes the
// scene text that sets nine flowers on the wall. FlowersRoom registers the pictures and sounds
// first, builds three objects per flower, and last wraps them in the minigame node. Pictures and
// objects meet through texture ids, which two separate loops spell from the kind names, so the
// spelling must change in both.
constexpr int kFlowerSize = 120;

WidePicture PaintGardenWall() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 6.0, y / 6.0, 4, 401);
      // Old stones with ivy creeping over them.
      const double row = std::floor(y / 56.0);
      // Odd rows shift by half a 96 px stone. The 1000 keeps the sum positive left of column 0,
      // where fmod would otherwise give a negative remainder and the strip would turn to solid
      // mortar.
      const double bx = std::fmod(x + (static_cast<int>(row) % 2) * 48 + 1000.0, 96), by = std::fmod(y, 56.0);
      // The smallest of the four distances to the stone's edges decides: full mortar up to 2 px,
      // none from 5 px on.
      const double mortar = 1 - SmoothStep(2, 5, std::min({bx, 96 - bx, by, 56 - by}));
      Color c = Scale(Color{0.62, 0.58, 0.50}, 0.7 + 0.45 * grain);
      c = Mix(c, Color{0.30, 0.27, 0.22}, 0.7 * mortar);
      const double ivy = Fractal(x / 70.0, y / 70.0, 5, 403);
      // Mixed in after the mortar, so that the ivy covers joints as well as stones.
      c = Mix(c, Scale(Color{0.22, 0.42, 0.18}, 0.6 + 0.6 * grain), SmoothStep(0.5, 0.62, ivy));
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // A dark bed of leaves behind the flowers.
  canvas.FillRect(182, 30, 660, 660, Color{0.08, 0.16, 0.07}, 0.55);
  return SplitWide(canvas);
}

// The petals reach 0.42 of the size from the centre (50.4 px of the 60 available at 120), so none
// is cut off at the picture's edge.
Picture PaintBloom(int size, const Color& petals, double shade) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int i = 0; i < 6; ++i) {
    const double a = i * 3.14159265 / 3 + 0.3;
    canvas.FillDisc(c + std::cos(a) * size * 0.22, c + std::sin(a) * size * 0.22, size * 0.2, Scale(petals, shade), 1);
    canvas.FillDisc(c + std::cos(a) * size * 0.26, c + std::sin(a) * size * 0.26, size * 0.1, Scale(petals, shade * 1.1), 0.6);
  }
  canvas.FillDisc(c, c, size * 0.13, Scale(Color{0.95, 0.70, 0.20}, shade), 1);
  canvas.FillDisc(c - size * 0.03, c - size * 0.03, size * 0.05, Color{1, 0.92, 0.6}, 0.7 * shade);
  return canvas.ToImage();
}

Picture PaintGlow(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  // The discs share one faint colour and pile up: the centre lies under all twelve, the rim under
  // one, which makes the soft falloff.
  for (int i = 12; i >= 1; --i) canvas.FillDisc(c, c, size * 0.04 * i, Color{1.0, 0.95, 0.55}, 0.11);
  return canvas.ToImage();
}

struct Kind {
  const char* name;
  Color petals;
};

// kKindOf indexes this table, so its order matters. Names must be lower-case a to z, because the
// ids are made by shifting each letter.
constexpr Kind kKinds[] = {{"white", {0.98, 0.97, 0.95}},
                           {"yellow", {0.98, 0.86, 0.25}},
                           {"pink", {0.96, 0.55, 0.70}},
                           {"violet", {0.60, 0.40, 0.85}}};
// The kind of each button (its group) and its cell on the 3 x 3 grid.
constexpr int kKindOf[9] = {0, 0, 0, 1, 1, 2, 2, 3, 3};
// Cells count row by row from the top left. Each may appear once, or two flowers would stand on
// one spot.
constexpr int kCellOf[9] = {4, 0, 8, 2, 6, 1, 7, 3, 5};

}  // namespace

Room FlowersRoom() {
  Room room;
  room.location = "mg_flowers";
  room.title = "FLOWERS";
  AddBackground(room.pictures, "IMAGE_MG_FLOWERS_WALL", "wall.jpg", PaintGardenWall());
  for (const Kind& kind : kKinds) {
    const std::string name = kind.name;
    std::string id = "IMAGE_MG_FLOWERS_";
    for (char ch : name) id += static_cast<char>(ch - 'a' + 'A');
    room.pictures.push_back({id, name + ".png", PaintBloom(kFlowerSize, kind.petals, 1.0)});
    // The suffix must match the texture of the button%d_ objects below.
    room.pictures.push_back({id + "_DOWN", name + "_down.png", PaintBloom(kFlowerSize, kind.petals, 0.72)});
  }
  room.pictures.push_back({"IMAGE_MG_FLOWERS_GLOW", "glow.png", PaintGlow(170)});
  room.sounds.push_back({"LOC_26_TRUE", "true", Sequence({{0.0, RingingNote(1318.5, 0.5, 6)}, {0.08, RingingNote(1760.0, 0.6, 6)}})});
  room.sounds.push_back({"LOC_26_RESET", "reset", Sequence({{0.0, RingingNote(392.0, 0.35, 7)}, {0.15, RingingNote(311.1, 0.35, 7)},
                                                           {0.30, RingingNote(261.6, 0.6, 5)}})});

  std::string flowers;
  for (int i = 0; i < 9; ++i) {
    // Button 3 has cell 2, column 2 of row 0, and so stands at (702, 170).
    const int x = 512 - 190 + 190 * (kCellOf[i] % 3);
    const int y = 360 - 190 + 190 * (kCellOf[i] / 3);
    std::string kind = kKinds[kKindOf[i]].name;
    for (char& ch : kind) ch = static_cast<char>(ch - 'a' + 'A');
    flowers += Orvo::FormatString("    <object type=\"gameObject\" id=\"glow%d\" texture=\"IMAGE_MG_FLOWERS_GLOW\" _bShow=\"0\">", i) +
               RoomStill(x, y, 170, 170) + "</object>\n";
    flowers += Orvo::FormatString("    <object type=\"gameObject\" id=\"button%d\" texture=\"IMAGE_MG_FLOWERS_%s\">", i, kind) +
               RoomStill(x, y, kFlowerSize, kFlowerSize) + "</object>\n";
    // The darker bloom starts hidden, 3 px below its button.
    flowers += Orvo::FormatString("    <object type=\"sprite\" id=\"button%d_\" texture=\"IMAGE_MG_FLOWERS_%s_DOWN\" _bShow=\"0\">", i, kind) +
               RoomStill(x, y + 3, kFlowerSize, kFlowerSize) + "</object>\n";
  }
  // The area's 660 px square around (512, 360) matches the dark bed painted from (182, 30); move
  // them together.
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_FLOWERS_WALL">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="flowers" game_type="game_flowers" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="flowers_area" _VklBack="1">)" + RoomStill(512, 360, 660, 660) + R"(</object>
)" + flowers + R"(    <object id="flowers_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
