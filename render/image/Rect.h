#pragma once

#include <algorithm>
#include <cstdint>

namespace Orvo {

// Integer rectangle; right = x + width and bottom = y + height are exclusive.
struct IntRect {
  int32_t mX = 0;
  int32_t mY = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;

  IntRect() = default;
  IntRect(int32_t x, int32_t y, int32_t width, int32_t height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

  // An overlap of exactly 0 keeps its position (rectangles that only touch);
  // a negative overlap gives the all-zero rectangle. Edges are summed in 64
  // bits so rectangles near the int range cannot wrap.
  IntRect Intersection(const IntRect& o) const {
    const int64_t left = std::max<int64_t>(mX, o.mX);
    const int64_t top = std::max<int64_t>(mY, o.mY);
    const int64_t right = std::min<int64_t>(int64_t{mX} + mWidth, int64_t{o.mX} + o.mWidth);
    const int64_t bottom = std::min<int64_t>(int64_t{mY} + mHeight, int64_t{o.mY} + o.mHeight);
    if (right - left < 0 || bottom - top < 0) return IntRect();
    return IntRect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                   static_cast<int32_t>(bottom - top));
  }

  bool Contains(int32_t x, int32_t y) const {
    return x >= mX && y >= mY && int64_t{x} < int64_t{mX} + mWidth && int64_t{y} < int64_t{mY} + mHeight;
  }

  bool operator==(const IntRect& o) const {
    return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
  }
  bool operator!=(const IntRect& o) const { return !(*this == o); }
};

// Destination rows mTop .. mBottom - 1 a drawing writes, and within them
// columns mLeft .. mRight - 1; all by default.
struct DrawnRows {
  int32_t mTop = INT32_MIN;
  int32_t mBottom = INT32_MAX;
  int32_t mLeft = INT32_MIN;
  int32_t mRight = INT32_MAX;
};

struct IntPoint {
  int32_t mX = 0;
  int32_t mY = 0;
};

struct RealRect {
  double mX = 0;
  double mY = 0;
  double mWidth = 0;
  double mHeight = 0;

  RealRect() = default;
  RealRect(double x, double y, double width, double height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

  RealRect Intersection(const RealRect& o) const {
    const double left = std::max(mX, o.mX);
    const double top = std::max(mY, o.mY);
    const double width = std::min(mX + mWidth, o.mX + o.mWidth) - left;
    const double height = std::min(mY + mHeight, o.mY + o.mHeight) - top;
    if (width < 0 || height < 0) return RealRect();
    return RealRect(left, top, width, height);
  }

  bool operator==(const RealRect& o) const {
    return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
  }
};

}  // namespace Orvo
