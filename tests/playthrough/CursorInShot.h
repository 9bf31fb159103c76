#pragma once

// Finding the game's drawn cursor in a screenshot: its picture pixel-exact
// with its top left corner at the pointer, the arrow's point on the
// pointer's pixel, and the tooltip's light text beside it. Shared by the
// replays that look for the cursor.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/image/files/ImageLib.h"

namespace Orvo {
namespace playthrough {

// The cursor picture's opaque pixels found in the screenshot with their top
// left corner at the pointer, of all its opaque pixels.
struct CursorFound {
  int32_t matching = 0;
  int32_t opaque = 0;
};

inline CursorFound FindCursor(const ImageLib::Image& shot, const ImageLib::Image& cursor, int32_t px, int32_t py) {
  CursorFound found;
  for (int y = 0; y < cursor.GetHeight(); ++y) {
    for (int x = 0; x < cursor.GetWidth(); ++x) {
      const uint32_t c = cursor.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(cursor.GetWidth()) + x];
      if ((c >> 24) != 0xFF) continue;
      ++found.opaque;
      const int sx = px + x;
      const int sy = py + y;
      if (sx < 0 || sy < 0 || sx >= shot.GetWidth() || sy >= shot.GetHeight()) continue;
      const uint32_t s = shot.GetBits()[static_cast<size_t>(sy) * static_cast<size_t>(shot.GetWidth()) + sx];
      if ((s & 0xFFFFFF) == (c & 0xFFFFFF)) ++found.matching;
    }
  }
  return found;
}

// The point of a cursor picture: the opaque pixel nearest its top left
// corner (the smallest x + y, then the smallest y). An arrow pointing up
// and left has its point there; the game puts the picture's top left pixel
// at the pointer, so that pixel is where a click lands.
struct CursorPoint {
  int32_t x = -1;
  int32_t y = -1;
  uint32_t colour = 0;  // 0xRRGGBB
};

inline CursorPoint FindCursorPoint(const ImageLib::Image& cursor) {
  CursorPoint point;
  for (int sum = 0; sum < cursor.GetWidth() + cursor.GetHeight() - 1 && point.x < 0; ++sum) {
    for (int y = 0; y <= sum && y < cursor.GetHeight(); ++y) {
      const int x = sum - y;
      if (x >= cursor.GetWidth()) continue;
      const uint32_t c = cursor.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(cursor.GetWidth()) + x];
      if ((c >> 24) != 0xFF) continue;
      point = CursorPoint{x, y, c & 0xFFFFFF};
      break;
    }
  }
  return point;
}

// The screenshot's pixel at the pointer (0xRRGGBB; 0 off the picture).
inline uint32_t PixelAt(const ImageLib::Image& shot, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= shot.GetWidth() || y >= shot.GetHeight()) return 0;
  return shot.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(shot.GetWidth()) + x] & 0xFFFFFF;
}

// Bright pixels (the tooltip's light text) in a band through the pointer,
// right of the cursor picture: the text goes under the cursor, or above it
// near the window's bottom.
inline int32_t BrightBeside(const ImageLib::Image& shot, int32_t px, int32_t py) {
  int32_t bright = 0;
  for (int y = std::max(py - 40, 0); y < std::min(py + 70, shot.GetHeight()); ++y) {
    for (int x = std::max(px + 34, 0); x < std::min(px + 300, shot.GetWidth()); ++x) {
      const uint32_t p = shot.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(shot.GetWidth()) + x];
      if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 600) ++bright;
    }
  }
  return bright;
}

}  // namespace playthrough
}  // namespace Orvo
