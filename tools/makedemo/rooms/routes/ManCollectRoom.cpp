// The man-collect room ("game_man_collect"): a painted courtyard with six
// stations round a well in the middle. A little figure stands at the lower
// left; a key, a lantern and a satchel wait along the top wall; a gate at
// the lower right opens once all three are collected, and the figure walks
// through it.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kStations[6][2] = {{170, 610}, {230, 210}, {512, 170}, {794, 210}, {780, 560}, {512, 420}};
constexpr int kItem = 80;

WidePicture PaintCourtyard() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      // Flagstones: a grid of slabs with darker joints and mottled stone.
      const double grain = Fractal(x / 40.0, y / 40.0, 4, 2401);
      Color c = Scale(Color{0.62, 0.58, 0.50}, 0.7 + 0.4 * grain);
      // A joint on the play area's left edge runs as wide into the strip.
      const double shift = (static_cast<int>(y / 64) % 2) * 32;
      // The one that would start at its right edge is left out.
      const bool joint = (Wrap(x + shift, 64.0) < 2 && (x < kPlayWidth || x >= kPlayWidth + 2)) || std::fmod(y, 64.0) < 2 ||
                         (x < 0 && x >= -5 && Wrap(shift, 64.0) < 2);
      if (joint) c = Scale(c, 0.6);
      canvas.At(x, y) = c;
    }
  // The high wall at the top and its shadow, across the whole scene.
  canvas.FillRect(canvas.Left(), 0, canvas.Width(), 90, Color{0.45, 0.33, 0.25}, 1);
  canvas.FillRect(canvas.Left(), 90, canvas.Width(), 12, Color{0.2, 0.16, 0.12}, 0.5);
  ClipToPlayArea(canvas);
  // Worn paths from every station to the well.
  for (int s = 0; s < 5; ++s)
    for (int k = 0; k <= 200; ++k) {
      const double t = k / 200.0;
      const double x = kStations[s][0] + (kStations[5][0] - kStations[s][0]) * t;
      const double y = kStations[s][1] + (kStations[5][1] - kStations[s][1]) * t;
      canvas.FillDisc(x, y, 18, Color{0.72, 0.66, 0.52}, 0.08);
    }
  // A paving ring under every station.
  for (const auto& s : kStations) {
    canvas.FillDisc(s[0], s[1] + 20, 56, Color{0.35, 0.30, 0.24}, 0.55);
    canvas.FillDisc(s[0], s[1] + 20, 50, Color{0.70, 0.64, 0.52}, 0.8);
  }
  return SplitWide(canvas);
}

// The figure: a little traveller in a green coat and a brown hat.
Picture PaintFigure() {
  Canvas canvas(kItem, kItem);
  canvas.ClearTransparent();
  canvas.FillDisc(40, 74, 18, Color{0, 0, 0}, 0.3);
  canvas.FillRect(30, 50, 8, 24, Color{0.25, 0.2, 0.15}, 1);
  canvas.FillRect(42, 50, 8, 24, Color{0.25, 0.2, 0.15}, 1);
  canvas.FillTriangle(40, 18, 20, 60, 60, 60, Color{0.20, 0.50, 0.28}, 1);
  canvas.FillDisc(40, 18, 11, Color{0.95, 0.78, 0.62}, 1);
  canvas.FillRect(26, 6, 28, 6, Color{0.45, 0.28, 0.12}, 1);
  canvas.FillRect(32, 0, 16, 8, Color{0.45, 0.28, 0.12}, 1);
  return canvas.ToImage();
}

Picture PaintKey() {
  Canvas canvas(kItem, kItem);
  canvas.ClearTransparent();
  const Color gold{0.90, 0.72, 0.25};
  canvas.FillDisc(24, 40, 14, gold, 1);
  canvas.FillDisc(24, 40, 6, Color{0.3, 0.25, 0.2}, 1);
  canvas.FillRect(34, 36, 36, 8, gold, 1);
  canvas.FillRect(58, 44, 6, 12, gold, 1);
  canvas.FillRect(66, 44, 4, 8, gold, 1);
  return canvas.ToImage();
}

Picture PaintLantern() {
  Canvas canvas(kItem, kItem);
  canvas.ClearTransparent();
  canvas.FillDisc(40, 44, 26, Color{1.0, 0.85, 0.4}, 0.25);
  canvas.FillRect(26, 24, 28, 40, Color{0.25, 0.25, 0.28}, 1);
  canvas.FillRect(30, 28, 20, 32, Color{1.0, 0.82, 0.35}, 1);
  canvas.FillTriangle(24, 24, 56, 24, 40, 10, Color{0.25, 0.25, 0.28}, 1);
  canvas.FillRect(24, 64, 32, 6, Color{0.25, 0.25, 0.28}, 1);
  return canvas.ToImage();
}

Picture PaintSatchel() {
  Canvas canvas(kItem, kItem);
  canvas.ClearTransparent();
  const Color leather{0.55, 0.32, 0.16};
  canvas.FillRect(16, 32, 48, 36, leather, 1);
  canvas.FillRect(16, 32, 48, 14, Scale(leather, 0.75), 1);
  canvas.FillRect(36, 40, 8, 10, Color{0.85, 0.75, 0.4}, 1);
  for (int a = 0; a < 180; ++a) {
    const double t = a * 3.14159265 / 180;
    canvas.FillDisc(40 + std::cos(t) * 20, 32 - std::sin(t) * 20, 2.5, Scale(leather, 0.6), 1);
  }
  return canvas.ToImage();
}

// The gate's threshold at station 4, and the well at the hub.
Picture PaintThreshold() {
  Canvas canvas(kItem, kItem);
  canvas.ClearTransparent();
  canvas.FillRect(8, 48, 64, 16, Color{0.5, 0.45, 0.4}, 1);
  canvas.FillRect(8, 48, 64, 4, Color{0.7, 0.65, 0.58}, 1);
  return canvas.ToImage();
}

Picture PaintWell() {
  Canvas canvas(kItem, kItem);
  canvas.ClearTransparent();
  canvas.FillDisc(40, 44, 34, Color{0.42, 0.40, 0.38}, 1);
  canvas.FillDisc(40, 44, 24, Color{0.12, 0.22, 0.32}, 1);
  canvas.FillDisc(34, 38, 6, Color{0.5, 0.7, 0.85}, 0.4);
  return canvas.ToImage();
}

Picture PaintGate() {
  Canvas canvas(120, 160);
  canvas.ClearTransparent();
  const Color wood{0.42, 0.26, 0.12};
  for (int plank = 0; plank < 5; ++plank)
    canvas.FillRect(4 + plank * 23, 4, 20, 152, Scale(wood, 0.85 + 0.06 * (plank % 2)), 1);
  canvas.FillRect(4, 30, 112, 10, Scale(wood, 0.6), 1);
  canvas.FillRect(4, 120, 112, 10, Scale(wood, 0.6), 1);
  canvas.FillDisc(96, 84, 6, Color{0.8, 0.7, 0.3}, 1);
  return canvas.ToImage();
}

}  // namespace

Room ManCollectRoom() {
  Room room;
  room.location = "mg_man_collect";
  room.title = "COLLECT";
  AddBackground(room.pictures, "IMAGE_MG_MAN_COURTYARD", "courtyard.jpg", PaintCourtyard());
  room.pictures.push_back({"IMAGE_MG_MAN_FIGURE", "figure.png", PaintFigure()});
  room.pictures.push_back({"IMAGE_MG_MAN_KEY", "key.png", PaintKey()});
  room.pictures.push_back({"IMAGE_MG_MAN_LANTERN", "lantern.png", PaintLantern()});
  room.pictures.push_back({"IMAGE_MG_MAN_SATCHEL", "satchel.png", PaintSatchel()});
  room.pictures.push_back({"IMAGE_MG_MAN_THRESHOLD", "threshold.png", PaintThreshold()});
  room.pictures.push_back({"IMAGE_MG_MAN_WELL", "well.png", PaintWell()});
  room.pictures.push_back({"IMAGE_MG_MAN_GATE", "gate.png", PaintGate()});
  room.sounds.push_back({"LOC_24_MOTION", "motion", Whoosh(0.35, 0.4, 2403)});
  room.sounds.push_back({"LOC_24_WIN_GAME", "win",
                         Sequence({{0.0, RingingNote(523.25, 0.5, 4)},
                                   {0.15, RingingNote(659.26, 0.5, 4)},
                                   {0.3, RingingNote(783.99, 0.8, 3)}})});

  const char* textures[6] = {"IMAGE_MG_MAN_FIGURE",    "IMAGE_MG_MAN_KEY",      "IMAGE_MG_MAN_LANTERN",
                             "IMAGE_MG_MAN_SATCHEL", "IMAGE_MG_MAN_THRESHOLD", "IMAGE_MG_MAN_WELL"};
  // The well and the threshold are drawn first, so what travels passes
  // over them.
  std::string stations;
  for (int i : {5, 4, 1, 2, 3, 0})
    stations += Orvo::FormatString("      <object type=\"gameObject\" id=\"object%d\" texture=\"%s\">", i, textures[i]) +
                RoomStill(kStations[i][0], kStations[i][1], kItem, kItem) + "</object>\n";
  // The gate swings aside over half a second when station 3 is reached.
  const std::string gateQuad = R"(quad="-60;-80;60;-80;60;80;-60;80")";
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_MAN_COURTYARD">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="man_collect" game_type="game_man_collect" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="man_collect_area" _VklBack="1">)" + RoomStill(512, 400, 960, 600) + R"(</object>
    <object type="gameObject" id="door_open" texture="IMAGE_MG_MAN_GATE">
     <animation id="open" ftl="0.05"><key frame="0" position="840;480" )" + gateQuad + R"(/><key frame="10" position="905;480" quad="-10;-80;10;-80;10;80;-10;80"/></animation>
    </object>
    <object id="objects" count="6" movetime="40">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + stations + R"(     </childs>
    </object>
    <object id="man_collect_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
