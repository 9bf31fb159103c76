#pragma once

// Pixel arithmetic shared by the software drawing routines of MemoryImage.
// Not part of the public interface.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "render/image/memory/MemoryImage.h"
#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"

namespace Orvo {
namespace pixels {

inline uint32_t A(uint32_t p) { return p >> 24; }
inline uint32_t R(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint32_t G(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint32_t B(uint32_t p) { return p & 0xFF; }
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
inline int32_t Saturate(int32_t v) { return v > 255 ? 255 : v; }

// Colours come from data: channels outside 0..255 would make the blending
// divide by zero or spill into the neighbouring channel.
struct Color {
  int32_t r, g, b, a;
  explicit Color(const RgbaColor& c)
      : r(std::clamp(c.mRed, 0, 255)),
        g(std::clamp(c.mGreen, 0, 255)),
        b(std::clamp(c.mBlue, 0, 255)),
        a(std::clamp(c.mAlpha, 0, 255)) {}
  bool IsWhite() const { return r == 255 && g == 255 && b == 255 && a == 255; }
  uint32_t Packed() const {
    return Pack(static_cast<uint32_t>(a), static_cast<uint32_t>(r), static_cast<uint32_t>(g),
                static_cast<uint32_t>(b));
  }
};

// The "over" step: colour (r, g, b) with weight a onto d, accumulating alpha.
// A weight of 0 onto a transparent pixel leaves it as it is.
inline void Over(uint32_t& d, int32_t r, int32_t g, int32_t b, int32_t a) {
  const int32_t da = static_cast<int32_t>(A(d));
  const int32_t na = da + (255 - da) * a / 255;
  if (na <= 0) return;
  const int32_t w = a * 255 / na;
  const int32_t nr = (static_cast<int32_t>(R(d)) * (256 - w) + r * w) / 256;
  const int32_t ng = (static_cast<int32_t>(G(d)) * (256 - w) + g * w) / 256;
  const int32_t nb = (static_cast<int32_t>(B(d)) * (256 - w) + b * w) / 256;
  d = Pack(static_cast<uint32_t>(na), static_cast<uint32_t>(nr), static_cast<uint32_t>(ng),
           static_cast<uint32_t>(nb));
}

// Truncates toward zero like a C cast, but NaN and values beyond the int
// range (from data) are pinned instead of being undefined.
inline int32_t ToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The part of a rectangle that lies inside a w x h image.
inline IntRect ClipToImage(const IntRect& r, int32_t w, int32_t h) {
  IntRect c = r.Intersection(IntRect(0, 0, w, h));
  if (c.mWidth <= 0 || c.mHeight <= 0) return IntRect();
  return c;
}

// A rotated blit reads only the part of its source rectangle inside the
// source image; the placement and the rotation centre move by the cut, so
// every pixel stays where it would have been. Empty when nothing is inside.
inline IntRect CutRotatedSource(const IntRect& sourceRect, int32_t w, int32_t h, float& x, float& y, float& centerX,
                                float& centerY) {
  const IntRect sr = ClipToImage(sourceRect, w, h);
  if (sr.mWidth <= 0) return sr;
  const float cutX = static_cast<float>(int64_t{sr.mX} - sourceRect.mX);
  const float cutY = static_cast<float>(int64_t{sr.mY} - sourceRect.mY);
  x += cutX;
  y += cutY;
  centerX -= cutX;
  centerY -= cutY;
  return sr;
}

// Reads a source image's pixels from its palette form when it has one, else
// from its bits, without building the bits.
struct SourcePixels {
  const uint32_t* bits = nullptr;
  const uint32_t* palette = nullptr;
  const uint8_t* indices = nullptr;
  size_t width = 0;

  explicit SourcePixels(MemoryImage* image) : width(static_cast<size_t>(image->GetWidth())) {
    if (image->GetPalette() && image->GetIndices()) {
      palette = image->GetPalette();
      indices = image->GetIndices();
    } else {
      bits = image->GetBits();
    }
  }
  bool Valid() const { return bits || indices; }
  uint32_t At(size_t i) const { return bits ? bits[i] : palette[indices[i]]; }
  uint32_t At(int32_t x, int32_t y) const {
    return At(static_cast<size_t>(y) * width + static_cast<size_t>(x));
  }
};

}  // namespace pixels
}  // namespace Orvo
