// The spider room ("game_spider"): a web strung in a dark corner, seven
// numbered cells around it, each ringed in the colour of the gem with its
// number. The gems are dealt mixed into the cells and swapped in pairs;
// at the win the cells light one after another.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr double kSpiderPi = 3.14159265358979323846;
// Cells sit on a circle of radius 210, about 182 pixels from one centre to the next, so 84-pixel
// cells stay well apart. A gem is smaller than its cell, which leaves the coloured ring showing
// around it.
constexpr int kSpiderCell = 84;
constexpr int kSpiderGem = 60;
constexpr int kWebRadius = 210;
constexpr Color kGemColours[7] = {{0.90, 0.20, 0.25}, {0.95, 0.60, 0.15}, {0.95, 0.90, 0.25}, {0.25, 0.80, 0.35},
                                  {0.20, 0.75, 0.90}, {0.30, 0.35, 0.95}, {0.75, 0.30, 0.90}};

// Cell 0 is at the top, (512, 174), and the others follow clockwise in steps of a seventh of a
// turn: cell 1 is at (676, 253). Rounding to nearest keeps the circle even, where a plain cast
// would pull offsets towards the centre.
int SpiderCellX(int k) { return 512 + static_cast<int>(std::lround(kWebRadius * std::sin(k * 2 * kSpiderPi / 7))); }
int SpiderCellY(int k) { return 384 - static_cast<int>(std::lround(kWebRadius * std::cos(k * 2 * kSpiderPi / 7))); }

WidePicture PaintCorner() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 30.0, y / 30.0, 5, 761);
      canvas.At(x, y) = Scale(Color{0.16, 0.15, 0.20}, 0.6 + 0.6 * grain);
    }
  ClipToPlayArea(canvas);
  // Spokes and rings of the web.
  const Color silk{0.80, 0.82, 0.85};
  // Fourteen spokes are twice the number of cells, so every second spoke runs through a cell's
  // centre. Each is a chain of small discs two pixels apart, ending beyond the cells.
  for (int s = 0; s < 14; ++s) {
    const double a = s * kSpiderPi / 7;
    for (int r = 0; r < 330; r += 2) canvas.FillDisc(512 + r * std::sin(a), 384 - r * std::cos(a), 1.0, silk, 0.5);
  }
  for (int ring = 40; ring < 330; ring += 36)
    for (int t = 0; t < 720; ++t) {
      const double a = t * kSpiderPi / 360;
      // The ring sags between spokes. The cosine peaks at each multiple of pi / 7, where the
      // spokes are, so a ring of 220 is 220 wide there and about 185 halfway between. The factor
      // 14 must match the number of spokes.
      const double r = ring * (0.92 + 0.08 * std::cos(14 * a));
      canvas.FillDisc(512 + r * std::sin(a), 384 - r * std::cos(a), 0.8, silk, 0.35);
    }
  return SplitWide(canvas);
}

// Cell k: a glowing ring in its gem's colour with k + 1 dots inside it.
Picture PaintSpiderCell(int k) {
  Canvas canvas(kSpiderCell, kSpiderCell);
  canvas.ClearTransparent();
  const double m = kSpiderCell / 2.0;
  canvas.FillDisc(m, m, m - 2, kGemColours[k], 0.9);
  canvas.FillDisc(m, m, m - 9, Color{0.10, 0.10, 0.14}, 1);
  // The cell's number is drawn as a digit near the top edge, above the facets of a gem lying
  // centred on the cell, so it can still be read when the cell is occupied.
  DrawGlyphText(canvas, Orvo::FormatString("%d", k + 1), m - 5, 4, 2, Color{0.95, 0.95, 0.95});
  return canvas.ToImage();
}

Picture PaintSpiderGem(int k) {
  Canvas canvas(kSpiderGem, kSpiderGem);
  canvas.ClearTransparent();
  const double m = kSpiderGem / 2.0;
  const Color c = kGemColours[k];
  // Six facets about the centre, lit from the top left.
  for (int f = 0; f < 6; ++f) {
    const double a0 = f * kSpiderPi / 3;
    const double a1 = (f + 1) * kSpiderPi / 3;
    // The angle is that of the facet's middle, and y grows downwards, so the light peaks towards
    // the upper left. Facet 3 gets about 0.99 and the opposite facet 0 about 0.31.
    const double light = 0.65 + 0.35 * std::cos(a0 + kSpiderPi / 6 + kSpiderPi * 0.75);
    canvas.FillTriangle(m, m, m + 26 * std::cos(a0), m + 26 * std::sin(a0), m + 26 * std::cos(a1), m + 26 * std::sin(a1),
                        Scale(c, light), 1);
  }
  canvas.FillDisc(m - 7, m - 8, 4, Color{1, 1, 1}, 0.7);
  DrawGlyphText(canvas, Orvo::FormatString("%d", k + 1), m - 5, m + 6, 2, Color{0.05, 0.05, 0.05});
  return canvas.ToImage();
}

}  // namespace

Room SpiderRoom() {
  Room room;
  room.location = "mg_spider";
  room.title = "SPIDER";
  AddBackground(room.pictures, "IMAGE_MG_SPIDER_CORNER", "corner.jpg", PaintCorner());
  // Cell and gem are painted from the same k, which gives them the same colour and number; that
  // match is what shows the player where a gem belongs.
  for (int k = 0; k < 7; ++k) {
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_SPIDER_CELL%d", k + 1), Orvo::FormatString("cell%d.png", k + 1), PaintSpiderCell(k)});
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_SPIDER_GEM%d", k + 1), Orvo::FormatString("gem%d.png", k + 1), PaintSpiderGem(k)});
  }
  room.sounds.push_back({"1_START_GEMS_SWAP", "gems_swap",
                         Sequence({{0.0, RingingNote(1568, 0.3, 10)}, {0.08, RingingNote(2093, 0.3, 10)}})});

  std::string children;
  for (int k = 0; k < 7; ++k)
    children += Orvo::FormatString("    <object type=\"sprite\" id=\"c%d\" texture=\"IMAGE_MG_SPIDER_CELL%d\">", k + 1, k + 1) +
                RoomStill(SpiderCellX(k), SpiderCellY(k), kSpiderCell, kSpiderCell) + "</object>\n";
  // The zones have no texture. At 70 pixels they reach five past the gem on each side but stay
  // inside the 84-pixel cell.
  for (int k = 0; k < 7; ++k)
    children += Orvo::FormatString("    <object type=\"sprite\" id=\"zone%d\">", k + 1) + RoomStill(SpiderCellX(k), SpiderCellY(k), kSpiderGem + 10, kSpiderGem + 10) +
                "</object>\n";
  // The scene text places gem k on cell k, its own number, so the mixed order is not set here.
  for (int k = 0; k < 7; ++k)
    children += Orvo::FormatString("    <object type=\"gameObject\" id=\"s%d\" texture=\"IMAGE_MG_SPIDER_GEM%d\">", k + 1, k + 1) +
                RoomStill(SpiderCellX(k), SpiderCellY(k), kSpiderGem, kSpiderGem) + "</object>\n";
  // The area extends 70 pixels beyond the circle of cell centres, which covers each cell's
  // 42-pixel half width and leaves a margin of 28.
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_SPIDER_CORNER">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="spider" game_type="game_spider" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="spider_area" _VklBack="1">)" + RoomStill(512, 384, 2 * kWebRadius + 140, 2 * kWebRadius + 140) + R"(</object>
)" + children + R"(    <object id="spider_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
