// The mask's room ("game_mask"): a plain plaster carnival mask on a table,
// four card stencils in trays on the right, four jars of paint and a brush
// below, and a small card on the wall showing the mask as it should end up.
// A stencil laid on its place over the mask, as it lies in its tray, lets
// paint through its holes: diamonds on the brow in red,
// a zigzag band above the eyes in green, arcs of dots under the eyes in gold
// and round patches on the cheeks in blue. The card's picture comes from the
// same shapes and the game's own rule for painting through, so the game's
// strokes can match it pixel for pixel.
//
// The game wins at 95 % of its fixed 80860 pixels matching the card, so a
// card that differs from the clean mask in 4043 pixels or fewer is matched
// with nothing painted at all. Every stencil therefore colours more than
// that on its own (red 4975, blue 5136, green 4512, gold 4982 mask pixels,
// no pixel by two stencils): leaving any one of them out loses.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// The mask (the game's "body"): 311 x 260 px, 80860 pixels, the game's
// fixed pixel total, its centre on the table at (kBodyX, kBodyY).
constexpr int kBodyW = 311;
constexpr int kBodyH = 260;
constexpr int kBodyX = 300;
constexpr int kBodyY = 330;
constexpr int kStencilW = 200;
constexpr int kStencilH = 150;
constexpr int kStencils = 4;
constexpr int kJars = 4;
constexpr int kTrayX[kStencils] = {630, 850, 630, 850};
constexpr int kTrayY[kStencils] = {190, 190, 370, 370};
// Where each stencil's middle goes on the mask. None lies there turned: the
// cheeks' patches look the same either way up, so a player could never see
// that a turn was wanted.
constexpr int kPlaceX[kStencils] = {300, 300, 300, 300};
constexpr int kPlaceY[kStencils] = {250, 414, 280, 360};
constexpr bool kPlaceTurned[kStencils] = {false, false, false, false};
// The jar each stencil's paint comes from (jar j loads brush j + 1).
constexpr int kStencilJar[kStencils] = {0, 2, 1, 3};
// The jars and the brush lying on the table stay left of the skip button and
// its timer bar (from x 920).
constexpr int kJarX = 450;
constexpr int kJarStep = 95;
constexpr int kJarY = 640;
constexpr int kBrushX = 850;
constexpr int kBrushY = 640;
constexpr int kTip = 30;
// The game's brush colours, 0xAARRGGBB: brush 1 red, 2 green, 3 blue, 4 gold.
constexpr std::array<uint32_t, 5> kBrushColors = {0u, 0xFFC92023u, 0xFF50A03Fu, 0xFF4660B7u, 0xFFF5CE5Du};
constexpr uint32_t kCleanPixel = 0x00FFFFFFu;

// The mask's outline: a rounded band with two eye holes and a notch for
// the nose. Body pixel coordinates, pixel centres.
bool OnMask(double x, double y) {
  const double u = (x - kBodyW / 2.0) / 151.0;
  const double v = (y - kBodyH / 2.0) / 127.0;
  if (std::pow(std::fabs(u), 2.4) + std::pow(std::fabs(v), 2.4) >= 1) return false;
  for (const double eye : {-70.0, 70.0}) {
    const double ex = (x - kBodyW / 2.0 - eye) / 42.0;
    const double ey = (y - kBodyH / 2.0 + 5) / 26.0;
    if (ex * ex + ey * ey < 1) return false;
  }
  const double nx = (x - kBodyW / 2.0) / 36.0;
  const double ny = (y - kBodyH) / 64.0;
  return nx * nx + ny * ny >= 1;
}

Picture PaintMask() {
  Canvas canvas(kBodyW, kBodyH);
  canvas.ClearTransparent();
  for (int y = 0; y < kBodyH; ++y)
    for (int x = 0; x < kBodyW; ++x) {
      int inside = 0;
      for (int s = 0; s < 16; ++s) inside += OnMask(x + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4) ? 1 : 0;
      if (inside == 0) continue;
      const double u = (x + 0.5 - kBodyW / 2.0) / 151.0;
      const double v = (y + 0.5 - kBodyH / 2.0) / 127.0;
      const double shade = 0.86 + 0.1 * Fractal(x / 18.0, y / 18.0, 3, 701) - 0.08 * (u * u + v * v);
      canvas.Blend(x, y, Scale(Color{0.98, 0.95, 0.88}, shade), inside / 16.0);
    }
  return canvas.ToImage();
}

// Where stencil i is open, in its picture's pixel centres.
bool StencilHole(int i, double x, double y) {
  switch (i) {
    case 0:  // five diamonds across the brow
      for (int k = 0; k < 5; ++k)
        if (std::fabs(x - (20 + 40 * k)) + std::fabs(y - 59) < 23) return true;
      return false;
    case 1:  // a round patch on each cheek
      for (const double cx : {40.0, 160.0}) {
        const double u = (x - cx) / 34;
        const double v = (y - 68) / 24;
        if (u * u + v * v < 1) return true;
      }
      return false;
    case 2: {  // a broad zigzag band
      const double phase = std::fmod(x, 32.0) / 16.0;
      const double centre = 74 + 6 * (phase < 1 ? phase * 2 - 1 : 3 - phase * 2);
      return std::fabs(y - centre) < 12 && x > 6 && x < kStencilW - 6;
    }
    default:  // nine dots in an arc under each eye, from its outer to its inner side
      for (const double ex : {30.0, 170.0})
        for (int k = 0; k < 9; ++k) {
          const double a = -0.3 + (M_PI + 0.6) * k / 8;
          if (std::hypot(x - (ex + 56 * std::cos(a)), y - (40 + 40 * std::sin(a))) < 12) return true;
        }
      return false;
  }
}

// The card the player moves (holes see-through) or its overlay (opaque
// card, holes of alpha 0), which decides where paint passes.
Picture PaintStencil(int i, bool overlay) {
  Canvas canvas(kStencilW, kStencilH);
  canvas.ClearTransparent();
  for (int y = 0; y < kStencilH; ++y)
    for (int x = 0; x < kStencilW; ++x) {
      int open = 0;
      for (int s = 0; s < 16; ++s) open += StencilHole(i, x + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4) ? 1 : 0;
      const double card = 1 - open / 16.0;
      if (overlay) {
        canvas.Blend(x, y, Color{0, 0, 0}, card);
        continue;
      }
      const bool edge = x < 4 || y < 4 || x >= kStencilW - 4 || y >= kStencilH - 4;
      const double grain = Fractal(x / 7.0 + i * 11, y / 7.0, 3, 703);
      const Color c = edge ? Color{0.45, 0.33, 0.20} : Scale(Color{0.80, 0.68, 0.48}, 0.85 + 0.2 * grain);
      canvas.Blend(x, y, c, card * 0.92);
    }
  if (!overlay) {
    // The stencil's number in a corner, so its tray is told apart.
    DrawGlyphText(canvas, Orvo::FormatString("%d", i + 1), 8, 8, 2, Color{0.35, 0.24, 0.14});
  }
  return canvas.ToImage();
}

// The mask as the game paints it when every stencil, on its place, is
// painted through all over in index order: a pixel takes a stencil's colour
// where the mask is not transparent and the stencil's overlay is open,
// mapped the game's way (a local point rounds to the texture pixel counted
// from the middle; half a turn turns the overlay round its middle).
Picture PaintReference(const ImageLib::Image& body, const std::array<Picture, kStencils>& overlays) {
  auto image = ImageLib::Image::Create(kBodyW, kBodyH);
  uint32_t* bits = image->GetBits();
  std::fill(bits, bits + kBodyW * kBodyH, kCleanPixel);
  for (int i = 0; i < kStencils; ++i) {
    const ImageLib::Image& overlay = *overlays[i];
    for (int y = 0; y < kBodyH; ++y)
      for (int x = 0; x < kBodyW; ++x) {
        if ((body.mBits[y * kBodyW + x] >> 24) == 0) continue;
        const int wx = x - kBodyW / 2 + kBodyX;
        const int wy = y - kBodyH / 2 + kBodyY;
        const int sx = (kPlaceTurned[i] ? kPlaceX[i] - wx : wx - kPlaceX[i]) + kStencilW / 2;
        const int sy = (kPlaceTurned[i] ? kPlaceY[i] - wy : wy - kPlaceY[i]) + kStencilH / 2;
        if (sx < 0 || sy < 0 || sx >= kStencilW || sy >= kStencilH) continue;
        if ((overlay.mBits[sy * kStencilW + sx] >> 24) >= 128) continue;
        bits[y * kBodyW + x] = kBrushColors[kStencilJar[i] + 1];
      }
  }
  return image;
}

Color ColourOf(uint32_t argb) {
  return Color{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0};
}

Picture PaintJar(int j) {
  Canvas canvas(76, 86);
  canvas.ClearTransparent();
  const Color glass{0.70, 0.78, 0.80};
  canvas.FillRect(8, 18, 60, 64, glass, 0.55);
  canvas.FillRect(14, 30, 48, 48, ColourOf(kBrushColors[j + 1]), 1);
  canvas.FillRect(4, 8, 68, 12, Color{0.35, 0.25, 0.15}, 1);
  canvas.FillRect(14, 36, 8, 34, Color{1, 1, 1}, 0.25);
  return canvas.ToImage();
}

// A brush as carried: the bristles' tip on the picture's middle (where
// the pointer is), the handle up and to the right.
Picture PaintBrush(int b) {
  Canvas canvas(100, 100);
  canvas.ClearTransparent();
  const Color wood{0.55, 0.32, 0.16};
  for (int k = 0; k < 44; ++k) canvas.FillDisc(62 + k * 0.75, 38 - k * 0.75, 5, wood, 1);
  canvas.FillDisc(60, 40, 7, Color{0.7, 0.7, 0.72}, 1);
  const Color bristle = b == 0 ? Color{0.85, 0.78, 0.62} : ColourOf(kBrushColors[b]);
  for (int k = 0; k < 14; ++k) canvas.FillDisc(50 + k * 0.7, 50 - k * 0.7, 9 - k * 0.2, bristle, 1);
  return canvas.ToImage();
}

Picture PaintBrushOnTable() {
  Canvas canvas(140, 36);
  canvas.ClearTransparent();
  canvas.FillRect(40, 14, 96, 9, Color{0.55, 0.32, 0.16}, 1);
  canvas.FillRect(30, 11, 14, 15, Color{0.7, 0.7, 0.72}, 1);
  canvas.FillTriangle(2, 18, 32, 8, 32, 28, Color{0.85, 0.78, 0.62}, 1);
  return canvas.ToImage();
}

Picture PaintTip() {
  Canvas canvas(kTip, kTip);
  canvas.ClearTransparent();
  canvas.FillRect(0, 0, kTip, kTip, Color{1, 1, 1}, 1);
  return canvas.ToImage();
}

Picture PaintRotate() {
  Canvas canvas(40, 40);
  canvas.ClearTransparent();
  const Color c{1.0, 0.92, 0.55};
  for (int k = 0; k < 40; ++k) {
    const double a = 0.4 + k * 0.13;
    canvas.FillDisc(20 + 13 * std::cos(a), 20 + 13 * std::sin(a), 2.6, c, 1);
  }
  canvas.FillTriangle(33, 10, 38, 22, 27, 21, c, 1);
  return canvas.ToImage();
}

WidePicture PaintTable() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      Color c = Scale(Color{0.24, 0.20, 0.26}, 0.75 + 0.35 * Fractal(x / 70.0, y / 70.0, 5, 711));  // the wall
      if (y > 110 && y < 700 && x > 20) c = Scale(Color{0.44, 0.28, 0.15}, 0.7 + 0.4 * Fractal(x / 240.0, y / 6.0, 4, 713));
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  // The trays: dark recesses a little larger than the stencils.
  for (int i = 0; i < kStencils; ++i)
    canvas.FillRect(kTrayX[i] - kStencilW / 2 - 8, kTrayY[i] - kStencilH / 2 - 8, kStencilW + 16, kStencilH + 16,
                    Color{0.16, 0.10, 0.06}, 0.85);
  // A cloth under the mask and a shelf under the jars.
  canvas.FillRect(kBodyX - 175, kBodyY - 150, 350, 300, Color{0.20, 0.28, 0.34}, 0.9);
  canvas.FillRect(kJarX - 50, kJarY + 36, kJarStep * (kJars - 1) + 100, 14, Color{0.30, 0.18, 0.10}, 1);
  // The frame of the card on the wall.
  canvas.FillRect(125, 560, 180, 150, Color{0.92, 0.88, 0.80}, 1);
  return SplitWide(canvas);
}

// The brush scratching over plaster, and a card laid down.
std::vector<int16_t> Scratch() { return Sequence({{0.0, Whoosh(0.25, 0.95, 717)}, {0.2, Whoosh(0.25, 0.9, 719)}}); }
std::vector<int16_t> CardFlip() { return Sequence({{0.0, Whoosh(0.07, 0.7, 721)}, {0.03, RingingNote(420, 0.1, 50)}}); }

}  // namespace

Room MaskRoom() {
  Room room;
  room.location = "mg_mask";
  room.title = "MASK";
  Picture body = PaintMask();
  std::array<Picture, kStencils> overlays;
  for (int i = 0; i < kStencils; ++i) overlays[i] = PaintStencil(i, true);
  Picture reference = PaintReference(*body, overlays);
  AddBackground(room.pictures, "IMAGE_MG_MASK_TABLE", "table.jpg", PaintTable());
  room.pictures.push_back({"IMAGE_MG_MASK_BODY", "body.png", std::move(body)});
  room.pictures.push_back({"IMAGE_MG_MASK_TEST", "test.png", std::move(reference)});
  for (int i = 0; i < kStencils; ++i) {
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_MASK_STENCIL%d", i), Orvo::FormatString("stencil%d.png", i),
                             PaintStencil(i, false)});
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_MASK_HOLES%d", i), Orvo::FormatString("holes%d.png", i),
                             std::move(overlays[i])});
  }
  for (int j = 0; j < kJars; ++j)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_MASK_JAR%d", j), Orvo::FormatString("jar%d.png", j), PaintJar(j)});
  for (int b = 0; b <= kJars; ++b)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_MASK_BRUSH%d", b), Orvo::FormatString("brush%d.png", b), PaintBrush(b)});
  room.pictures.push_back({"IMAGE_MG_MASK_LYING", "lying.png", PaintBrushOnTable()});
  room.pictures.push_back({"IMAGE_MG_MASK_TIP", "tip.png", PaintTip()});
  room.pictures.push_back({"IMAGE_MG_MASK_ROTATE", "rotate.png", PaintRotate()});
  room.sounds.push_back({"LOC3_1_DRAW_MASK", "scratch", Scratch()});
  room.sounds.push_back({"LOC3_1_USE_STENCIL", "card", CardFlip()});

  std::string pieces;
  for (int i = 0; i < kStencils; ++i) {
    pieces += Orvo::FormatString("    <object id=\"stencil_%d_pos\" _count=\"1\">", i) + RoomStill(0, 0, 0, 0) + "</object>\n";
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"pos_%d_0\" _angle=\"%s\" _setAngle=\"0\">", i,
                                 kPlaceTurned[i] ? "PI" : "0") +
              RoomStill(kPlaceX[i], kPlaceY[i], 60, 60) + "</object>\n";
  }
  for (int j = 0; j < kJars; ++j)
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"jar_%d\" texture=\"IMAGE_MG_MASK_JAR%d\">", j, j) +
              RoomStill(kJarX + kJarStep * j, kJarY, 76, 86) + "</object>\n";
  for (int i = 0; i < kStencils; ++i) {
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"stencil_%d\" texture=\"IMAGE_MG_MASK_STENCIL%d\">", i, i) +
              RoomStill(kTrayX[i], kTrayY[i], kStencilW, kStencilH) + "</object>\n";
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"stencil_a_%d\" texture=\"IMAGE_MG_MASK_HOLES%d\" _bShow=\"0\">", i, i) +
              RoomStill(kTrayX[i], kTrayY[i], kStencilW, kStencilH) + "</object>\n";
  }
  pieces += R"(    <object type="gameObject" id="brushOnTable" texture="IMAGE_MG_MASK_LYING">)" +
            RoomStill(kBrushX, kBrushY, 140, 36) + "</object>\n";
  for (int b = 0; b <= kJars; ++b)
    pieces += Orvo::FormatString("    <object type=\"gameObject\" id=\"brush_%d\" texture=\"IMAGE_MG_MASK_BRUSH%d\" _bShow=\"0\">", b, b) +
              RoomStill(kBrushX, kBrushY, 100, 100) + "</object>\n";
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_MASK_TABLE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="mask" game_type="game_mask" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="mask_area" _VklBack="1">)" + RoomStill(512, 384, 1000, 740) + R"(</object>
    <object type="sprite" id="reference" texture="IMAGE_MG_MASK_BODY">)" + RoomStill(215, 635, 156, 130) + R"(</object>
    <object type="gameObject" id="mask_test" texture="IMAGE_MG_MASK_TEST">)" + RoomStill(215, 635, 156, 130) + R"(</object>
    <object type="gameObject" id="body" texture="IMAGE_MG_MASK_BODY">)" + RoomStill(kBodyX, kBodyY, kBodyW, kBodyH) + R"(</object>
    <object type="sprite" id="brush_template" texture="IMAGE_MG_MASK_TIP" _bShow="0">)" + RoomStill(0, 0, kTip, kTip) + R"(</object>
    <object id="stencils" _count="4">)" + RoomStill(0, 0, 0, 0) + R"(</object>
    <object id="stencils_pos" _count="4">)" + RoomStill(0, 0, 0, 0) + R"(</object>
    <object id="brushes" _count="5">)" + RoomStill(0, 0, 0, 0) + R"(</object>
    <object id="jars" _count="4">)" + RoomStill(0, 0, 0, 0) + R"(</object>
)" + pieces + R"(    <object type="sprite" id="rotate" texture="IMAGE_MG_MASK_ROTATE" _bShow="0">)" + RoomStill(0, 0, 40, 40) + R"(</object>
    <object id="mask_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
