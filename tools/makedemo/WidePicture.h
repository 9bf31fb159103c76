#pragma once

// A scene's background painted for the 1280 x 768 scene: one canvas with the
// play area's columns at x 0 .. 1023 and the side strips beyond them, at
// x -128 .. -1 and 1024 .. 1151. A painter paints its background's layers
// (sky, walls, floors, shelves) over every column by their own formulas, so
// they run on past the play area's edges with no seam, then clips to the
// play area (ClipToPlayArea) before it paints the things in the room. The
// play area becomes the picture it always was, the strips a picture of
// their own that the scene shows beside it (WideScene.h).

#include <cmath>
#include <string>
#include <vector>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/GalleryPictures.h"
#include "tools/makedemo/WideScene.h"

namespace demo {

// A canvas of the scene's whole width, x starting at the left strip.
Canvas WideCanvas(int height = 768);
// Blend and the fills keep to the play area from now on.
void ClipToPlayArea(Canvas& canvas);

struct WidePicture {
  Picture play;   // 1024 x height
  Picture sides;  // kSidesPictureWidth x height: the right strip, then the left one
};
// The strips are stored right strip first: a decoder that smooths colour
// across neighbouring columns then does so at the scene's outer edges, not
// at the seams with the play area.
inline constexpr int kSidesPictureWidth = 256;
WidePicture SplitWide(const Canvas& canvas);
// The same of a kSceneWidth-wide picture, its left strip first; empty for a
// picture of another width.
WidePicture SplitWide(const ImageLib::Image& wide);

// The remainder of value by period, never negative: a repeating pattern
// (planks, bricks, stripes) runs on into the left strip's negative x as it
// does at positive x, where it is the plain remainder.
inline double Wrap(double value, double period) {
  const double r = std::fmod(value, period);
  return r < 0 ? r + period : r;
}

// The id and file of a background's side strips: "<id>_SIDES" and
// "<file name>_sides.<extension>".
std::string SidesId(const std::string& id);
std::string SidesFile(const std::string& file);

}  // namespace demo
