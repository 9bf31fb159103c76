// The spices' room ("game_spices"): a kitchen shelf of fourteen clay pots
// with lids, two pots of each of seven spices. Pots 2k and 2k + 1 hold the
// same spice; they stand mixed along two boards, so the pairs are found by
// remembering what was under each lid. A lid opens and closes with a knock
// of clay.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kPotWidth = 96;
constexpr int kPotHeight = 110;
constexpr int kLidWidth = 104;
constexpr int kLidHeight = 34;
// A closed lid reaches down over the pot's mouth, where the spice shows
// once the lid is off.
constexpr int kClosedLidHeight = 48;

WidePicture PaintKitchen() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 5.0, y / 5.0, 4, 701);
      Color c = Scale(Color{0.80, 0.72, 0.58}, 0.75 + 0.35 * grain);  // plaster
      for (int board : {352, 602}) {
        if (y > board && y < board + 22) c = Scale(Color{0.42, 0.26, 0.14}, 0.7 + 0.4 * Fractal(x / 3.0, y / 30.0, 3, 703));
        if (y >= board + 22 && y < board + 30) c = Scale(c, 0.6);
      }
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  return SplitWide(canvas);
}

Picture PaintPot() {
  Canvas canvas(kPotWidth, kPotHeight);
  canvas.ClearTransparent();
  const Color clay{0.72, 0.40, 0.22};
  canvas.FillDisc(kPotWidth / 2.0, 64, 44, clay, 1);
  canvas.FillRect(kPotWidth / 2.0 - 36, 4, 72, 40, clay, 1);
  canvas.FillRect(kPotWidth / 2.0 - 40, 0, 80, 8, Scale(clay, 0.8), 1);
  canvas.FillRect(kPotWidth / 2.0 - 40, 54, 80, 6, Scale(clay, 0.7), 1);
  canvas.FillDisc(kPotWidth / 2.0 - 20, 70, 8, Color{1, 0.85, 0.7}, 0.25);
  return canvas.ToImage();
}

Picture PaintSpice(const Color& spice) {
  Canvas canvas(72, 26);
  canvas.ClearTransparent();
  canvas.FillRect(0, 6, 72, 20, Scale(Color{0.35, 0.18, 0.10}, 1), 1);  // the pot's dark mouth
  for (int i = 0; i < 40; ++i) {
    const double x = 4 + 64 * ValueNoise(i * 3.1, 0.5, 707);
    const double y = 8 + 14 * ValueNoise(i * 2.3, 1.5, 709);
    canvas.FillDisc(x, y, 4 + 3 * ValueNoise(i * 1.7, 2.5, 711), Scale(spice, 0.8 + 0.4 * ValueNoise(i, 3.5, 713)), 1);
  }
  return canvas.ToImage();
}

Picture PaintLid(bool open) {
  const int w = open ? kLidHeight + 10 : kLidWidth;
  const int h = open ? kLidWidth : kClosedLidHeight;
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  const Color clay{0.62, 0.34, 0.18};
  if (open) {
    // Leaning against the wall beside its pot, seen from the edge.
    canvas.FillRect(6, 0, 14, h, clay, 1);
    canvas.FillDisc(26, h / 2.0, 9, Scale(clay, 1.2), 1);
  } else {
    canvas.FillRect(w / 2.0 - 40, 30, 80, h - 30, Scale(clay, 0.85), 1);
    canvas.FillRect(0, 14, w, 20, clay, 1);
    canvas.FillDisc(w / 2.0, 12, 12, Scale(clay, 1.2), 1);
    canvas.FillDisc(w / 2.0 - 4, 8, 4, Color{1, 0.85, 0.7}, 0.4);
  }
  return canvas.ToImage();
}

// A dull knock of clay on clay.
std::vector<int16_t> ClayKnock() {
  const size_t count = static_cast<size_t>(kRoomSoundRate * 0.25);
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    const double noise = ValueNoise(i / 3.0, 0.5, 719) * 2 - 1;
    const double tone = std::sin(2 * 3.14159265 * 180 * t) + 0.5 * std::sin(2 * 3.14159265 * 410 * t);
    samples[i] = static_cast<int16_t>(9000 * std::exp(-t * 28) * (0.6 * tone + 0.4 * noise));
  }
  return samples;
}

constexpr Color kSpices[7] = {{0.85, 0.20, 0.10}, {0.95, 0.75, 0.10}, {0.40, 0.55, 0.20}, {0.45, 0.28, 0.15},
                              {0.95, 0.95, 0.88}, {0.10, 0.10, 0.10}, {0.90, 0.50, 0.15}};
// The place (0..13, seven a board) of each pot.
constexpr int kPlaceOf[14] = {3, 10, 0, 12, 8, 5, 13, 1, 6, 9, 4, 11, 2, 7};

}  // namespace

Room SpicesRoom() {
  Room room;
  room.location = "mg_spices";
  room.title = "SPICES";
  AddBackground(room.pictures, "IMAGE_MG_SPICES_KITCHEN", "kitchen.jpg", PaintKitchen());
  room.pictures.push_back({"IMAGE_MG_SPICES_POT", "pot.png", PaintPot()});
  room.pictures.push_back({"IMAGE_MG_SPICES_LID", "lid.png", PaintLid(false)});
  room.pictures.push_back({"IMAGE_MG_SPICES_LID_OPEN", "lid_open.png", PaintLid(true)});
  for (int k = 0; k < 7; ++k) {
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_SPICES_SPICE%d", k), Orvo::FormatString("spice%d.png", k),
                             PaintSpice(kSpices[k])});
  }
  room.sounds.push_back({"LOC_25_GAME_OPEN", "open", ClayKnock()});

  std::string pots;
  for (int i = 0; i < 14; ++i) {
    // Clear of the skip button in the lower right corner.
    const int x = 512 - 3 * 120 + 120 * (kPlaceOf[i] % 7);
    const int y = 352 - kPotHeight / 2 + 250 * (kPlaceOf[i] / 7);
    pots += Orvo::FormatString("    <object type=\"gameObject\" id=\"pot%d\" texture=\"IMAGE_MG_SPICES_POT\">", i) +
            RoomStill(x, y, kPotWidth, kPotHeight) + "</object>\n";
    pots += Orvo::FormatString("    <object type=\"gameObject\" id=\"spice%d\" texture=\"IMAGE_MG_SPICES_SPICE%d\">", i, i / 2) +
            RoomStill(x, y - kPotHeight / 2 + 10, 72, 26) + "</object>\n";
    pots += Orvo::FormatString("    <object type=\"gameObject\" id=\"cover_opened%d\" texture=\"IMAGE_MG_SPICES_LID_OPEN\" _bShow=\"0\">", i) +
            RoomStill(x + kPotWidth / 2 + 4, y - 20, kLidHeight + 10, kLidWidth) + "</object>\n";
    pots += Orvo::FormatString("    <object type=\"gameObject\" id=\"cover_closed%d\" texture=\"IMAGE_MG_SPICES_LID\">", i) +
            RoomStill(x, y - kPotHeight / 2 - 25 + kClosedLidHeight / 2, kLidWidth, kClosedLidHeight) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_SPICES_KITCHEN">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="spices" game_type="game_spices" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="spices_area" _VklBack="1">)" + RoomStill(512, 400, 960, 560) + R"(</object>
)" + pots + R"(    <object id="spices_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
