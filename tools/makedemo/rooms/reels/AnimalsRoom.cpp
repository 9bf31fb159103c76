// The animals' room ("game_animals"): a toy shelf of three boards with four
// painted wooden animals (a cat, a dog, a hare and an owl), each raised and
// lowered by a metal slider on a rail below its column. A little bowl on
// the shelf marks the board each animal belongs on (bottom, middle, bottom,
// top); when all four stand there, the sliders give way one by one to
// "OK" plaques.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kAnimal = 110;
constexpr int kKnob = 36;
constexpr int kSliderY = 600;
constexpr int kStopGap = 50;
constexpr int kTargetRows[4] = {2, 1, 2, 0};

int ColumnX(int c) { return 272 + 160 * c; }
int RowY(int r) { return 170 + 130 * r; }

WidePicture PaintShelf() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 9.0, y / 240.0, 4, 301);
      canvas.At(x, y) = Scale(Color{0.62, 0.50, 0.36}, 0.75 + 0.35 * grain);
    }
  ClipToPlayArea(canvas);
  // The three boards under the rows.
  for (int r = 0; r < 3; ++r) {
    const int y = RowY(r) + kAnimal / 2 + 2;
    canvas.FillRect(180, y, 664, 14, Color{0.42, 0.28, 0.16}, 1);
    canvas.FillRect(180, y + 14, 664, 5, Color{0.20, 0.13, 0.07}, 0.6);
  }
  // The bowls on the target boards.
  for (int c = 0; c < 4; ++c) {
    const double x = ColumnX(c) + 44, y = RowY(kTargetRows[c]) + kAnimal / 2 - 8;
    canvas.FillRect(x - 14, y, 28, 10, Color{0.80, 0.25, 0.20}, 1);
    canvas.FillRect(x - 10, y + 10, 20, 3, Color{0.55, 0.15, 0.12}, 1);
  }
  // The rails with their three notches.
  for (int c = 0; c < 4; ++c) {
    canvas.FillRect(ColumnX(c) - kStopGap - 24, kSliderY - 5, 2 * kStopGap + 48, 10, Color{0.35, 0.36, 0.40}, 1);
    canvas.FillRect(ColumnX(c) - kStopGap - 24, kSliderY - 5, 2 * kStopGap + 48, 3, Color{0.75, 0.77, 0.82}, 0.8);
    for (int s = 0; s < 3; ++s)
      canvas.FillRect(ColumnX(c) - kStopGap + kStopGap * s - 2, kSliderY + 8, 4, 10, Color{0.25, 0.25, 0.28}, 1);
  }
  return SplitWide(canvas);
}

Picture PaintAnimal(int kind) {
  Canvas canvas(kAnimal, kAnimal);
  canvas.ClearTransparent();
  const double c = kAnimal / 2.0;
  const Color colours[] = {{0.90, 0.55, 0.25}, {0.55, 0.38, 0.25}, {0.78, 0.74, 0.68}, {0.50, 0.42, 0.32}};
  const Color fur = colours[kind];
  canvas.FillDisc(c, c + 18, 34, fur, 1);  // body
  canvas.FillDisc(c, c - 18, 24, Scale(fur, 1.08), 1);  // head
  switch (kind) {
    case 0:  // cat: pointed ears
      canvas.FillTriangle(c - 22, c - 28, c - 8, c - 38, c - 20, c - 52, fur, 1);
      canvas.FillTriangle(c + 22, c - 28, c + 8, c - 38, c + 20, c - 52, fur, 1);
      break;
    case 1:  // dog: floppy ears
      canvas.FillDisc(c - 24, c - 12, 10, Scale(fur, 0.7), 1);
      canvas.FillDisc(c + 24, c - 12, 10, Scale(fur, 0.7), 1);
      break;
    case 2:  // hare: long ears
      canvas.FillRect(c - 14, c - 54, 9, 32, fur, 1);
      canvas.FillRect(c + 5, c - 54, 9, 32, fur, 1);
      break;
    default:  // owl: tufts and big eyes
      canvas.FillTriangle(c - 22, c - 30, c - 10, c - 36, c - 24, c - 46, fur, 1);
      canvas.FillTriangle(c + 22, c - 30, c + 10, c - 36, c + 24, c - 46, fur, 1);
      canvas.FillDisc(c - 10, c - 20, 9, Color{0.98, 0.92, 0.60}, 1);
      canvas.FillDisc(c + 10, c - 20, 9, Color{0.98, 0.92, 0.60}, 1);
      break;
  }
  canvas.FillDisc(c - 9, c - 20, 3.5, Color{0.08, 0.06, 0.05}, 1);
  canvas.FillDisc(c + 9, c - 20, 3.5, Color{0.08, 0.06, 0.05}, 1);
  canvas.FillDisc(c, c - 10, 3, Color{0.25, 0.12, 0.10}, 1);
  return canvas.ToImage();
}

Picture PaintKnob() {
  Canvas canvas(kKnob, kKnob);
  canvas.ClearTransparent();
  canvas.FillRect(2, 2, kKnob - 4, kKnob - 4, Color{0.45, 0.47, 0.52}, 1);
  canvas.FillRect(5, 5, kKnob - 10, kKnob - 10, Color{0.78, 0.80, 0.86}, 1);
  for (int i = 0; i < 3; ++i) canvas.FillRect(11 + 6 * i, 9, 2, kKnob - 18, Color{0.40, 0.42, 0.46}, 1);
  return canvas.ToImage();
}

Picture PaintOkPlaque(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, width, height, Color{0.25, 0.50, 0.22}, 1);
  canvas.FillRect(2, 2, width - 4, height - 4, Color{0.40, 0.72, 0.32}, 1);
  DrawGlyphText(canvas, "OK", (width - GlyphTextWidth("OK", 2.5)) / 2, (height - 17.5) / 2, 2.5, Color{0.97, 0.97, 0.90});
  return canvas.ToImage();
}

}  // namespace

Room AnimalsRoom() {
  Room room;
  room.location = "mg_animals";
  room.title = "ANIMALS";
  AddBackground(room.pictures, "IMAGE_MG_ANIMALS_SHELF", "shelf.jpg", PaintShelf());
  for (int k = 0; k < 4; ++k)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_ANIMALS_A%d", k + 1), Orvo::FormatString("animal%d.png", k + 1), PaintAnimal(k)});
  room.pictures.push_back({"IMAGE_MG_ANIMALS_KNOB", "knob.png", PaintKnob()});
  room.pictures.push_back({"IMAGE_MG_ANIMALS_OK", "ok.png", PaintOkPlaque(54, 26)});
  room.sounds.push_back({"LOC_4_METALL_SLIDERS", "slide", Whoosh(1.0, 0.85, 303)});
  room.sounds.push_back({"LOC_4_SNAP", "snap", Sequence({{0.0, RingingNote(1600.0, 0.08, 50)}, {0.02, Whoosh(0.1, 0.9, 305)}})});

  std::string pieces;
  for (int c = 0; c < 4; ++c) {
    const int x = ColumnX(c);
    for (int r = 0; r < 3; ++r) {
      pieces += Orvo::FormatString("    <object id=\"p%d%d\">", r, c) + RoomStill(x, RowY(r), 0, 0) + "</object>\n";
      // The slider's position is its knob's left edge.
      pieces += Orvo::FormatString("    <object id=\"s%d%d\">", c, r) +
                RoomStill(x - kStopGap + kStopGap * r - kKnob / 2, kSliderY, 0, 0) + "</object>\n";
    }
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"a%d\" texture=\"IMAGE_MG_ANIMALS_A%d\">", c + 1, c + 1) +
              RoomStill(x, RowY(1), kAnimal, kAnimal) + "</object>\n";
    // The game moves the plaque a third of its width left: its quad sits
    // as far right, so it centres under the knob.
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"ok%d\" texture=\"IMAGE_MG_ANIMALS_OK\" _bShow=\"0\">", c + 1) +
              RoomPivotStill(x - kKnob / 2, kSliderY, 9, -13, 63, 13) + "</object>\n";
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"slider%d\" texture=\"IMAGE_MG_ANIMALS_KNOB\">", c + 1) +
              RoomStill(x - kKnob / 2, kSliderY, kKnob, kKnob) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_ANIMALS_SHELF">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="animals" game_type="game_animals" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="animals_area" _VklBack="1">)" + RoomStill(512, 390, 700, 560) + R"(</object>
)" + pieces + R"(    <object type="gameObject" id="animals_save"/>
    <object id="animals_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
