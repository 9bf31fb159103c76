/*
 * Cuts a scene-wide picture into the play area and a second picture holding both side strips, and
 * derives the strips' id and file name. Painters start from WideCanvas, whose left edge the canvas
 * overload of SplitWide checks before it hands the image to the row-copying one.
 */
#include "tools/makedemo/WidePicture.h"

#include <algorithm>

#include "tools/makedemo/WideScene.h"

namespace demo {

Canvas WideCanvas(int height) { return Canvas(-kSideWidth, kSceneWidth, height); }

void ClipToPlayArea(Canvas& canvas) { canvas.ClipColumns(0, kPlayWidth); }

WidePicture SplitWide(const ImageLib::Image& wide) {
  // The copies below fill each strips row with exactly two side widths.
  static_assert(kSidesPictureWidth == 2 * kSideWidth);
  const int height = wide.GetHeight();
  WidePicture out;
  if (wide.GetWidth() != kSceneWidth) return out;
  out.play = ImageLib::Image::Create(kPlayWidth, height);
  out.sides = ImageLib::Image::Create(kSidesPictureWidth, height);
  if (!out.play || !out.sides) return {};
  const uint32_t* bits = wide.GetBits();
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = bits + static_cast<size_t>(y) * kSceneWidth;
    std::copy(row + kSideWidth, row + kSideWidth + kPlayWidth, out.play->GetBits() + static_cast<size_t>(y) * kPlayWidth);
    uint32_t* sides = out.sides->GetBits() + static_cast<size_t>(y) * kSidesPictureWidth;
    // The right strip goes to columns 0..127, the left one to 128..255.
    std::copy(row + kSideWidth + kPlayWidth, row + kSceneWidth, sides);
    std::copy(row, row + kSideWidth, sides + kSideWidth);
  }
  return out;
}

WidePicture SplitWide(const Canvas& canvas) {
  const auto wide = canvas.ToImage();
  if (!wide || canvas.Left() != -kSideWidth) return {};
  return SplitWide(*wide);
}

std::string SidesId(const std::string& id) { return id + "_SIDES"; }

std::string SidesFile(const std::string& file) {
  const size_t dot = file.rfind('.');
  // The suffix goes before the last dot: "backdrop.jpg" becomes "backdrop_sides.jpg".
  return dot == std::string::npos ? file + "_sides" : file.substr(0, dot) + "_sides" + file.substr(dot);
}

}  // namespace demo
