// The chaplet's room ("game_puzzle_chaplet"): a garland stretched along a
// plastered wall with fourteen little hooks, and fourteen strings of beads
// lying on a shelf below, each with its threads and its soft shadow. A click
// on any bead of a string lifts it; a second click hangs it on its own hook
// or lets it glide back. Every colour tops two strings, so each hook shows
// the whole row of its string's colours, not just the first.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kChapletDetails = 14;
constexpr int kBead = 26;
constexpr int kBeadGap = 24;
constexpr int kMarkGap = 11;  // between a hook's small beads
const Color kBeadColors[7] = {{0.85, 0.20, 0.18}, {0.20, 0.55, 0.85}, {0.95, 0.78, 0.20}, {0.30, 0.70, 0.35},
                              {0.65, 0.35, 0.80}, {0.95, 0.55, 0.20}, {0.90, 0.90, 0.92}};

int BeadCount(int n) { return 1 + (n * 3) % 4; }
int ThreadCount(int n) { return 1 + n % 3; }
int ColourOf(int n) { return (n - 1) % 7; }

// A hook of the garland: x evenly along the wall, y on the sag.
void HookAt(int n, int* x, int* y) {
  const double t = (n - 0.5) / kChapletDetails;
  *x = static_cast<int>(std::lround(90 + 844 * t));
  *y = static_cast<int>(std::lround(150 + 90 * std::sin(t * 3.14159265)));
}

// Two rows on the shelves. The lower row stays between the way back to the
// hub (x up to 92) and the skip button with its glow (from x 920, y 560 to
// 650): its last string, threads included, ends near x 910.
void HomeAt(int n, int* x, int* y) {
  const int i = n - 1;
  *x = i < 7 ? 110 + 134 * i : 140 + 125 * (i - 7);
  *y = i < 7 ? 470 : 650;
}

WidePicture PaintGarlandWall() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 30.0, y / 30.0, 5, 631);
      Color c = Scale(Color{0.78, 0.74, 0.66}, 0.78 + 0.3 * grain);
      // The shelf along the lower part.
      if (y > 540 && y < 556) c = Scale(Color{0.45, 0.30, 0.18}, 0.8 + 0.3 * Fractal(x / 4.0, y / 30.0, 3, 633));
      if (y > 720 && y < 736) c = Scale(Color{0.45, 0.30, 0.18}, 0.8 + 0.3 * Fractal(x / 4.0, y / 30.0, 3, 635));
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  // The garland: a twisted green cord along the sag and at every spot a
  // hook carrying small beads in its string's colours, top to bottom.
  for (int x = 40; x < 984; ++x) {
    const double t = (x - 90) / 844.0;
    const double y = 150 + 90 * std::sin(std::clamp(t, 0.0, 1.0) * 3.14159265) - 22;
    canvas.FillDisc(x, y, 4.5, Scale(Color{0.20, 0.45, 0.22}, 0.8 + 0.3 * std::sin(x * 0.6)), 1);
  }
  for (int n = 1; n <= kChapletDetails; ++n) {
    int hx = 0, hy = 0;
    HookAt(n, &hx, &hy);
    const int marks = BeadCount(n);
    canvas.FillRect(hx - 1, hy - 22, 2, 10 + kMarkGap * (marks - 1), Color{0.30, 0.30, 0.32}, 1);
    // A dark rim keeps the white beads apart from the plaster.
    for (int k = 0; k < marks; ++k) {
      const Color colour = kBeadColors[(ColourOf(n) + k) % 7];
      canvas.FillDisc(hx, hy - 10 + kMarkGap * k, 5.5, Scale(colour, 0.4), 1);
      canvas.FillDisc(hx, hy - 10 + kMarkGap * k, 4.5, Scale(colour, 0.8), 1);
    }
  }
  return SplitWide(canvas);
}

Picture PaintBead(const Color& colour) {
  Canvas canvas(kBead, kBead);
  canvas.ClearTransparent();
  canvas.FillDisc(kBead / 2.0, kBead / 2.0, kBead / 2.0 - 1, Scale(colour, 0.7), 1);
  canvas.FillDisc(kBead / 2.0 - 1, kBead / 2.0 - 1, kBead / 2.0 - 3, colour, 1);
  canvas.FillDisc(kBead / 2.0 - 4, kBead / 2.0 - 4, 3, Mix(colour, Color{1, 1, 1}, 0.7), 1);
  return canvas.ToImage();
}

Picture PaintBeadShadow() {
  Canvas canvas(kBead + 6, kBead + 6);
  canvas.ClearTransparent();
  for (int r = 0; r < 5; ++r) canvas.FillDisc((kBead + 6) / 2.0, (kBead + 6) / 2.0, kBead / 2.0 + 2 - r, Color{0.1, 0.08, 0.06}, 0.3);
  return canvas.ToImage();
}

Picture PaintThread() {
  Canvas canvas(3, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 3; ++x) canvas.At(x, y) = Scale(Color{0.80, 0.70, 0.50}, (x == 1 ? 1.0 : 0.7) * (0.85 + 0.15 * ((y / 3) % 2)));
  return canvas.ToImage();
}

}  // namespace

Room ChapletRoom() {
  Room room;
  room.location = "mg_chaplet";
  room.title = "CHAPLET";
  AddBackground(room.pictures, "IMAGE_MG_CHAPLET_WALL", "wall.jpg", PaintGarlandWall());
  for (int c = 0; c < 7; ++c)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_CHAPLET_BEAD%d", c), Orvo::FormatString("bead%d.png", c),
                             PaintBead(kBeadColors[c])});
  room.pictures.push_back({"IMAGE_MG_CHAPLET_SHADOW", "shadow.png", PaintBeadShadow()});
  room.pictures.push_back({"IMAGE_MG_CHAPLET_THREAD", "thread.png", PaintThread()});

  std::string details;
  std::string finishes;
  for (int n = 1; n <= kChapletDetails; ++n) {
    int hx = 0, hy = 0, x = 0, y = 0;
    HookAt(n, &hx, &hy);
    HomeAt(n, &x, &y);
    const int beads = BeadCount(n);
    const int threads = ThreadCount(n);
    const int top = -kBeadGap * (beads - 1) / 2;
    std::string inside;
    for (int k = 1; k <= threads; ++k)
      inside += Orvo::FormatString("        <object type=\"sprite\" id=\"Det%dRope%d\" texture=\"IMAGE_MG_CHAPLET_THREAD\">", n, k) +
                RoomStill((k - 1 - (threads - 1) / 2) * 8, top - 30, 3, 40) + "</object>\n";
    for (int k = 1; k <= beads; ++k)
      inside += Orvo::FormatString("        <object type=\"sprite\" id=\"Det%dShadow%d\" texture=\"IMAGE_MG_CHAPLET_SHADOW\">", n, k) +
                RoomStill(5, top + kBeadGap * (k - 1) + 6, kBead + 6, kBead + 6) + "</object>\n";
    for (int k = 1; k <= beads; ++k)
      inside += Orvo::FormatString("        <object type=\"gameObject\" id=\"Det%dPart%d\" texture=\"IMAGE_MG_CHAPLET_BEAD%d\">", n, k,
                                   (ColourOf(n) + k - 1) % 7) +
                RoomStill(0, top + kBeadGap * (k - 1), kBead, kBead) + "</object>\n";
    details += Orvo::FormatString("      <object type=\"gameObject\" id=\"Detail%d\" _iNumOfDetails=\"%d\" _iNumOfRopes=\"%d\">", n,
                                  beads, threads) +
               RoomStill(x, y, 0, 0) + "\n       <childs>\n" + inside + "       </childs>\n      </object>\n";
    finishes += Orvo::FormatString("    <object id=\"Det%dFinish\">", n) + RoomStill(hx, hy + kBeadGap * (beads - 1) / 2, 0, 0) +
                "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_CHAPLET_WALL">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="chaplet" game_type="game_puzzle_chaplet" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="chaplet_area" _VklBack="1">)" + RoomStill(512, 384, 1000, 740) + R"(</object>
)" + finishes + R"(    <object id="Details">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + details + R"(     </childs>
    </object>
    <object id="chaplet_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
