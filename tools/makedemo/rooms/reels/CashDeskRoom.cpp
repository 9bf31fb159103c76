// The cash desk's room ("game_cashdesk"): an old brass cash register on a
// shop counter, with six number drums behind a glass window, ten digit keys
// and a red reset key. A receipt pinned beside it shows the total to key in.
// A rolling drum shows a blur of digits until it stops.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kDrumW = 52;
constexpr int kDrumH = 70;
constexpr int kDrumY = 250;
constexpr int kKey = 64;

int DrumX(int i) { return 512 - 150 + 60 * i; }
int KeyX(int d) { return 512 - 184 + 80 * (d % 5); }
int KeyY(int d) { return 430 + 84 * (d / 5); }

WidePicture PaintShop() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Green wallpaper with stripes above a dark wooden counter.
      const double grain = Fractal(x / 5.0, y / 5.0, 3, 261);
      // The stripe on the play area's left edge runs as wide into the strip.
      Color c = Wrap(x, 48.0) < 24 || (x < 0 && x >= -24) ? Color{0.24, 0.36, 0.28} : Color{0.28, 0.40, 0.31};
      c = Scale(c, 0.85 + 0.25 * grain);
      if (y > 620) c = Scale(Color{0.34, 0.20, 0.10}, 0.7 + 0.5 * Fractal(x / 200.0, y / 8.0, 4, 263));
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // The register's brass body with its engraved frame.
  for (int y = 150; y < 640; ++y) {
    for (int x = 260; x < 764; ++x) {
      const double shine = 0.75 + 0.35 * std::sin((x - 260) / 504.0 * 3.14159) + 0.15 * Fractal(x / 9.0, y / 9.0, 3, 265);
      canvas.At(x, y) = Scale(Color{0.70, 0.52, 0.22}, shine);
    }
  }
  canvas.FillRect(272, 162, 480, 466, Color{0.45, 0.30, 0.10}, 0.35);
  canvas.FillRect(284, 174, 456, 442, Color{0.78, 0.60, 0.28}, 0.6);
  // The glass window over the drums.
  canvas.FillRect(512 - 190, kDrumY - 52, 380, 104, Color{0.10, 0.08, 0.06}, 1);
  // The receipt pinned beside the register.
  canvas.FillRect(800, 200, 150, 230, Color{0.96, 0.94, 0.88}, 1);
  DrawGlyphText(canvas, "RECEIPT", 820, 218, 3, Color{0.3, 0.3, 0.3});
  DrawGlyphText(canvas, "TEA", 820, 262, 2, Color{0.35, 0.35, 0.35});
  DrawGlyphText(canvas, "SOAP", 820, 286, 2, Color{0.35, 0.35, 0.35});
  DrawGlyphText(canvas, "TOTAL", 820, 330, 3, Color{0.2, 0.2, 0.2});
  DrawGlyphText(canvas, "947261", 820, 370, 3.5, Color{0.6, 0.1, 0.1});
  return SplitWide(canvas);
}

// One drum face: the digit on ivory, shaded top and bottom like a cylinder.
Picture PaintDigit(int digit) {
  Canvas canvas(kDrumW, kDrumH);
  for (int y = 0; y < kDrumH; ++y)
    for (int x = 0; x < kDrumW; ++x)
      canvas.At(x, y) = Scale(Color{0.95, 0.92, 0.82}, 0.55 + 0.45 * std::sin((y + 0.5) / kDrumH * 3.14159));
  const std::string text = std::to_string(digit);
  DrawGlyphText(canvas, text, (kDrumW - GlyphTextWidth(text, 6)) / 2, (kDrumH - 42) / 2.0, 6, Color{0.12, 0.10, 0.08});
  return canvas.ToImage();
}

// A drum in motion: digits smeared into streaks.
Picture PaintRolling() {
  Canvas canvas(kDrumW, kDrumH);
  for (int y = 0; y < kDrumH; ++y)
    for (int x = 0; x < kDrumW; ++x) {
      const double streak = Fractal(x / 3.0, y / 40.0, 2, 267);
      const Color c = Mix(Color{0.95, 0.92, 0.82}, Color{0.35, 0.32, 0.28}, SmoothStep(0.45, 0.7, streak));
      canvas.At(x, y) = Scale(c, 0.55 + 0.45 * std::sin((y + 0.5) / kDrumH * 3.14159));
    }
  return canvas.ToImage();
}

Picture PaintKey(const std::string& label, const Color& cap) {
  Canvas canvas(kKey, kKey);
  canvas.ClearTransparent();
  const double c = kKey / 2.0;
  canvas.FillDisc(c, c + 3, kKey * 0.46, Color{0.10, 0.07, 0.03}, 0.6);
  canvas.FillDisc(c, c, kKey * 0.45, Color{0.55, 0.42, 0.18}, 1);
  canvas.FillDisc(c, c, kKey * 0.38, cap, 1);
  const double pixel = label.size() > 1 ? 2.5 : 4;
  DrawGlyphText(canvas, label, c - GlyphTextWidth(label, pixel) / 2, c - 3.5 * pixel, pixel, Color{0.1, 0.08, 0.05});
  return canvas.ToImage();
}

}  // namespace

Room CashDeskRoom() {
  Room room;
  room.location = "mg_cashdesk";
  room.title = "CASH";
  AddBackground(room.pictures, "IMAGE_MG_CASHDESK_SHOP", "shop.jpg", PaintShop());
  room.pictures.push_back({"IMAGE_MG_CASHDESK_ROLL", "rolling.png", PaintRolling()});
  for (int d = 0; d < 10; ++d) {
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_CASHDESK_DIGIT%d", d), Orvo::FormatString("digit%d.png", d), PaintDigit(d)});
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_CASHDESK_KEY%d", d), Orvo::FormatString("key%d.png", d),
                             PaintKey(std::to_string(d), Color{0.96, 0.93, 0.84})});
  }
  room.pictures.push_back({"IMAGE_MG_CASHDESK_RESET", "reset.png", PaintKey("C", Color{0.85, 0.25, 0.20})});
  room.sounds.push_back({"LOC_5_CASH_DESK_SNAP", "snap", Sequence({{0.0, Whoosh(0.12, 0.9, 269)}, {0.1, RingingNote(1200.0, 0.1, 40)}})});
  room.sounds.push_back({"LOC_5_CASH_DESK_LONG_SNAP", "long_snap",
                         Sequence({{0.0, Whoosh(0.4, 0.8, 271)}, {0.3, RingingNote(900.0, 0.15, 30)}, {0.38, RingingNote(1400.0, 0.3, 20)}})});

  std::string pieces;
  for (int i = 0; i < 6; ++i)
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"move%d\" texture=\"IMAGE_MG_CASHDESK_ROLL\" _bShow=\"0\">", i + 1) +
              RoomStill(DrumX(i), kDrumY, kDrumW, kDrumH) + "</object>\n";
  for (int d = 0; d < 10; ++d) {
    pieces += Orvo::FormatString("    <object type=\"button\" id=\"button%d\" texture=\"IMAGE_MG_CASHDESK_KEY%d\">", d, d) +
              RoomStill(KeyX(d), KeyY(d), kKey, kKey) + "</object>\n";
    // The drum faces cloned onto the drums, hidden where they wait.
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"digit%d\" texture=\"IMAGE_MG_CASHDESK_DIGIT%d\" _bShow=\"0\">", d, d) +
              RoomStill(DrumX(0), kDrumY, kDrumW, kDrumH) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_CASHDESK_SHOP">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="cashdesk" game_type="game_cashdesk" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="cashdesk_area" _VklBack="1">)" + RoomStill(512, 395, 504, 490) + R"(</object>
)" + pieces + R"(    <object type="button" id="button_reset" texture="IMAGE_MG_CASHDESK_RESET">)" +
                                            RoomStill(KeyX(4) + 80, KeyY(0) + 42, kKey, kKey) + R"(</object>
    <object id="cashdesk_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
