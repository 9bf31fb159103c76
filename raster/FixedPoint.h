#pragma once

#include "raster/RasterIsa.h"
#include <cstdint>

// 16.16 fixed-point helpers of the triangle walk. Everything that may wrap
// is formed in unsigned types; the conversions back to signed are modular.
namespace Orvo {
inline namespace SILVA_RASTER_ISA {

// Floor of a 16.16 value, toward minus infinity for negative values too.
inline int32_t FixedFloor(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFF0000u); }

// Ceiling of a 16.16 value as a row or column number.
inline int32_t FixedCeilToInt(int32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) + 0xFFFFu) >> 16;
}

// 2^48 / d, truncated toward zero; d is never 0.
inline int64_t FixedReciprocal(int64_t d) { return (int64_t{1} << 48) / d; }

// The high 32 bits of the low 64 bits of a × b.
inline int32_t MulHigh32(int64_t a, int64_t b) {
  const uint64_t product = static_cast<uint64_t>(a) * static_cast<uint64_t>(b);
  return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
}

// a·b >> 16: the low 32 bits of the 64-bit product shifted arithmetically.
inline int32_t MulShift16(int64_t a, int64_t b) {
  const int64_t product = static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(product >> 16)));
}

// Wrapping 32-bit addition and subtraction.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Slope of a quantity along an edge: (delta · 2^48/d) >> 32, delta being the
// 32-bit difference sign-extended.
inline int32_t EdgeSlope(int32_t delta, int64_t reciprocal) { return MulHigh32(delta, reciprocal); }

// Whether an x slope of the edge is exact: the true difference fits 32 bits
// and the full product fits 64. Otherwise the stepped x means nothing and
// the walk keeps its spans inside the triangle's x range.
inline bool EdgeSlopeIsExact(int64_t x0, int64_t x1, int64_t reciprocal) {
  const int64_t delta = x1 - x0;
  if (delta < INT32_MIN || delta > INT32_MAX) return false;
  const __int128 product = static_cast<__int128>(delta) * reciprocal;
  return product >= INT64_MIN && product <= INT64_MAX;
}

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
