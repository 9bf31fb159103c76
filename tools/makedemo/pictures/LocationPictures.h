#pragma once

// The pictures of the bundled game's first two locations and of its
// interface: a forest glade with a stone arch leading on, a vaulted hall
// with an empty pedestal, a mushroom to find, the inventory panel, the hint
// button and the spark of flying items. Painted like the title picture.

#include "tools/makedemo/GalleryPictures.h"

namespace demo {

// Opaque backgrounds, laid out on a width x height plan and painted on
// past it by an eighth of its width on either side: a 1024-wide plan makes
// a 1280-wide picture, its side strips and play area (SplitWide).
Picture PaintGlade(int width, int height);
Picture PaintHall(int width, int height);
// Objects with alpha.
Picture PaintMushroom(int size);
Picture PaintHintButton(int size);
// The mini-games' skip button: the hint button's frame with a fast-forward
// sign, amber.
Picture PaintSkipButton(int size);
Picture PaintSpark(int size);
// A carved arrow pointing left or right.
Picture PaintArrow(int size, bool left);
// The panel strip along the bottom of the screen, opaque; width wide and
// painted on past it as the backgrounds are.
Picture PaintPanel(int width, int height);
// The cut-scenes' bar over the panel (and its twin at the top): black, with
// a thin dark-gold line along both long edges, opaque.
Picture PaintCinemaBar(int width, int height);
// The panel's hit area: white at the lowest alpha above none, so that it
// draws nothing one can see and still answers hit tests on every pixel.
Picture PaintHitArea(int width, int height);
// The inventory's empty cells across the centred area width and its arrow
// sockets on a transparent strip (arrowX: the sockets' distance from the middle).
Picture PaintInventoryCells(int width, int height, int areaWidth, int cells, int gap, int arrowX);
// A white glow fading out from the middle; a larger softness fades sooner.
Picture PaintGlow(int size, double softness);
// One of the nine pieces of the speech balloons' frame, corner x corner
// pixels, in the order the balloons name them by suffix.
enum class BalloonPiece { kLeftUp, kRightUp, kRightDown, kLeftDown, kLeft, kUp, kRight, kDown, kFill };
inline constexpr const char* kBalloonPieceSuffixes[] = {"lu", "ru", "rd", "ld", "lf", "up", "rt", "dn", "fill"};
Picture PaintBalloonPiece(int corner, BalloonPiece piece);

}  // namespace demo
