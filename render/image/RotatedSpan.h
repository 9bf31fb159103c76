#pragma once

// Span limits of the bilinear rotating blitters: which columns of a row keep
// their 2 x 2 source sample inside the source, in 16.16 fixed point.

#include <algorithm>
#include <cstdint>

namespace Orvo {

inline int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [first, last] so that the 2 x 2 sample at f + k * step stays inside
// a source extent of n pixels, first as the blit has always done (it keeps a
// pixel's margin on the leading side), then exactly, so that no rounding of
// the old formulas can reach past the source. isVertical selects the leading
// margin of the vertical axis. False when nothing is left.
inline bool NarrowSpan(int64_t f, int64_t step, int64_t n, bool isVertical, int64_t& first, int64_t& last) {
  const int64_t full = n * 65536;
  if (step < 0) {
    if (f < 0) return false;
    first = std::max(first, (full - f - 0x27FFF) / step);
    last = std::min(last, isVertical ? -(f / step) : (0x7FFF - f) / step);
  } else if (step > 0) {
    if ((f >> 16) >= n - 1) return false;
    first = std::max(first, (0x10000 - f) / step);
    last = std::min(last, (full - f - 0x17FFF) / step);
  } else if (f < 0 || f >= (n - 1) * 65536) {
    return false;
  }
  const int64_t hi = (n - 1) * 65536 - 1;
  if (hi < 0) return false;
  if (step > 0) {
    first = std::max(first, CeilDiv(-f, step));
    last = std::min(last, FloorDiv(hi - f, step));
  } else if (step < 0) {
    first = std::max(first, CeilDiv(hi - f, step));
    last = std::min(last, FloorDiv(-f, step));
  }
  return first <= last;
}

}  // namespace Orvo
