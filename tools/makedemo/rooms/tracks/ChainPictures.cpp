// Painting of the chain rooms' shelf and elements: simple silhouettes of
// discs, triangles and boxes in flat colours with a soft shade, the same on
// every run.

#include "tools/makedemo/rooms/tracks/ChainPictures.h"

#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"

namespace demo {

namespace {

// Paints the pictures for a shelf puzzle and builds the ids and animation text that scene builders
// need to place them. AddChainPictures is the way in for the pictures: it runs the painters and
// files each result under an id made from the caller's prefix. ChainElementImage and
// ChainPartImage form those ids both here and for the scene text, which keeps pictures and
// references in step. ChainHop stands apart and only writes text. Element numbers 0 to 7 tie
// PaintElement's cases to the id tables of the rooms.
constexpr int kS = kChainElementSize;

// The board's top follows from the elements' size: they are centred on y 430 and 64 high, so their
// feet reach 430 + 32 = 462, where the wood begins. Changing kChainShelfY or kChainElementSize
// moves board and digits along. The painted digits count from 1, while place p counts from 0.
WidePicture PaintShelfRoom() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 40.0, y / 40.0, 4, 901);
      Color c = Scale(Color{0.30, 0.34, 0.40}, 0.75 + 0.35 * grain);  // dusk-blue wall
      const int board = kChainShelfY + kS / 2;
      if (y > board && y < board + 20) c = Scale(Color{0.46, 0.30, 0.16}, 0.7 + 0.4 * Fractal(x / 3.0, y / 20.0, 3, 903));
      // Eight rows of wall right under the board, y 482 to 489, are darkened as its shadow.
      if (y >= board + 20 && y < board + 28) c = Scale(c, 0.55);
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  // Faint numbers under the places.
  for (int p = 0; p < kChainPlaces; ++p)
    DrawGlyphText(canvas, Orvo::FormatString("%d", p + 1), ChainPlaceX(p) - 6, kChainShelfY + kS / 2 + 5, 2,
                  Color{0.95, 0.85, 0.60});
  return SplitWide(canvas);
}

// Element k's silhouette on a transparent square.
Picture PaintElement(int k) {
  Canvas c(kS, kS);
  c.ClearTransparent();
  // The middle of the square, 32. Shapes are set out from it, so offsets must stay within 32
  // either way to remain on the canvas.
  const double m = kS / 2.0;
  // The case order has to match the name tables of the rooms, which use the same k for id and
  // picture.
  switch (k) {
    case 0: {  // fish
      const Color body{0.85, 0.60, 0.20};
      c.FillDisc(m - 4, m, 20, body, 1);
      c.FillDisc(m + 8, m, 14, body, 1);
      c.FillTriangle(m - 20, m, m - 31, m - 14, m - 31, m + 14, Scale(body, 0.8), 1);
      c.FillDisc(m + 14, m - 4, 3, Color{0.1, 0.1, 0.1}, 1);
      // Six scales in a zigzag: even ones lie at m + 6, odd ones at m - 2.
      for (int s = 0; s < 6; ++s) c.FillDisc(m - 10 + 5 * s, m + 6 - (s % 2) * 8, 2, Color{1, 0.9, 0.5}, 1);
      break;
    }
    case 1: {  // couple statue
      const Color stone{0.78, 0.76, 0.70};
      c.FillRect(m - 20, m - 8, 16, 34, stone, 1);
      c.FillRect(m + 4, m - 8, 16, 34, Scale(stone, 0.9), 1);
      c.FillDisc(m - 12, m - 16, 8, stone, 1);
      c.FillDisc(m + 12, m - 16, 8, Scale(stone, 0.9), 1);
      c.FillRect(m - 26, m + 24, 52, 6, Scale(stone, 0.7), 1);
      // Hand in hand: the middle, where a player clicks, is stone too.
      c.FillRect(m - 6, m - 4, 12, 8, Scale(stone, 0.95), 1);
      break;
    }
    case 2: {  // water gourd
      const Color gourd{0.55, 0.70, 0.30};
      c.FillDisc(m, m + 10, 20, gourd, 1);
      c.FillDisc(m, m - 14, 11, gourd, 1);
      c.FillRect(m - 3, m - 30, 6, 8, Color{0.45, 0.30, 0.15}, 1);
      c.FillDisc(m - 7, m + 4, 5, Color{1, 1, 0.8}, 0.35);
      break;
    }
    case 3: {  // boat
      const Color wood{0.55, 0.33, 0.16};
      // Two triangles sharing a diagonal make the four-cornered hull, 56 wide at the top and 36 at
      // the keel.
      c.FillTriangle(m - 28, m + 8, m + 28, m + 8, m + 18, m + 22, wood, 1);
      c.FillTriangle(m - 28, m + 8, m - 18, m + 22, m + 18, m + 22, wood, 1);
      c.FillRect(m - 1.5, m - 26, 3, 34, Scale(wood, 0.7), 1);
      c.FillTriangle(m + 2, m - 24, m + 2, m + 4, m + 22, m + 4, Color{0.92, 0.90, 0.82}, 1);
      break;
    }
    case 4: {  // birds' branch (the birds are parts of their own)
      const Color bark{0.40, 0.28, 0.18};
      c.FillRect(4, m + 14, kS - 8, 6, bark, 1);
      // The perch runs up between the birds, so a click on the middle
      // takes the branch.
      c.FillRect(m - 4, m - 10, 8, 40, bark, 1);
      break;
    }
    case 5: {  // skull
      const Color bone{0.92, 0.90, 0.80};
      c.FillDisc(m, m - 4, 20, bone, 1);
      c.FillRect(m - 11, m + 10, 22, 14, bone, 1);
      // Eyes and nose come after the bone, which would otherwise cover them.
      c.FillDisc(m - 8, m - 4, 6, Color{0.1, 0.1, 0.1}, 1);
      c.FillDisc(m + 8, m - 4, 6, Color{0.1, 0.1, 0.1}, 1);
      c.FillTriangle(m, m + 2, m - 3, m + 8, m + 3, m + 8, Color{0.1, 0.1, 0.1}, 1);
      break;
    }
    case 6: {  // statue
      const Color bronze{0.60, 0.45, 0.25};
      c.FillRect(m - 10, m - 10, 20, 34, bronze, 1);
      c.FillDisc(m, m - 18, 9, bronze, 1);
      c.FillRect(m + 8, m - 8, 14, 5, bronze, 1);  // an arm held out
      c.FillRect(m - 20, m + 24, 40, 6, Scale(bronze, 0.7), 1);
      break;
    }
    // Takes 7, and also any number outside 0 to 6.
    default: {  // jaws
      const Color gum{0.70, 0.25, 0.30};
      c.FillRect(m - 28, m - 22, 56, 10, gum, 1);
      c.FillRect(m - 28, m + 12, 56, 10, gum, 1);
      // Six teeth of 9.3 px fill 55.8 of the 56 px gum. Upper and lower tips meet at m, so the
      // bite looks closed.
      for (int t = 0; t < 6; ++t) {
        const double x = m - 28 + 9.3 * t;
        c.FillTriangle(x, m - 12, x + 9.3, m - 12, x + 4.6, m, Color{0.97, 0.96, 0.90}, 1);
        c.FillTriangle(x, m + 12, x + 9.3, m + 12, x + 4.6, m, Color{0.97, 0.96, 0.90}, 1);
      }
      break;
    }
  }
  return c.ToImage();
}

// The disc stays 1 px clear of the edge. For size 18 it has radius 8 about (9, 9), with a
// half-opaque shine of radius 3 at (6, 6), up and to the left.
Picture PaintDisc(int size, const Color& color, const Color& shine) {
  Canvas c(size, size);
  c.ClearTransparent();
  c.FillDisc(size / 2.0, size / 2.0, size / 2.0 - 1, color, 1);
  c.FillDisc(size / 2.0 - size / 6.0, size / 2.0 - size / 6.0, size / 6.0, shine, 0.5);
  return c.ToImage();
}

Picture PaintPumpkin(int k) {
  Canvas c(30, 30);
  c.ClearTransparent();
  // k runs from 0 to 3, so k / 3.0 goes exactly from the first colour to the second; more pumpkins
  // would need another divisor.
  const Color orange = Mix(Color{0.95, 0.55, 0.10}, Color{0.85, 0.35, 0.05}, k / 3.0);
  c.FillDisc(9, 17, 9, orange, 1);
  c.FillDisc(21, 17, 9, orange, 1);
  c.FillDisc(15, 17, 10, Scale(orange, 1.1), 1);
  c.FillRect(14, 3, 3, 6, Color{0.30, 0.45, 0.15}, 1);
  // k + 1 notches tell the pumpkins apart.
  for (int i = 0; i <= k; ++i) c.FillDisc(8 + 5 * i, 22, 1.5, Color{0.3, 0.15, 0.0}, 1);
  return c.ToImage();
}

Picture PaintBag() {
  Canvas c(kS, kS);
  c.ClearTransparent();
  const Color cloth{0.68, 0.55, 0.35};
  c.FillDisc(kS / 2.0, kS / 2.0 + 8, 22, cloth, 1);
  c.FillTriangle(kS / 2.0 - 10, kS / 2.0 - 10, kS / 2.0 + 10, kS / 2.0 - 10, kS / 2.0, kS / 2.0 + 4, cloth, 1);
  c.FillRect(kS / 2.0 - 12, kS / 2.0 - 14, 24, 5, Color{0.35, 0.20, 0.10}, 1);
  return c.ToImage();
}

Picture PaintSpot() {
  Canvas c(40, 40);
  c.ClearTransparent();
  // At radius 16 a step of 2 degrees is about 0.56 px, so the discs overlap heavily and build up
  // to a nearly solid ring.
  for (int a = 0; a < 360; a += 2) {
    const double t = a * 3.14159265 / 180;
    c.FillDisc(20 + 16 * std::cos(t), 20 + 16 * std::sin(t), 2, Color{1.0, 0.95, 0.6}, 0.8);
  }
  return c.ToImage();
}

Picture PaintZone() {
  Canvas c(90, 90);
  c.ClearTransparent();
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 90; ++x) {
      const double d = std::hypot(x - 45.0, y - 45.0);
      // Faint even at the centre, 0.25, and half that at 22.5 px. The clamp matters in the
      // corners, where d reaches about 63 and 1 - d / 45 turns negative.
      c.Blend(x, y, Color{1.0, 0.9, 0.5}, 0.25 * Clamp01(1 - d / 45));
    }
  return c.ToImage();
}

}  // namespace

// Place 0 is at x 100 and place 11 at 925. The 75 px step leaves 11 px between neighbouring 64 px
// elements. p is not checked.
int ChainPlaceX(int p) { return 100 + 75 * p; }

std::string ChainElementImage(const std::string& prefix, int element) {
  return Orvo::FormatString("%s_E%d", prefix, element);
}

std::string ChainPartImage(const std::string& prefix, const std::string& part) { return prefix + "_" + part; }

// Only the ids carry the prefix; the file names are the same whichever room calls. The room's
// existing pictures and sounds are kept, as this only adds.
void AddChainPictures(Room& room, const std::string& prefix) {
  AddBackground(room.pictures, prefix + "_SHELF", "shelf.jpg", PaintShelfRoom());
  for (int k = 0; k < 8; ++k)
    room.pictures.push_back({ChainElementImage(prefix, k), Orvo::FormatString("element%d.png", k), PaintElement(k)});
  for (int k = 0; k < 4; ++k)
    room.pictures.push_back(
        {ChainPartImage(prefix, Orvo::FormatString("PUMPKIN%d", k)), Orvo::FormatString("pumpkin%d.png", k), PaintPumpkin(k)});
  // The good and bad versions of a part share one size, so either can stand at the same spot with
  // the same quad.
  room.pictures.push_back({ChainPartImage(prefix, "WATER_GOOD"), "water_good.png", PaintDisc(18, Color{0.3, 0.6, 0.95}, Color{1, 1, 1})});
  room.pictures.push_back({ChainPartImage(prefix, "WATER_BAD"), "water_bad.png", PaintDisc(18, Color{0.45, 0.40, 0.30}, Color{0.8, 0.8, 0.6})});
  room.pictures.push_back({ChainPartImage(prefix, "BALL_GOOD"), "ball_good.png", PaintDisc(20, Color{0.95, 0.80, 0.25}, Color{1, 1, 0.9})});
  room.pictures.push_back({ChainPartImage(prefix, "BALL_BAD"), "ball_bad.png", PaintDisc(20, Color{0.35, 0.35, 0.38}, Color{0.8, 0.8, 0.8})});
  room.pictures.push_back({ChainPartImage(prefix, "BIRD"), "bird.png", PaintDisc(20, Color{0.25, 0.30, 0.55}, Color{0.8, 0.85, 1})});
  room.pictures.push_back({ChainPartImage(prefix, "HEAD"), "head.png", PaintDisc(12, Color{0.80, 0.30, 0.20}, Color{1, 0.8, 0.6})});
  room.pictures.push_back({ChainPartImage(prefix, "BAG"), "bag.png", PaintBag()});
  room.pictures.push_back({ChainPartImage(prefix, "SPOT"), "spot.png", PaintSpot()});
  room.pictures.push_back({ChainPartImage(prefix, "ZONE"), "zone.png", PaintZone()});
}

std::string ChainHop(int x, int y, int w, int h) {
  char text[600];
  // Taking r and b as the remainder keeps odd sizes exact: w = 35 gives -17 to 18, still 35 wide.
  const int l = -w / 2, t = -h / 2, r = w - w / 2, b = h - h / 2;
  // The text fits whatever the numbers are: 175 fixed characters and 30 integers of at most 11
  // make 505. Another key could need 154 more, past the 600, and snprintf would then cut the text
  // short. The last key repeats the first, so the hop ends where it began.
  std::snprintf(text, sizeof text,
                "<animation id=\"run\" ftl=\"0.05\">"
                "<key frame=\"0\" position=\"%d;%d\" quad=\"%d;%d;%d;%d;%d;%d;%d;%d\"/>"
                "<key frame=\"2\" position=\"%d;%d\" quad=\"%d;%d;%d;%d;%d;%d;%d;%d\"/>"
                "<key frame=\"4\" position=\"%d;%d\" quad=\"%d;%d;%d;%d;%d;%d;%d;%d\"/>"
                "</animation>",
                x, y, l, t, r, t, r, b, l, b, x, y - 12, l, t, r, t, r, b, l, b, x, y, l, t, r, t, r, b, l, b);
  return text;
}

}  // namespace demo
