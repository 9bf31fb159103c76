// The gun puzzle's room ("game_gun_puzzle"): an old pistol taken apart on a
// green baize. Its nine pieces lie scattered along the lower edge; the
// pistol's faint silhouette is worn into the baize above, and each outline,
// hidden until its piece is put on it, shows the piece fitted in place. A
// right piece clicks home with a bright tick, a wrong one slides back with
// a dull knock.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

struct GunPiece {
  int w, h;
  int outlineX, outlineY;
  int homeX, homeY;
  bool wood;
  bool round;
};

// Barrel, cylinder, frame, grip, hammer, trigger guard, front sight, ramrod
// and grip cap, in the game's order.
constexpr GunPiece kGunPieces[9] = {
    {240, 36, 610, 220, 250, 600, false, false}, {96, 96, 470, 232, 500, 620, false, true},
    {150, 60, 360, 262, 660, 590, false, false}, {80, 150, 310, 372, 870, 600, true, false},
    {40, 50, 320, 205, 150, 690, false, false},  {70, 50, 410, 322, 350, 690, false, true},
    {20, 20, 712, 196, 580, 700, false, false},  {200, 12, 600, 256, 740, 690, false, false},
    {60, 20, 305, 455, 950, 700, false, false},
};

// How far the pixel centre (x, y) lies inside the piece's shape, a rounded
// bar or a drum; 0 or less outside.
double InsidePiece(const GunPiece& piece, int x, int y) {
  const double r = std::min(piece.w, piece.h) / 2.0;
  if (piece.round) return r - std::hypot(x + 0.5 - piece.w / 2.0, y + 0.5 - piece.h / 2.0);
  const double corner = std::min(6.0, r);
  const double dx = std::max(0.0, std::max(corner - (x + 0.5), x + 0.5 - (piece.w - corner)));
  const double dy = std::max(0.0, std::max(corner - (y + 0.5), y + 0.5 - (piece.h - corner)));
  return corner - std::hypot(dx, dy);
}

// The baize in a wooden frame, the assembled pistol's silhouette worn into
// it so the player sees where the pieces go.
WidePicture PaintBaize() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 3.0, y / 3.0, 3, 4501);
      const double edge = std::min(std::min(x, y), std::min(1023 - x, 767 - y));
      Color c = Scale(Color{0.16, 0.36, 0.20}, 0.8 + 0.25 * grain);
      if (edge < 30) c = Scale(Color{0.35, 0.20, 0.10}, 0.7 + 0.4 * Fractal(x / 40.0, y / 4.0, 3, 4503));
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  for (const GunPiece& piece : kGunPieces) {
    const int left = piece.outlineX - piece.w / 2;
    const int top = piece.outlineY - piece.h / 2;
    for (int y = 0; y < piece.h; ++y)
      for (int x = 0; x < piece.w; ++x) {
        const double inside = InsidePiece(piece, x, y);
        if (inside > 0) canvas.Blend(left + x, top + y, Color{0.06, 0.14, 0.08}, 0.55 * Clamp01(inside / 2.0));
      }
  }
  return SplitWide(canvas);
}

// A piece of steel or walnut: a rounded bar or a drum with a grain. Fitted
// in its outline it gets a dark rim, as if set into the pistol.
Picture PaintGunPiece(const GunPiece& piece, bool fitted) {
  Canvas canvas(piece.w, piece.h);
  canvas.ClearTransparent();
  const Color base = piece.wood ? Color{0.45, 0.25, 0.12} : Color{0.55, 0.57, 0.62};
  for (int y = 0; y < piece.h; ++y)
    for (int x = 0; x < piece.w; ++x) {
      const double inside = InsidePiece(piece, x, y);
      if (inside <= 0) continue;
      const double shade = 0.75 + 0.35 * (1.0 - static_cast<double>(y) / piece.h);
      const double grain = piece.wood ? Fractal(x / 30.0, y / 2.5, 3, 4507) : Fractal(x / 2.0, y / 2.0, 2, 4509);
      Color c = Scale(base, shade * (0.85 + 0.2 * grain));
      if (fitted && inside < 2.5) c = Scale(c, 0.45);
      canvas.Blend(x, y, c, Clamp01(inside));
    }
  return canvas.ToImage();
}

}  // namespace

Room GunPuzzleRoom() {
  Room room;
  room.location = "mg_gun_puzzle";
  room.title = "PISTOL";
  AddBackground(room.pictures, "IMAGE_MG_GUN_BAIZE", "baize.jpg", PaintBaize());
  std::string pieces;
  std::string outlines;
  for (int i = 0; i < 9; ++i) {
    const GunPiece& piece = kGunPieces[i];
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_GUN_P%d", i), Orvo::FormatString("piece%d.png", i),
                             PaintGunPiece(piece, false)});
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_GUN_AP%d", i), Orvo::FormatString("outline%d.png", i),
                             PaintGunPiece(piece, true)});
    pieces += Orvo::FormatString("      <object type=\"gameObject\" id=\"p%d\" texture=\"IMAGE_MG_GUN_P%d\">", i, i) +
              RoomStill(piece.homeX, piece.homeY, piece.w, piece.h) + "</object>\n";
    outlines += Orvo::FormatString("      <object type=\"gameObject\" id=\"ap%d\" texture=\"IMAGE_MG_GUN_AP%d\" "
                                   "_bShow=\"0\">",
                                   i, i) +
                RoomStill(piece.outlineX, piece.outlineY, piece.w, piece.h) + "</object>\n";
  }
  room.sounds.push_back({"LOC_18_TRUE", "right", RingingNote(1320, 0.2, 20)});
  room.sounds.push_back({"LOC_18_FALSE", "wrong", RingingNote(140, 0.25, 16)});
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_GUN_BAIZE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="gun" game_type="game_gun_puzzle" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="gun_area" _VklBack="1">)" + RoomStill(512, 384, 964, 708) + R"(</object>
    <object id="outlines">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + outlines + R"(     </childs>
    </object>
    <object id="puzzle_parts">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + pieces + R"(     </childs>
    </object>
    <object id="gun_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
