// The rollers' room ("game_rollers"): four painted wooden rollers in a
// clockmaker's cabinet, each with a brass arrow on its face. A click turns
// a roller a quarter turn (two frames of its eight-frame strip); a roller
// locks when its arrow points up, each on a chime of its own, and a tune
// plays once all four are locked.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kRollerW = 120;
constexpr int kRollerH = 170;
// Frames 0..8; frame 8 looks as frame 0 (a whole turn).
constexpr int kFrames = 9;
constexpr int kRollerY = 380;

int RollerX(int i) { return 512 - 225 + 150 * i; }

// Each roller: the frame on which its arrow points up, and the segment it
// starts on. The four segments are 0-2, 2-4, 4-6, 6-8.
struct RollerSetup {
  int winFrame;
  int startSegment;
};
constexpr RollerSetup kRollers[] = {{4, 0}, {8, 1}, {2, 2}, {6, 0}};

WidePicture PaintCabinet() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 260.0, y / 7.0, 4, 281);
      Color c = Scale(Color{0.30, 0.17, 0.09}, 0.65 + 0.5 * grain);
      // The cabinet's recess behind the rollers.
      if (x > 200 && x < 824 && y > 250 && y < 510) c = Scale(Color{0.12, 0.08, 0.05}, 0.8 + 0.3 * grain);
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // Brass axle running through the rollers.
  canvas.FillRect(200, kRollerY - 6, 624, 12, Color{0.72, 0.56, 0.24}, 1);
  canvas.FillRect(200, kRollerY - 6, 624, 3, Color{0.95, 0.85, 0.55}, 0.7);
  return SplitWide(canvas);
}

// One roller's strip: nine cells, the arrow turned 45 degrees a frame so
// that it points up on the win frame.
Picture PaintRollerStrip(int winFrame, const Color& wood) {
  Canvas canvas(kRollerW, kRollerH * kFrames);
  canvas.ClearTransparent();
  for (int f = 0; f < kFrames; ++f) {
    const double top = f * kRollerH;
    // The cylinder, lit from the left.
    for (int y = 6; y < kRollerH - 6; ++y)
      for (int x = 4; x < kRollerW - 4; ++x) {
        const double u = (x - 4) / double(kRollerW - 8);
        const double ring = std::fmod(y + f * 9.0, 24.0) < 2 ? 0.8 : 1.0;
        canvas.Blend(x, static_cast<int>(top) + y, Scale(wood, (0.45 + 0.75 * std::sin(u * 3.14159)) * ring), 1);
      }
    // The arrow on the face.
    const double angle = (f - winFrame) * 3.14159265 / 4;
    const double cx = kRollerW / 2.0, cy = top + kRollerH / 2.0;
    const double dx = std::sin(angle), dy = -std::cos(angle);
    const Color brass{0.95, 0.80, 0.35};
    canvas.FillDisc(cx, cy, 30, Color{0.15, 0.10, 0.06}, 0.55);
    canvas.FillTriangle(cx + dx * 28, cy + dy * 28, cx - dy * 12, cy + dx * 12, cx + dy * 12, cy - dx * 12, brass, 1);
    canvas.FillTriangle(cx - dy * 4, cy + dx * 4, cx + dy * 4, cy - dx * 4, cx - dx * 22 + dy * 4, cy - dy * 22 - dx * 4, brass, 1);
    canvas.FillTriangle(cx - dy * 4, cy + dx * 4, cx - dx * 22 + dy * 4, cy - dy * 22 - dx * 4, cx - dx * 22 - dy * 4,
                        cy - dy * 22 + dx * 4, brass, 1);
    canvas.FillDisc(cx, cy, 5, Color{0.55, 0.40, 0.15}, 1);
  }
  return canvas.ToImage();
}

std::string RollerAnimation(int x) {
  std::string keys;
  for (int f = 0; f < kFrames; ++f)
    keys += Orvo::FormatString(
        "<key frame=\"%d\" position=\"%d;%d\" quad=\"%d;%d;%d;%d;%d;%d;%d;%d\" texture_cell=\"0; %d\"/>", f, x, kRollerY,
        -kRollerW / 2, -kRollerH / 2, kRollerW / 2, -kRollerH / 2, kRollerW / 2, kRollerH / 2, -kRollerW / 2, kRollerH / 2, f);
  return "<animation id=\"turn\" ftl=\"0.08\" loop=\"0\">" + keys + "</animation>";
}

}  // namespace

Room RollersRoom() {
  Room room;
  room.location = "mg_rollers";
  room.title = "ROLLERS";
  AddBackground(room.pictures, "IMAGE_MG_ROLLERS_CABINET", "cabinet.jpg", PaintCabinet());
  const Color woods[] = {{0.70, 0.42, 0.20}, {0.55, 0.30, 0.16}, {0.78, 0.55, 0.30}, {0.48, 0.26, 0.20}};
  for (int i = 0; i < 4; ++i) {
    RoomPicture strip{Orvo::FormatString("IMAGE_MG_ROLLERS_ROLLER%d", i + 1), Orvo::FormatString("roller%d.png", i + 1),
                      PaintRollerStrip(kRollers[i].winFrame, woods[i])};
    strip.rows = kFrames;
    room.pictures.push_back(std::move(strip));
  }
  room.sounds.push_back({"LOC_22_ROTATE", "rotate", Sequence({{0.0, Whoosh(0.16, 0.7, 283)}, {0.12, RingingNote(300.0, 0.08, 40)}})});
  const double chimes[] = {523.3, 659.3, 784.0, 1046.5};
  for (int k = 0; k < 4; ++k)
    room.sounds.push_back({Orvo::FormatString("LOC_22_WIN_%d", k + 1), Orvo::FormatString("win%d", k + 1),
                           Sequence({{0.0, Whoosh(0.16, 0.7, 285)}, {0.1, RingingNote(chimes[k], 0.9, 4)}})});
  room.sounds.push_back({"LOC_22_WIN_MUSIC", "win_music",
                         Sequence({{0.0, RingingNote(523.3, 0.5, 4)}, {0.2, RingingNote(659.3, 0.5, 4)},
                                   {0.4, RingingNote(784.0, 0.5, 4)}, {0.6, RingingNote(1046.5, 1.2, 3)}})});

  std::string rollers;
  for (int i = 0; i < 4; ++i) {
    // Segment i is written on roller i: frames 2i .. 2i + 2.
    rollers += Orvo::FormatString("    <object type=\"gameObject\" id=\"anim_%d\" texture=\"IMAGE_MG_ROLLERS_ROLLER%d\" "
                                  "anim_start=\"%d\" anim_finish=\"%d\" winFrame=\"%d\" currentAnim=\"%d\">",
                                  i + 1, i + 1, 2 * i, 2 * i + 2, kRollers[i].winFrame, kRollers[i].startSegment) +
               RollerAnimation(RollerX(i)) + "</object>\n";
  }
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_ROLLERS_CABINET">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="rollers" game_type="game_rollers" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="rollers_area" _VklBack="1">)" + RoomStill(512, 380, 624, 260) + R"(</object>
    <object id="rollers_anim" count_rollers="4" count_anim="4"/>
)" + rollers + R"(    <object id="rollers_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
