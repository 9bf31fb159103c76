// The skull's room ("game_skull"): a skull on a stand, seen from one of four
// sides (front, left, back, right) that two arrows beside it turn, with
// three dark gaps on each side; twelve bone chips, each a shard of its own
// shape, lie on a cloth to the right. A chip carried onto its gap on the side that shows fills it with a
// dry click; some chips show on two sides and fill both gaps at once.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kSkullViews = 4;
constexpr int kSkullPieces = 12;
constexpr int kViewX = 330;
constexpr int kViewY = 350;
constexpr int kViewW = 320;
constexpr int kViewH = 380;
constexpr int kChipW = 64;
constexpr int kChipH = 52;
// Where the gaps of a side lie, relative to the skull's middle: the crown,
// the left cheek, clear below the eye socket so its dark outline shows, and
// the right of the jaw.
constexpr int kGapX[3] = {0, -72, 52};
constexpr int kGapY[3] = {-110, 62, 120};
const Color kBone{0.90, 0.85, 0.72};

// The chip's shape: a shard with four to seven points of its own lengths,
// so that each chip and its gap can be told from the others at a glance.
double ChipCoverage(int chip, double x, double y) {
  constexpr double kPi = 3.14159265358979;
  const int points = 4 + chip % 4;
  // Long or squat, and turned its own way.
  const double stretch = 0.7 + 0.6 * ValueNoise(chip * 2.9, 3.5, 645);
  const double dx = (x - kChipW / 2.0) / stretch, dy = y - kChipH / 2.0;
  const double angle = std::fmod(std::atan2(dy, dx) + kPi + chip * 0.9, 2 * kPi);  // 0 .. 2 pi
  const double step = 2 * kPi / points;
  const int k = std::min(points - 1, static_cast<int>(angle / step));
  const double t = angle / step - k;
  auto reach = [&](int corner) { return 8 + 17 * ValueNoise(chip * 11.5 + corner % points * 3.5, chip * 0.7, 641); };
  // Straight edges between the points' tips, in polar terms.
  const double a = reach(k), b = reach(k + 1);
  const double edge = a * b * std::sin(step) / (a * std::sin(step * t) + b * std::sin(step * (1 - t)));
  return Clamp01((edge - std::hypot(dx, dy)) * std::min(1.0, stretch) + 0.5);
}

Picture PaintChip(int chip, bool gap) {
  Canvas canvas(kChipW, kChipH);
  canvas.ClearTransparent();
  for (int y = 0; y < kChipH; ++y)
    for (int x = 0; x < kChipW; ++x) {
      const double cover = ChipCoverage(chip, x + 0.5, y + 0.5);
      if (cover <= 0) continue;
      const double grain = Fractal(x / 6.0 + chip, y / 6.0, 3, 649);
      const Color c = gap ? Scale(Color{0.22, 0.16, 0.10}, 0.8 + 0.3 * grain) : Scale(kBone, 0.82 + 0.25 * grain);
      canvas.Blend(x, y, c, cover);
    }
  return canvas.ToImage();
}

// One side of the skull: the cranium, and the face, the profile or the
// back's suture line.
Picture PaintSkullView(int view) {
  Canvas canvas(kViewW, kViewH);
  canvas.ClearTransparent();
  const double cx = kViewW / 2.0;
  const bool side = view == 1 || view == 3;
  const double mirror = view == 3 ? -1 : 1;
  for (int y = 0; y < kViewH; ++y)
    for (int x = 0; x < kViewW; ++x) {
      const double dx = (x + 0.5 - cx) / (side ? 150.0 : 130.0);
      const double dy = (y + 0.5 - 150) / 140.0;
      const double cranium = 1 - std::hypot(dx, dy);
      const double jawHalf = side ? 0 : 70;
      bool jaw = y > 230 && y < 350 && std::fabs(x + 0.5 - cx - (side ? mirror * 40 : 0)) < (side ? 60 : jawHalf - (y - 230) * 0.2);
      if (cranium <= 0 && !jaw) continue;
      const double grain = Fractal(x / 12.0, y / 12.0, 4, 651 + view);
      canvas.Blend(x, y, Scale(kBone, 0.75 + 0.3 * grain - 0.15 * Clamp01(-cranium * 4)), jaw ? 1.0 : Clamp01(cranium * 140));
    }
  const Color dark{0.12, 0.08, 0.05};
  if (view == 0) {
    canvas.FillDisc(cx - 48, 190, 30, dark, 1);
    canvas.FillDisc(cx + 48, 190, 30, dark, 1);
    canvas.FillTriangle(cx, 225, cx - 16, 262, cx + 16, 262, dark, 1);
    for (int t = -4; t <= 4; ++t) canvas.FillRect(cx + t * 13 - 5, 300, 10, 18, Color{0.96, 0.94, 0.86}, 1);
  } else if (side) {
    canvas.FillDisc(cx + mirror * 100, 185, 24, dark, 1);
    canvas.FillDisc(cx - mirror * 20, 200, 12, dark, 1);  // the ear
    for (int t = 0; t < 4; ++t) canvas.FillRect(cx + mirror * (70 + t * 12) - 5, 300, 10, 16, Color{0.96, 0.94, 0.86}, 1);
  } else {
    for (int y = 30; y < 250; ++y) canvas.FillDisc(cx + 6 * std::sin(y * 0.2), y, 1.3, dark, 0.7);
  }
  return canvas.ToImage();
}

Picture PaintSkullArrow(bool left, bool lit) {
  Canvas canvas(70, 50);
  canvas.ClearTransparent();
  const Color c = lit ? Color{1.0, 0.86, 0.40} : Color{0.55, 0.45, 0.25};
  const double tip = left ? 4 : 66;
  const double base = left ? 34 : 36;
  canvas.FillTriangle(tip, 25, base, 4, base, 46, c, 1);
  canvas.FillRect(left ? 30 : 8, 16, 32, 18, c, 1);
  return canvas.ToImage();
}

WidePicture PaintSkullTable() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 60.0, y / 60.0, 5, 661);
      Color c = Scale(Color{0.20, 0.16, 0.22}, 0.7 + 0.4 * grain);  // the study's dark wall
      if (y > 560) c = Scale(Color{0.36, 0.22, 0.12}, 0.7 + 0.4 * Fractal(x / 200.0, y / 5.0, 4, 663));
      if (x > 600 && x < 990 && y > 120 && y < 660) c = Scale(Color{0.42, 0.10, 0.12}, 0.8 + 0.2 * Fractal(x / 9.0, y / 9.0, 3, 665));
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  // The stand under the skull and dim marks where the arrows light up.
  canvas.FillRect(kViewX - 70, kViewY + kViewH / 2 - 10, 140, 24, Color{0.30, 0.20, 0.10}, 1);
  const Color dim{0.45, 0.37, 0.22};
  for (const int side : {-1, 1}) {
    const double tip = kViewX + side * 241;
    const double base = kViewX + side * 211;
    canvas.FillTriangle(tip, kViewY, base, kViewY - 21, base, kViewY + 21, dim, 0.8);
    canvas.FillRect(std::min(base, base - side * 27.0) - (side < 0 ? 0 : 0), kViewY - 9, 27, 18, dim, 0.8);
  }
  return SplitWide(canvas);
}

// A chip that breaks: a short crack and a hollow knock.
std::vector<int16_t> BoneClick() {
  return Sequence({{0.0, Whoosh(0.03, 0.9, 667)}, {0.01, RingingNote(980, 0.12, 45)}, {0.02, RingingNote(2200, 0.06, 70)}});
}

}  // namespace

Room SkullRoom() {
  Room room;
  room.location = "mg_skull";
  room.title = "SKULL";
  AddBackground(room.pictures, "IMAGE_MG_SKULL_TABLE", "table.jpg", PaintSkullTable());
  for (int v = 0; v < kSkullViews; ++v)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_SKULL_VIEW%d", v), Orvo::FormatString("view%d.png", v), PaintSkullView(v)});
  for (int i = 0; i < kSkullPieces; ++i) {
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_SKULL_CHIP%d", i), Orvo::FormatString("chip%d.png", i), PaintChip(i, false)});
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_SKULL_GAP%d", i), Orvo::FormatString("gap%d.png", i), PaintChip(i, true)});
  }
  room.pictures.push_back({"IMAGE_MG_SKULL_LEFT", "left.png", PaintSkullArrow(true, true)});
  room.pictures.push_back({"IMAGE_MG_SKULL_RIGHT", "right.png", PaintSkullArrow(false, true)});
  room.sounds.push_back({"LOC1_1_SKULL_PARTS_SET", "chip", BoneClick()});

  std::string views;
  for (int v = 0; v < kSkullViews; ++v) {
    std::string gaps;
    for (int i = v; i < kSkullPieces; i += kSkullViews) {
      const int slot = i / kSkullViews;
      // The right side faces the other way: its jaw, and so its gaps, are
      // mirrored, or the jaw's gap would float beside the bone.
      const int mirror = v == 3 ? -1 : 1;
      gaps += Orvo::FormatString("      <object type=\"sprite\" id=\"SkullPosition%d\" texture=\"IMAGE_MG_SKULL_GAP%d\">", i, i) +
              RoomStill(mirror * kGapX[slot], kGapY[slot], kChipW, kChipH) + "</object>\n";
    }
    views += Orvo::FormatString("    <object type=\"sprite\" id=\"Skull%d\" texture=\"IMAGE_MG_SKULL_VIEW%d\">", v, v) +
             RoomStill(kViewX, kViewY, kViewW, kViewH) + "\n     <childs>\n" + gaps + "     </childs>\n    </object>\n";
  }
  std::string chips;
  for (int i = 0; i < kSkullPieces; ++i) {
    const int x = 670 + 120 * (i % 3);
    const int y = 160 + 118 * (i / 3);  // the last row clear of the skip button
    // Untilted, as its gap is cut: the shapes are what tells them apart.
    chips += Orvo::FormatString("      <object type=\"gameObject\" id=\"SkullLayDetail%d\" texture=\"IMAGE_MG_SKULL_CHIP%d\">", i, i) +
             RoomStill(x, y, kChipW, kChipH) + "</object>\n";
    chips += Orvo::FormatString("      <object type=\"gameObject\" id=\"SkullDetail%d\" texture=\"IMAGE_MG_SKULL_CHIP%d\">", i, i) +
             RoomStill(x, y, kChipW, kChipH) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_SKULL_TABLE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="skull" game_type="game_skull" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="skull_area" _VklBack="1">)" + RoomStill(512, 384, 1000, 740) + R"(</object>
)" + views + R"(    <object type="sprite" id="LeftArrow" texture="IMAGE_MG_SKULL_LEFT">)" + RoomStill(kViewX - 210, kViewY, 70, 50) + R"(</object>
    <object type="sprite" id="RightArrow" texture="IMAGE_MG_SKULL_RIGHT">)" + RoomStill(kViewX + 210, kViewY, 70, 50) + R"(</object>
    <object id="SkullDetails">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + chips + R"(     </childs>
    </object>
    <object id="skull_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
