// The theatre's room ("game_theatre"): a puppet stage between red curtains.
// Seven puppets wait at the top; seven posts stand along the front, puppet
// and post with the same number of buttons belong together. Pulling the
// cord on the right with every post taken starts the show: the puppets walk
// with their posts along the path to the door on the right, where the
// cover lifts for the right line-up, and come back for a wrong one. The
// cover hangs in front of the puppets: when it falls again after the right
// show, they have gone through the door.

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kPostY = 560;
constexpr int kPathY = 440;
constexpr int kPuppetW = 50;
constexpr int kPuppetH = 80;
constexpr int kPostW = 40;
constexpr int kPostH = 90;
// The door reaches down to the boards, tall enough to hide a puppet and its
// post standing at the path's end (kPathY) behind its cover.
constexpr int kDoorW = 100;
constexpr int kDoorH = 170;
constexpr int kDoorY = 405;

// 125 px apart: a put-down takes the first free post whose quad widened by
// 50 px holds the puppet, so a drop on a post's middle never lands on its
// neighbour.
int PostX(int i) { return 140 + 125 * i; }
int HomeX(int i) { return 740 - 90 * i; }
int PathX(int j) { return 180 + 50 * j; }

const Color kPuppetColors[7] = {{0.85, 0.25, 0.20}, {0.95, 0.60, 0.15}, {0.90, 0.85, 0.20}, {0.30, 0.70, 0.30},
                                {0.25, 0.55, 0.85}, {0.45, 0.30, 0.75}, {0.85, 0.40, 0.70}};

WidePicture PaintStage() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      Color c = Scale(Color{0.20, 0.14, 0.12}, 0.8 + 0.3 * Fractal(x / 60.0, y / 60.0, 3, 1301));  // backdrop
      if (y > 470) c = Scale(Color{0.50, 0.34, 0.20}, 0.7 + 0.4 * Fractal(x / 4.0, y / 40.0, 3, 1303));  // boards
      const double fold = 0.75 + 0.25 * std::sin(x * 0.25);
      if (x < 90 || x > 960) c = Scale(Color{0.65, 0.08, 0.10}, fold);  // curtains
      if (y < 60) c = Scale(Color{0.60, 0.07, 0.09}, 0.8 + 0.2 * std::sin(x * 0.1));
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  // The path the show walks, dotted.
  for (int j = 0; j < 15; ++j) canvas.FillDisc(PathX(j), kPathY + 45, 3, Color{0.95, 0.85, 0.55}, 0.6);
  return SplitWide(canvas);
}

// Up to seven buttons in two rows (three over four), each big enough to
// count at a glance; y is the lower row.
void Buttons(Canvas& c, int count, double cx, double y, const Color& color) {
  const int upper = count / 2;
  const int lower = count - upper;
  for (int k = 0; k < lower; ++k) c.FillDisc(cx - 4 * (lower - 1) + 8 * k, y, 3, color, 1);
  for (int k = 0; k < upper; ++k) c.FillDisc(cx - 4 * (upper - 1) + 8 * k, y - 8, 3, color, 1);
}

Picture PaintPuppet(int i) {
  Canvas c(kPuppetW, kPuppetH);
  c.ClearTransparent();
  const Color body = kPuppetColors[i];
  c.FillTriangle(kPuppetW / 2.0, 24, 4, kPuppetH - 2, kPuppetW - 4, kPuppetH - 2, body, 1);
  c.FillDisc(kPuppetW / 2.0, 16, 13, Color{0.95, 0.82, 0.68}, 1);
  c.FillDisc(kPuppetW / 2.0 - 5, 14, 2, Color{0.1, 0.1, 0.1}, 1);
  c.FillDisc(kPuppetW / 2.0 + 5, 14, 2, Color{0.1, 0.1, 0.1}, 1);
  c.FillTriangle(kPuppetW / 2.0 - 12, 8, kPuppetW / 2.0 + 12, 8, kPuppetW / 2.0, -6, Scale(body, 0.7), 1);  // cap
  Buttons(c, i + 1, kPuppetW / 2.0, 71, Color{1, 1, 0.9});
  return c.ToImage();
}

Picture PaintPost(int i) {
  Canvas c(kPostW, kPostH);
  c.ClearTransparent();
  const Color wood{0.55, 0.38, 0.20};
  c.FillRect(kPostW / 2.0 - 4, 0, 8, kPostH - 12, wood, 1);
  c.FillRect(2, kPostH - 22, kPostW - 4, 20, Scale(wood, 0.75), 1);
  Buttons(c, i + 1, kPostW / 2.0, kPostH - 8, Color{0.95, 0.90, 0.70});
  return c.ToImage();
}

Picture PaintCord() {
  Canvas c(24, 160);
  c.ClearTransparent();
  for (int y = 0; y < 140; ++y) c.FillRect(10, y, 4, 1, Scale(Color{0.85, 0.70, 0.35}, 0.8 + 0.2 * ((y / 4) % 2)), 1);
  c.FillDisc(12, 146, 11, Color{0.85, 0.65, 0.20}, 1);
  return c.ToImage();
}

Picture PaintDoor(bool cover) {
  Canvas c(kDoorW, kDoorH);
  c.ClearTransparent();
  if (cover) {
    for (int x = 0; x < kDoorW; ++x)
      c.FillRect(x, 0, 1, kDoorH, Scale(Color{0.55, 0.06, 0.08}, 0.75 + 0.25 * std::sin(x * 0.4)), 1);
  } else {
    c.FillRect(5, 5, kDoorW - 10, kDoorH - 5, Color{0.10, 0.07, 0.05}, 1);
    c.FillRect(15, 15, kDoorW - 30, kDoorH - 15, Color{0.95, 0.85, 0.55}, 0.35);  // light beyond
  }
  return c.ToImage();
}

// A short patter of wooden steps.
std::vector<int16_t> Steps() {
  std::vector<std::pair<double, std::vector<int16_t>>> parts;
  for (int k = 0; k < 4; ++k) parts.push_back({0.12 * k, RingingNote(180 + 20 * (k % 2), 0.08, 40)});
  return Sequence(parts);
}

}  // namespace

Room TheatreRoom() {
  Room room;
  room.location = "mg_theatre";
  room.title = "THEATRE";
  AddBackground(room.pictures, "IMAGE_MG_THEATRE_STAGE", "stage.jpg", PaintStage());
  for (int i = 0; i < 7; ++i) {
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_THEATRE_PUPPET%d", i), Orvo::FormatString("puppet%d.png", i), PaintPuppet(i)});
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_THEATRE_POST%d", i), Orvo::FormatString("post%d.png", i), PaintPost(i)});
  }
  room.pictures.push_back({"IMAGE_MG_THEATRE_CORD", "cord.png", PaintCord()});
  room.pictures.push_back({"IMAGE_MG_THEATRE_DOOR", "door.png", PaintDoor(false)});
  room.pictures.push_back({"IMAGE_MG_THEATRE_COVER", "cover.png", PaintDoor(true)});
  room.sounds.push_back({"LOC_13_MOVE_GOOD", "steps", Steps()});

  std::string pieces;
  for (int i = 0; i < 7; ++i) {
    // The posts take part in the layer sort below every puppet (a puppet
    // starts at layer 0 and rises when picked up): without a layer they keep
    // their place in the list and a puppet sorted before one is drawn behind
    // its stick.
    pieces += Orvo::FormatString("      <object type=\"gameObject\" id=\"post%d\" texture=\"IMAGE_MG_THEATRE_POST%d\" _iLayer=\"-1\">", i, i) +
              RoomStill(PostX(i), kPostY, kPostW, kPostH) + "</object>\n";
    pieces += Orvo::FormatString("      <object type=\"gameObject\" id=\"character%d\" texture=\"IMAGE_MG_THEATRE_PUPPET%d\">", i, i) +
              RoomStill(HomeX(i), 200, kPuppetW, kPuppetH) + "</object>\n";
  }
  // A skip puts every puppet on its post and starts the parade, which walks
  // from the last post (890, 560) to the first path point and down the path
  // to the door, about 1420 px at 3 px each 10 ms, 4.7 s: the win time
  // ("_iWinTime", 3 s by default) lets it end before the game fades.
  std::string path;
  for (int j = 0; j < 15; ++j) path += Orvo::FormatString("    <object id=\"path%d\">", j) + RoomStill(PathX(j), kPathY, 0, 0) + "</object>\n";
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_THEATRE_STAGE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="theatre" game_type="game_theatre" _bAutoBorder="0" _iWinTime="5500">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="theatre_area" _VklBack="1">)" + RoomStill(512, 400, 940, 640) + R"(</object>
    <object type="sprite" id="door" texture="IMAGE_MG_THEATRE_DOOR">)" + RoomStill(880, kDoorY, kDoorW, kDoorH) + R"(</object>
)" + path + R"(    <object id="posts_and_characters">)" + RoomStill(0, 0, 0, 0) + R"(
     <childs>
)" + pieces + R"(     </childs>
    </object>
    <object type="sprite" id="cover_door" texture="IMAGE_MG_THEATRE_COVER">)" + RoomStill(880, kDoorY, kDoorW, kDoorH) + R"(</object>
    <object type="gameObject" id="shnur_klick" texture="IMAGE_MG_THEATRE_CORD"><animation id="pull" ftl="0.05"><key frame="0" position="950;455" quad="-12;-80;12;-80;12;80;-12;80"/><key frame="2" position="950;475" quad="-12;-80;12;-80;12;80;-12;80"/><key frame="4" position="950;455" quad="-12;-80;12;-80;12;80;-12;80"/></animation></object>
    <object id="theatre_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
