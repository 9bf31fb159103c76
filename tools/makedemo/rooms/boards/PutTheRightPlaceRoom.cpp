// The put-the-right-place room ("game_put_the_right_place"): a cabinet of
// two shelves with ten curios, each shelf place marked by a little brass
// label in the curio's colour. The curios are dealt mixed (the hourglass,
// object 3, never moves) and go home in pairs exchanged along curves.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kCurio = 96;
constexpr Color kCurioColours[10] = {{0.85, 0.25, 0.20}, {0.25, 0.60, 0.85}, {0.90, 0.75, 0.20}, {0.80, 0.70, 0.45},
                                     {0.35, 0.70, 0.35}, {0.70, 0.35, 0.75}, {0.95, 0.55, 0.20}, {0.30, 0.75, 0.70},
                                     {0.90, 0.45, 0.60}, {0.55, 0.55, 0.60}};

int CurioPlaceX(int i) { return 512 - 2 * 150 + 150 * (i % 5); }
int CurioPlaceY(int i) { return 270 + 230 * (i / 5); }

WidePicture PaintCabinet() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 3.0, y / 50.0, 4, 741);
      canvas.At(x, y) = Scale(Color{0.30, 0.18, 0.10}, 0.6 + 0.5 * grain);
    }
  ClipToPlayArea(canvas);
  for (int row = 0; row < 2; ++row) {
    const int shelf = CurioPlaceY(row * 5) + kCurio / 2 + 4;
    canvas.FillRect(110, shelf, 804, 16, Color{0.52, 0.34, 0.18}, 1);
    canvas.FillRect(110, shelf, 804, 4, Color{0.72, 0.52, 0.30}, 0.9);
  }
  // The labels: each place in the colour of the curio that belongs there.
  for (int i = 0; i < 10; ++i) {
    const int y = CurioPlaceY(i) + kCurio / 2 + 26;
    canvas.FillRect(CurioPlaceX(i) - 22, y, 44, 14, Color{0.78, 0.62, 0.30}, 1);
    canvas.FillRect(CurioPlaceX(i) - 16, y + 3, 32, 8, kCurioColours[i], 1);
  }
  return SplitWide(canvas);
}

// Curio i: a vessel of its own shape and colour.
Picture PaintCurio(int i) {
  Canvas canvas(kCurio, kCurio);
  canvas.ClearTransparent();
  const Color c = kCurioColours[i];
  const double m = kCurio / 2.0;
  switch (i % 5) {
    case 0:  // a round vase
      canvas.FillDisc(m, m + 10, 32, c, 1);
      canvas.FillRect(m - 10, 8, 20, 30, Scale(c, 0.8), 1);
      break;
    case 1:  // a globe on a foot
      canvas.FillDisc(m, m - 6, 34, c, 1);
      canvas.FillRect(m - 20, kCurio - 16, 40, 10, Color{0.6, 0.45, 0.2}, 1);
      break;
    case 2:  // a tall bottle
      canvas.FillRect(m - 20, 34, 40, 58, c, 1);
      canvas.FillRect(m - 7, 6, 14, 30, Scale(c, 0.8), 1);
      break;
    case 3:  // an hourglass
      canvas.FillTriangle(m - 30, 8, m + 30, 8, m, m, c, 1);
      canvas.FillTriangle(m - 30, kCurio - 8, m + 30, kCurio - 8, m, m, c, 1);
      canvas.FillRect(m - 34, 4, 68, 6, Color{0.5, 0.32, 0.16}, 1);
      canvas.FillRect(m - 34, kCurio - 10, 68, 6, Color{0.5, 0.32, 0.16}, 1);
      break;
    default:  // a squat jar
      canvas.FillRect(m - 34, 36, 68, 54, c, 1);
      canvas.FillRect(m - 26, 26, 52, 12, Scale(c, 0.75), 1);
      break;
  }
  canvas.FillDisc(m - 12, m - 8, 6, Color{1, 1, 1}, 0.45);
  return canvas.ToImage();
}

}  // namespace

Room PutTheRightPlaceRoom() {
  Room room;
  room.location = "mg_put_place";
  room.title = "CURIOS";
  AddBackground(room.pictures, "IMAGE_MG_PUTPLACE_CABINET", "cabinet.jpg", PaintCabinet());
  for (int i = 0; i < 10; ++i)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_PUTPLACE_CURIO%d", i), Orvo::FormatString("curio%d.png", i), PaintCurio(i)});
  room.sounds.push_back({"LOC_23_SWAP", "swap", Sequence({{0.0, Whoosh(0.35, 0.4, 743)}, {0.3, RingingNote(880, 0.2, 12)}})});

  std::string objects;
  for (int i = 0; i < 10; ++i) {
    objects += Orvo::FormatString("      <object type=\"gameObject\" id=\"object%d\" texture=\"IMAGE_MG_PUTPLACE_CURIO%d\">", i, i) +
               RoomStill(CurioPlaceX(i), CurioPlaceY(i), kCurio, kCurio) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_PUTPLACE_CABINET">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="putplace" game_type="game_put_the_right_place" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="putplace_area" _VklBack="1">)" + RoomStill(512, 385, 840, 480) + R"(</object>
    <object id="objects">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + objects + R"(     </childs>
    </object>
    <object id="putplace_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
