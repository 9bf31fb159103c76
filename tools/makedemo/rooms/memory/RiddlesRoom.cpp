// The riddles' room ("game_riddles"): a schoolroom blackboard over a shelf
// of sixteen painted tiles, each a shape in one colour, filled or drawn as a
// ring. A piece of chalk scratches across the board and leaves a riddle: the
// two shapes of a pair in chalk, filled or hollow as on their tiles, with a
// plus between. Each shape is on two tiles, once filled and once hollow, so
// only the riddle's two tiles answer it; they stand mixed on the shelf.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kTile = 84;
constexpr int kBoardX = 512;
constexpr int kBoardY = 190;
constexpr int kRiddleW = 520;
constexpr int kRiddleH = 200;

enum Shape { kDisc, kSquare, kTriangle, kStar, kDiamond, kCross, kMoon, kHeart };
constexpr int kShapeCount = 8;

// Object i's shape and whether it is filled: pair k is shape k filled and
// shape (k + 3) mod 8 hollow, so each shape is on one filled and one hollow
// tile.
int ShapeOf(int object) { return object % 2 == 0 ? object / 2 : (object / 2 + 3) % kShapeCount; }
bool FilledOf(int object) { return object % 2 == 0; }
constexpr Color kColours[kShapeCount] = {{0.85, 0.20, 0.15}, {0.20, 0.45, 0.85}, {0.95, 0.75, 0.15}, {0.30, 0.65, 0.25},
                                         {0.60, 0.30, 0.75}, {0.95, 0.50, 0.15}, {0.25, 0.70, 0.75}, {0.85, 0.35, 0.55}};
// The place (0..15, eight a shelf board) of each object.
constexpr int kPlaceOf[16] = {5, 12, 0, 9, 14, 3, 7, 10, 2, 13, 8, 1, 11, 6, 4, 15};

// The outline of a shape in a square of -1..1, as a closed polygon.
std::vector<std::pair<double, double>> Outline(int shape) {
  std::vector<std::pair<double, double>> p;
  auto ring = [&](int n, double r0, double r1, double turn) {
    for (int i = 0; i < n; ++i) {
      const double a = turn + i * 2 * kPi / n;
      const double r = i % 2 == 0 ? r0 : r1;
      p.push_back({std::cos(a) * r, std::sin(a) * r});
    }
  };
  switch (shape) {
    case kDisc: ring(40, 0.9, 0.9, 0); break;
    case kSquare: p = {{-0.8, -0.8}, {0.8, -0.8}, {0.8, 0.8}, {-0.8, 0.8}}; break;
    case kTriangle: p = {{0, -0.9}, {0.9, 0.75}, {-0.9, 0.75}}; break;
    case kStar: ring(10, 0.95, 0.42, -kPi / 2); break;
    case kDiamond: p = {{0, -0.95}, {0.7, 0}, {0, 0.95}, {-0.7, 0}}; break;
    case kCross:
      p = {{-0.3, -0.9}, {0.3, -0.9}, {0.3, -0.3}, {0.9, -0.3}, {0.9, 0.3}, {0.3, 0.3},
           {0.3, 0.9}, {-0.3, 0.9}, {-0.3, 0.3}, {-0.9, 0.3}, {-0.9, -0.3}, {-0.3, -0.3}};
      break;
    case kMoon:
      for (int i = 0; i <= 20; ++i) {
        const double a = -kPi / 2 + i * kPi / 20;
        p.push_back({std::cos(a) * 0.9, std::sin(a) * 0.9});
      }
      for (int i = 20; i >= 0; --i) {
        const double a = -kPi / 2 + i * kPi / 20;
        p.push_back({std::cos(a) * 0.35, std::sin(a) * 0.9});
      }
      break;
    default:  // the heart
      for (int i = 0; i < 40; ++i) {
        const double t = i * 2 * kPi / 40;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        p.push_back({x / 18.0, -y / 18.0 - 0.05});
      }
  }
  return p;
}

void Stroke(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Color& color, double opacity) {
  const double length = std::max(1e-6, std::hypot(x1 - x0, y1 - y0));
  const double nx = -(y1 - y0) / length * width / 2, ny = (x1 - x0) / length * width / 2;
  canvas.FillTriangle(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, color, opacity);
  canvas.FillTriangle(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, color, opacity);
  canvas.FillDisc(x1, y1, width / 2, color, opacity);
}

// The shape centred at (cx, cy), half its size; filled (a fan from the
// centre, every outline here being star-shaped about it) or a ring.
void DrawShape(Canvas& canvas, int shape, bool filled, double cx, double cy, double half, double line, const Color& color,
               double opacity) {
  const auto p = Outline(shape);
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    const double ax = cx + a.first * half, ay = cy + a.second * half;
    const double bx = cx + b.first * half, by = cy + b.second * half;
    if (filled) {
      const double fx = shape == kMoon ? cx + 0.62 * half : cx;
      canvas.FillTriangle(fx, cy, ax, ay, bx, by, color, opacity);
    }
    Stroke(canvas, ax, ay, bx, by, line, color, opacity);
  }
}

WidePicture PaintSchoolroom() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 6.0, y / 6.0, 4, 901);
      Color c = Scale(Color{0.78, 0.70, 0.52}, 0.75 + 0.3 * grain);  // distemper
      if (y > 690) c = Scale(Color{0.40, 0.26, 0.14}, 0.7 + 0.4 * Fractal(x / 40.0, y / 5.0, 3, 903));
      for (int board : {508, 658})  // the shelf's boards under each row
        if (y > board && y < board + 16) c = Scale(Color{0.46, 0.30, 0.16}, 0.75 + 0.3 * Fractal(x / 3.0, y / 20.0, 3, 905));
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // The blackboard in its wooden frame.
  canvas.FillRect(kBoardX - 380, kBoardY - 150, 760, 300, Color{0.40, 0.26, 0.14}, 1);
  for (int y = kBoardY - 138; y < kBoardY + 138; ++y)
    for (int x = kBoardX - 368; x < kBoardX + 368; ++x)
      canvas.At(x, y) = Scale(Color{0.12, 0.22, 0.17}, 0.8 + 0.35 * Fractal(x / 25.0, y / 25.0, 4, 907));
  // Old chalk wiped into smears.
  for (int i = 0; i < 9; ++i)
    canvas.FillRect(kBoardX - 330 + 75 * i, kBoardY - 100 + 70 * (i % 3), 60, 10, Color{0.8, 0.85, 0.8}, 0.06);
  return SplitWide(canvas);
}

Picture PaintTile(int object) {
  Canvas canvas(kTile, kTile);
  canvas.ClearTransparent();
  canvas.FillRect(2, 2, kTile - 4, kTile - 4, Color{0.30, 0.20, 0.10}, 1);
  canvas.FillRect(5, 5, kTile - 10, kTile - 10, Color{0.93, 0.88, 0.76}, 1);
  const Color colour = kColours[ShapeOf(object)];
  DrawShape(canvas, ShapeOf(object), FilledOf(object), kTile / 2.0, kTile / 2.0, kTile * 0.36, 5, colour, 1);
  return canvas.ToImage();
}

// Riddle k in chalk: the two shapes of pair k with a plus between.
Picture PaintRiddle(int k) {
  Canvas canvas(kRiddleW, kRiddleH);
  canvas.ClearTransparent();
  const Color chalk{0.93, 0.95, 0.92};
  DrawShape(canvas, ShapeOf(2 * k), FilledOf(2 * k), kRiddleW * 0.25, kRiddleH / 2.0, 70, 5, chalk, 0.9);
  DrawShape(canvas, ShapeOf(2 * k + 1), FilledOf(2 * k + 1), kRiddleW * 0.75, kRiddleH / 2.0, 70, 5, chalk, 0.9);
  Stroke(canvas, kRiddleW / 2.0 - 24, kRiddleH / 2.0, kRiddleW / 2.0 + 24, kRiddleH / 2.0, 6, chalk, 0.9);
  Stroke(canvas, kRiddleW / 2.0, kRiddleH / 2.0 - 24, kRiddleW / 2.0, kRiddleH / 2.0 + 24, 6, chalk, 0.9);
  // Chalk dust along the strokes.
  for (int i = 0; i < 300; ++i) {
    const double x = ValueNoise(i * 1.3, 0.5, 911) * kRiddleW, y = ValueNoise(i * 2.1, 1.5, 913) * kRiddleH;
    canvas.FillDisc(x, y, 1.2, chalk, 0.15);
  }
  return canvas.ToImage();
}

Picture PaintChalk() {
  Canvas canvas(44, 20);
  canvas.ClearTransparent();
  canvas.FillRect(2, 5, 38, 10, Color{0.96, 0.96, 0.93}, 1);
  canvas.FillDisc(40, 10, 5, Color{0.90, 0.90, 0.88}, 1);
  canvas.FillRect(2, 12, 38, 3, Color{0.75, 0.75, 0.72}, 1);
  return canvas.ToImage();
}

// The board after the last riddle: a chalk tick.
Picture PaintTick() {
  Canvas canvas(160, 120);
  canvas.ClearTransparent();
  const Color chalk{0.93, 0.95, 0.92};
  Stroke(canvas, 20, 60, 60, 100, 9, chalk, 0.9);
  Stroke(canvas, 60, 100, 145, 15, 9, chalk, 0.9);
  return canvas.ToImage();
}

// Chalk on slate: short scratches of bright noise.
std::vector<int16_t> ChalkScratch() {
  const size_t count = static_cast<size_t>(kRoomSoundRate * 0.8);
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    const double stroke = 0.5 + 0.5 * std::sin(2 * kPi * 5 * t);
    const double noise = ValueNoise(i * 0.9, 0.5, 917) * 2 - 1;
    const double squeak = std::sin(2 * kPi * 2300 * t) * SmoothStep(0.85, 1.0, stroke);
    samples[i] = static_cast<int16_t>(2600 * stroke * (0.8 * noise + 0.2 * squeak));
  }
  return samples;
}

}  // namespace

Room RiddlesRoom() {
  Room room;
  room.location = "mg_riddles";
  room.title = "RIDDLES";
  AddBackground(room.pictures, "IMAGE_MG_RIDDLES_ROOM", "schoolroom.jpg", PaintSchoolroom());
  room.pictures.push_back({"IMAGE_MG_RIDDLES_CHALK", "chalk.png", PaintChalk()});
  room.pictures.push_back({"IMAGE_MG_RIDDLES_TICK", "tick.png", PaintTick()});
  for (int i = 0; i < 16; ++i)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_RIDDLES_TILE%d", i), Orvo::FormatString("tile%d.png", i), PaintTile(i)});
  for (int k = 0; k < 8; ++k)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_RIDDLES_RIDDLE%d", k), Orvo::FormatString("riddle%d.png", k), PaintRiddle(k)});
  room.sounds.push_back({"LOC_14_CHALK", "chalk", ChalkScratch()});
  room.sounds.push_back({"LOC_14_COUPLE", "couple", Sequence({{0.0, RingingNote(987.8, 0.6, 5)}, {0.09, RingingNote(1318.5, 0.8, 4)}})});

  std::string pieces;
  for (int i = 0; i < 16; ++i) {
    const int x = 512 - 350 + 100 * (kPlaceOf[i] % 8);
    const int y = 508 - kTile / 2 + 150 * (kPlaceOf[i] / 8);
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"object%d\" texture=\"IMAGE_MG_RIDDLES_TILE%d\">", i, i) +
              RoomStill(x, y, kTile, kTile) + "</object>\n";
  }
  for (int k = 0; k < 8; ++k)
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"riddle%d\" texture=\"IMAGE_MG_RIDDLES_RIDDLE%d\" _bShow=\"0\">", k, k) +
              RoomStill(kBoardX, kBoardY, kRiddleW, kRiddleH) + "</object>\n";
  // The chalk scratches across the board in four strokes, 1.6 s in all.
  std::string write = "<animation id=\"write\" ftl=\"0.1\">";
  const int path[5][2] = {{-250, -70}, {-60, 60}, {40, -60}, {150, 50}, {260, -40}};
  for (int s = 0; s < 5; ++s)
    write += Orvo::FormatString("<key frame=\"%d\" position=\"%d;%d\" quad=\"-4;-10;40;-10;40;10;-4;10\" angle=\"-0.5\"/>", 4 * s,
                                kBoardX + path[s][0], kBoardY + path[s][1]);
  write += "</animation>";
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_RIDDLES_ROOM">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="riddles" game_type="game_riddles" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="riddles_area" _VklBack="1">)" + RoomStill(512, 384, 800, 700) + R"(</object>
)" + pieces + R"(    <object type="sprite" id="chalk" texture="IMAGE_MG_RIDDLES_CHALK" _bShow="0">)" + write + R"(</object>
    <object type="sprite" id="winChalk" texture="IMAGE_MG_RIDDLES_TICK" _bShow="0"><animation id="tick" ftl="0.1"><key frame="0" position=")" +
                                            Orvo::FormatString("%d;%d", kBoardX, kBoardY) +
                                            R"(" quad="-80;-60;80;-60;80;60;-80;60" color="255,255,255,0"/><key frame="6" position=")" +
                                            Orvo::FormatString("%d;%d", kBoardX, kBoardY) +
                                            R"(" quad="-80;-60;80;-60;80;60;-80;60" color="255,255,255,255"/></animation></object>
    <object id="riddles_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
