// The wires room ("game_wires"): a fuse board on a workshop wall, five
// brass sockets along the top and five along the bottom, each pair of the
// right wiring marked with the same coloured ring, five bulbs above that
// light when the board is powered rightly, and a lever switch below.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// Paints the pictures of a wiring puzzle in code and writes the scene text that lays them out,
// both returned in one Room. PaintBoard fixes the sockets and unlit bulbs into the background;
// PaintGlow, PaintWire and PaintSwitch make the pieces that go over it. X(), kTop and kBottom feed
// the painting and the scene text alike, so changing them moves sockets, glows and wires together.
// The bulb centres are plain numbers in PaintBoard and again in WiresRoom, and have to change in
// both.
constexpr int kLeft = 212;
constexpr int kStep = 150;
constexpr int kTop = 260;
constexpr int kBottom = 540;
constexpr int kSocket = 56;
// The end each start is wired to in the right wiring, and the colours that
// mark each pair.
constexpr int kPartner[5] = {2, 4, 1, 3, 5};
// Indexed by the start, not the end: kRings[0] goes round top socket 0 and round bottom socket 1,
// its partner.
const Color kRings[5] = {{0.85, 0.2, 0.2}, {0.2, 0.6, 0.9}, {0.95, 0.8, 0.2}, {0.3, 0.75, 0.3}, {0.7, 0.35, 0.85}};

// Centre x of column i, counted from 0 and shared by both rows: 212, 362, 512, 662, 812, symmetric
// about the middle of the 1024 wide background.
int X(int i) { return kLeft + kStep * i; }

WidePicture PaintBoard() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Dividing y by four times as much as x stretches the noise into upright streaks, like
      // planks.
      const double grain = Fractal(x / 30.0, y / 120.0, 4, 6101);
      canvas.At(x, y) = Scale(Color{0.45, 0.32, 0.20}, 0.7 + 0.35 * grain);
    }
  ClipToPlayArea(canvas);
  // The board, its bulbs unlit, and the sockets with their rings.
  canvas.FillRect(140, 150, 744, 470, Color{0.16, 0.17, 0.18}, 1);
  canvas.FillRect(148, 158, 728, 454, Color{0.24, 0.26, 0.27}, 1);
  for (int i = 0; i < 5; ++i) {
    canvas.FillDisc(312 + 100 * i, 110, 20, Color{0.35, 0.35, 0.32}, 1);
    canvas.FillDisc(312 + 100 * i, 110, 15, Color{0.55, 0.55, 0.5}, 1);
  }
  for (int s = 0; s < 5; ++s) {
    const Color ring = kRings[s];
    // kPartner counts ends from 1 but X() counts from 0: start 1 has partner 4, so e is 3 and its
    // ring lands at x 662. The scene text does not carry these pairs; here they exist only as
    // painted rings.
    const int e = kPartner[s] - 1;
    for (const auto& [x, y] : {std::pair{X(s), kTop}, std::pair{X(e), kBottom}}) {
      // Largest disc first, as each one covers the last: radius 34 in the ring colour, 28 in
      // brass, 9 for the hole, which leaves a 6 px ring showing.
      canvas.FillDisc(x, y, kSocket / 2 + 6, ring, 1);
      canvas.FillDisc(x, y, kSocket / 2, Color{0.72, 0.58, 0.28}, 1);
      canvas.FillDisc(x, y, 9, Color{0.12, 0.1, 0.08}, 1);
    }
  }
  return SplitWide(canvas);
}

Picture PaintGlow(int size, const Color& color) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half pixel samples at pixel centres, so the glow is symmetric; dx and dy run from
      // about -1 to 1 across the picture.
      const double dx = (x + 0.5 - size / 2.0) / (size / 2.0);
      const double dy = (y + 0.5 - size / 2.0) / (size / 2.0);
      const double d = std::sqrt(dx * dx + dy * dy);
      // Opacity falls off with the square of the distance: 0.4 at d = 0.5. The factor 1.6 would
      // pass 1 for d below about 0.21, so it is capped there and the core is solid.
      if (d < 1) canvas.Blend(x, y, color, (1 - d) * (1 - d) * 1.6 > 1 ? 1 : (1 - d) * (1 - d) * 1.6);
    }
  return canvas.ToImage();
}

// A cable from the top socket to the bottom one, `places` sockets to the
// right (negative: left), sagging a little.
Picture PaintWire(int places) {
  const int span = std::abs(places) * kStep;
  // 12 px spare on each side for the cable's 6 px radius and its sag. WiresRoom repeats this sum
  // for the quad, so the two must stay equal or the wire is drawn stretched.
  const int w = span + 24;
  const int h = kBottom - kTop;
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  // The cable is a chain of overlapping discs. Even the longest, 600 across and 280 down, moves
  // only about 1.1 px per step, well under the radius, so no gaps show.
  for (int k = 0; k <= 600; ++k) {
    const double t = k / 600.0;
    // Both cases start at the top socket. For -2, w is 324 and the cable runs from x 312 down to x
    // 12.
    const double along = places >= 0 ? 12 + span * t : w - 12 - span * t;
    const double y = h * t;
    const double x = along + 18 * std::sin(t * 3.14159265) * (places == 0 ? 1 : 0.4);
    canvas.FillDisc(x, y, 6, Color{0.08, 0.08, 0.08}, 1);
    canvas.FillDisc(x - 2, y, 2, Color{0.5, 0.5, 0.5}, 0.6);
  }
  return canvas.ToImage();
}

// The lever switch: off (lever down) and on (lever up) side by side.
Picture PaintSwitch() {
  Canvas canvas(2 * 90, 90);
  canvas.ClearTransparent();
  for (int cell = 0; cell < 2; ++cell) {
    const double x0 = cell * 90;
    canvas.FillRect(x0 + 15, 20, 60, 56, Color{0.15, 0.15, 0.15}, 1);
    canvas.FillRect(x0 + 20, 25, 50, 46, Color{0.35, 0.33, 0.3}, 1);
    // Cell 0 is the lever down with a red knob, cell 1 the lever up with a green one; the lever
    // pivots at y 48 in both.
    const double tipY = cell == 0 ? 80 : 6;
    for (int k = 0; k <= 40; ++k) {
      const double t = k / 40.0;
      canvas.FillDisc(x0 + 45, 48 + (tipY - 48) * t, 5, Color{0.75, 0.72, 0.66}, 1);
    }
    canvas.FillDisc(x0 + 45, tipY, 9, cell == 0 ? Color{0.7, 0.15, 0.1} : Color{0.2, 0.7, 0.2}, 1);
  }
  return canvas.ToImage();
}

}  // namespace

Room WiresRoom() {
  Room room;
  room.location = "mg_wires";
  room.title = "WIRES";
  AddBackground(room.pictures, "IMAGE_MG_WIRES_BOARD", "board.jpg", PaintBoard());
  room.pictures.push_back({"IMAGE_MG_WIRES_SELECT", "select.png", PaintGlow(80, Color{1.0, 0.95, 0.6})});
  room.pictures.push_back({"IMAGE_MG_WIRES_LAMP", "lamp.png", PaintGlow(64, Color{1.0, 0.85, 0.3})});
  room.pictures.push_back({"IMAGE_MG_WIRES_SWITCH", "switch.png", PaintSwitch(), 1, 2});
  for (int d = 0; d < 5; ++d)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_WIRES_W%d", d), Orvo::FormatString("w%d.png", d), PaintWire(d)});
  // Starts at 1, since a straight wire has no mirrored form: PaintWire(-0) would only repeat W0.
  for (int d = 1; d < 5; ++d)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_WIRES_WF%d", d), Orvo::FormatString("wf%d.png", d), PaintWire(-d)});
  room.sounds.push_back({"LOC_6_TUMBLER_CLICK", "tumbler", Sequence({{0.0, Whoosh(0.03, 1.0, 6103)}, {0.05, Whoosh(0.04, 0.9, 6107)}})});
  room.sounds.push_back({"LOC_6_WIRE_CONNECTION_CLICK", "connect", RingingNote(1200, 0.12, 30)});

  std::string pieces;
  // One hidden sprite per wire shape. start is the top column it is first laid at, and start +
  // places has to stay within 0 to 4 to end on a socket.
  const struct {
    const char* id;
    const char* texture;
    int start;
    int places;
  } templates[] = {{"w0", "W0", 0, 0},    {"w1", "W1", 2, 1},    {"w2", "W2", 1, 2},    {"w3", "W3", 1, 3},
                   {"w4", "W4", 0, 4},    {"wf1", "WF1", 3, -1}, {"wf2", "WF2", 3, -2}, {"wf3", "WF3", 3, -3},
                   {"wf4", "WF4", 4, -4}};
  // The centre lies halfway between the two columns. For wf3, start 3 and places -3 give 662 - 225
  // = 437 and a width of 474, so the picture spans 200 to 674 and its cable ends on columns 212
  // and 662.
  for (const auto& t : templates)
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"%s\" texture=\"IMAGE_MG_WIRES_%s\" _bShow=\"0\">", t.id, t.texture) +
              RoomStill(X(t.start) + t.places * kStep / 2, (kTop + kBottom) / 2, std::abs(t.places) * kStep + 24, kBottom - kTop) +
              "</object>\n";
  // Ids count from 1 while the columns count from 0, so s1 sits at X(0). The lamp glows use the
  // same centres as the bulbs in PaintBoard, otherwise the light would fall beside the glass.
  for (int i = 0; i < 5; ++i) {
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"s%d\" texture=\"IMAGE_MG_WIRES_SELECT\" _bShow=\"0\">", i + 1) +
              RoomStill(X(i), kTop, 80, 80) + "</object>\n";
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"e%d\" texture=\"IMAGE_MG_WIRES_SELECT\" _bShow=\"0\">", i + 1) +
              RoomStill(X(i), kBottom, 80, 80) + "</object>\n";
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"g%d\" texture=\"IMAGE_MG_WIRES_LAMP\" _bShow=\"0\">", i + 1) +
              RoomStill(312 + 100 * i, 110, 64, 64) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_WIRES_BOARD">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="wires" game_type="game_wires" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="wires_area" _VklBack="1">)" + RoomStill(512, 400, 880, 640) + R"(</object>
)" + pieces + R"(    <object type="sprite" id="starts_click_zone">)" + RoomStill(0, 0, kSocket + 8, kSocket + 8) + R"(</object>
    <object type="sprite" id="ends_click_zone">)" + RoomStill(0, 0, kSocket + 8, kSocket + 8) + R"(</object>
    <object type="checkbox" id="electricity_check" texture="IMAGE_MG_WIRES_SWITCH">)" + RoomStill(512, 670, 90, 90) + R"(</object>
    <object type="gameObject" id="my_wires_save">)" + RoomStill(0, 0, 0, 0) + R"(</object>
    <object id="wires_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
