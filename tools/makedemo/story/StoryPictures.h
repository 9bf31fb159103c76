#pragma once

// The story's small things, painted from a few shapes in their own unit
// space: the objects to find, their icons and the clutter around them. The
// same painter draws an object's own picture and the look-alikes painted
// into a background, so what hides an object is of its colour and scale.

#include <cstdint>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/GalleryPictures.h"
#include "tools/makedemo/Noise.h"

namespace demo::story {

enum class Item {
  kAcorn, kSnail, kFeather, kRing, kCoin, kButton, kThimble, kSpoon, kKey,
  kQuill, kCandle, kDie, kGlove, kKeyBow, kKeyBit, kLeaf, kPebble, kGear, kNail, kBook,
};

// Draws in the item's unit square (-1..1 both ways) centred at (x, y), half
// width sx and half height sy, turned by angle (radians).
struct Pen {
  Canvas& canvas;
  double x, y, sx, sy, angle;
  void Disc(double u, double v, double r, const Color& c, double opacity = 1) const;
  void Tri(double u0, double v0, double u1, double v1, double u2, double v2, const Color& c, double opacity = 1) const;
  void Box(double u, double v, double w, double h, const Color& c, double opacity = 1) const;
};

// The item in its main colour (tint) and shades of it.
void DrawItem(const Pen& pen, Item item, const Color& tint);
// The item alone on a transparent w x h picture, with a faint dark rim so
// it reads on any ground once found. A click hits the picture's pixels that
// are not wholly transparent: hitMargin widens that area by so many pixels
// round the item with an invisible alpha, for thin items whose parts a
// player clicks between.
Picture PaintItem(Item item, int w, int h, const Color& tint, double angle = 0, int hitMargin = 0);

// Scatters count look-alikes of the items over the rectangle, each in a
// tint near one of the tints, sized size..size*1.4 (seeded, the same every
// run).
struct Clutter {
  const Item* items;
  int itemCount;
  const Color* tints;
  int tintCount;
};
void ScatterClutter(Canvas& canvas, const Clutter& clutter, int count, double left, double top, double right,
                    double bottom, double size, uint32_t seed);

// Plain black: the glade's cover while the opening is due.
Picture PaintCover(int w, int h);
// The glade's gap in the hedge to the garden: a dark leafy opening, round
// at the top, in the w x h box at left, top (the garden's side of it) or as
// a picture of its own (the glade's).
void PaintHedgeGapOn(Canvas& canvas, int left, int top, int w, int h);
Picture PaintHedgeGap(int w, int h);

// A tint varied by up to the amount per channel.
Color Vary(const Color& c, double amount, Random& random);

}  // namespace demo::story
