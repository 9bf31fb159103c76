#pragma once

#include <algorithm>
#include <cstdint>

#include "raster/RasterIsa.h"

// Vector forms of the commonest per-pixel steps: the plain copy and the
// nearest blend with no modulator or a constant tint, into ARGB and X888
// pixels, four pixels at a time in SSE2 (the baseline) and SSE4.1, eight in
// AVX2. Channels travel in 16-bit lanes, where every product of two 8-bit
// quantities fits, so each lane computes exactly what the scalar step does.
// Pixels that need the ARGB blend's division (a destination that is not
// opaque, or a zero source alpha) go through the scalar step instead.
#if defined(__SSE2__) && !defined(SILVA_RASTER_PLAIN)
#include <immintrin.h>
#define SILVA_RASTER_QUADS 1
#else
#define SILVA_RASTER_QUADS 0
#endif

namespace Orvo {
inline namespace SILVA_RASTER_ISA {

#if SILVA_RASTER_QUADS

#if defined(__AVX2__)
// Eight pixels in one 256-bit vector; packs and unpacks work within each
// 128-bit half, which keeps every pixel's lanes together.
struct Lanes {
  using Vec = __m256i;
  static constexpr int kPixels = 8;
  static constexpr uint32_t kAllBits = 0xFFFFFFFFu;
  static Vec Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  // The first n (0..8) words, the rest clear; masked lanes are never touched.
  static Vec FirstMask(int32_t n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  static Vec LoadFirst(const uint32_t* p, int32_t n) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), FirstMask(n));
  }
  static void StoreFirst(uint32_t* p, Vec v, int32_t n) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), FirstMask(n), v);
  }
  static Vec Zero() { return _mm256_setzero_si256(); }
  // The u of eight pixels in a row, u + i × du for i = 0..7, and the step to
  // the next eight (the sums wrap as the span's 32-bit coordinates do).
  struct Columns {
    __m256i u;
    __m256i step;
  };
  static Columns StartColumns(uint32_t u, uint32_t du) {
    const __m256i steps = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                             _mm256_set1_epi32(static_cast<int>(du)));
    return {_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), steps),
            _mm256_set1_epi32(static_cast<int>(du * 8u))};
  }
  // row[u >> 16] for the eight pixels, then the columns step on; the caller
  // keeps the columns inside the row.
  static Vec GatherNext(const uint32_t* row, Columns& columns) {
    const __m256i at = _mm256_srli_epi32(columns.u, 16);
    columns.u = _mm256_add_epi32(columns.u, columns.step);
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), at, 4);
  }
  // With at most one column a pixel (du up to 1.0), the eight pixels' texels
  // are among the eight from the first one's column on, or, near the row's
  // end, among the row's last eight (from column lastWindow on): one load and
  // one lane permutation pick them, where a gather is slow on some
  // processors. The first pixel's column is inside the row; lanes whose
  // column lies past the row's end get some texel of those eight.
  static constexpr bool kNeighbourColumns = true;
  static Vec NeighbourNext(const uint32_t* row, Columns& columns, uint32_t lastWindow) {
    uint32_t first;
    const Vec picks = NeighbourPicks(columns, lastWindow, first);
    return PickNeighbours(row, first, picks);
  }
  // NeighbourNext in two halves: where the load goes and which lanes it
  // picks, then the load and the picking.
  static Vec NeighbourPicks(Columns& columns, uint32_t lastWindow, uint32_t& first) {
    const __m256i at = _mm256_srli_epi32(columns.u, 16);
    first = std::min(static_cast<uint32_t>(_mm256_cvtsi256_si32(at)), lastWindow);
    columns.u = _mm256_add_epi32(columns.u, columns.step);
    return _mm256_sub_epi32(at, _mm256_set1_epi32(static_cast<int>(first)));
  }
  static Vec PickNeighbours(const uint32_t* row, uint32_t first, Vec picks) {
    return _mm256_permutevar8x32_epi32(Load(row + first), picks);
  }
  // The same for the first n (0..8) pixels only, the rest clear and unread.
  static Vec GatherFirst(const uint32_t* row, const Columns& columns, int32_t n) {
    return _mm256_mask_i32gather_epi32(Zero(), reinterpret_cast<const int*>(row), _mm256_srli_epi32(columns.u, 16),
                                       FirstMask(n), 4);
  }
  // NearestTexel for the first n (0..8) pixels of a span stepping (u, v) by
  // (du, dv): the index in wrapping 32-bit arithmetic, read only below the
  // texel count; the other lanes, and the rest, clear.
  static constexpr bool kGuardedGather = true;
  static Vec GatherGuarded(const uint32_t* bits, uint32_t texelCount, uint32_t width, uint32_t u, uint32_t v,
                           uint32_t du, uint32_t dv, int32_t n) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i us = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                        _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(du))));
    const __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                        _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(dv))));
    const __m256i index = _mm256_add_epi32(
        _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(width)), _mm256_srli_epi32(vs, 16)),
        _mm256_srli_epi32(us, 16));
    // index < texelCount, unsigned: both moved by 2^31 and compared signed.
    const __m256i bias = _mm256_set1_epi32(INT32_MIN);
    const __m256i inside = _mm256_cmpgt_epi32(_mm256_xor_si256(_mm256_set1_epi32(static_cast<int>(texelCount)), bias),
                                              _mm256_xor_si256(index, bias));
    return _mm256_mask_i32gather_epi32(Zero(), reinterpret_cast<const int*>(bits), index,
                                       _mm256_and_si256(inside, FirstMask(n)), 4);
  }
  // The same for two spans side by side, pixels first + 0..7 of the row
  // they make: pixel p reads span a's (u, v) stepped p times while p < na,
  // else span b's stepped p - na times; pixels from na + nb on stay clear.
  struct SpanSteps {
    uint32_t u, v, du, dv;
  };
  static Vec GatherGuardedPair(const uint32_t* bits, uint32_t texelCount, uint32_t width, const SpanSteps& a,
                               int32_t na, const SpanSteps& b, int32_t nb, int32_t first) {
    const __m256i pixel = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i inA = _mm256_cmpgt_epi32(_mm256_set1_epi32(na), pixel);
    const __m256i inB = _mm256_sub_epi32(pixel, _mm256_set1_epi32(na));
    const auto stepped = [&](uint32_t startA, uint32_t stepA, uint32_t startB, uint32_t stepB) {
      const __m256i fromA = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(startA)),
                                             _mm256_mullo_epi32(pixel, _mm256_set1_epi32(static_cast<int>(stepA))));
      const __m256i fromB = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(startB)),
                                             _mm256_mullo_epi32(inB, _mm256_set1_epi32(static_cast<int>(stepB))));
      return _mm256_blendv_epi8(fromB, fromA, inA);
    };
    const __m256i us = stepped(a.u, a.du, b.u, b.du);
    const __m256i vs = stepped(a.v, a.dv, b.v, b.dv);
    const __m256i index = _mm256_add_epi32(
        _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(width)), _mm256_srli_epi32(vs, 16)),
        _mm256_srli_epi32(us, 16));
    const __m256i bias = _mm256_set1_epi32(INT32_MIN);
    const __m256i inside = _mm256_cmpgt_epi32(_mm256_xor_si256(_mm256_set1_epi32(static_cast<int>(texelCount)), bias),
                                              _mm256_xor_si256(index, bias));
    const __m256i drawn = _mm256_cmpgt_epi32(_mm256_set1_epi32(na + nb), pixel);
    return _mm256_mask_i32gather_epi32(Zero(), reinterpret_cast<const int*>(bits), index,
                                       _mm256_and_si256(inside, drawn), 4);
  }
  static Vec Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static Vec Set16(int16_t v) { return _mm256_set1_epi16(v); }
  static Vec Set8(int8_t v) { return _mm256_set1_epi8(v); }
  static Vec Factors(int16_t b, int16_t g, int16_t r, int16_t a) {
    return _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
  }
  template <int N> static Vec Srl32(Vec v) { return _mm256_srli_epi32(v, N); }
  template <int N> static Vec Srl16(Vec v) { return _mm256_srli_epi16(v, N); }
  template <int N> static Vec Sll16(Vec v) { return _mm256_slli_epi16(v, N); }
  static Vec Greater32(Vec a, Vec b) { return _mm256_cmpgt_epi32(a, b); }
  static Vec Equal32(Vec a, Vec b) { return _mm256_cmpeq_epi32(a, b); }
  static uint32_t Bits(Vec v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }
  static Vec UnpackLo8(Vec a, Vec b) { return _mm256_unpacklo_epi8(a, b); }
  static Vec UnpackHi8(Vec a, Vec b) { return _mm256_unpackhi_epi8(a, b); }
  static Vec PackUs16(Vec a, Vec b) { return _mm256_packus_epi16(a, b); }
  static Vec MulLo16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
  static Vec MulHiU16(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
  static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
  static Vec SubSatU8(Vec a, Vec b) { return _mm256_subs_epu8(a, b); }
  static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
  static Vec SpreadAlpha(Vec px) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
  // Pixels of whenSet where the mask's lanes are all ones, else of otherwise.
  static Vec Select(Vec mask, Vec whenSet, Vec otherwise) { return _mm256_blendv_epi8(otherwise, whenSet, mask); }
};
#else
struct Lanes {
  using Vec = __m128i;
  static constexpr int kPixels = 4;
  static constexpr uint32_t kAllBits = 0xFFFFu;
  static Vec Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // The first n (0..4) words, the rest clear; the others are never touched.
  SILVA_RASTER_INLINE static Vec LoadFirst(const uint32_t* p, int32_t n) {
    alignas(16) uint32_t words[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < n; ++i) words[i] = p[i];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(words));
  }
  SILVA_RASTER_INLINE static void StoreFirst(uint32_t* p, Vec v, int32_t n) {
    alignas(16) uint32_t words[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(words), v);
    for (int32_t i = 0; i < n; ++i) p[i] = words[i];
  }
  static Vec Zero() { return _mm_setzero_si128(); }
  // The first n (0..4) words all ones, the rest clear.
  static Vec FirstMask(int32_t n) { return _mm_cmpgt_epi32(_mm_set1_epi32(n), _mm_setr_epi32(0, 1, 2, 3)); }
  // The u of the next four pixels in a row, u + i × du for i = 0..3, and
  // the step to the next four.
  struct Columns {
    __m128i u;
    __m128i step;
    uint32_t du;
  };
  static Columns StartColumns(uint32_t u, uint32_t du) {
    const __m128i steps = _mm_setr_epi32(0, static_cast<int>(du), static_cast<int>(2 * du), static_cast<int>(3 * du));
    return {_mm_add_epi32(_mm_set1_epi32(static_cast<int>(u)), steps), _mm_set1_epi32(static_cast<int>(4 * du)), du};
  }
  // row[u >> 16] for the four pixels, then the columns step on.
  static Vec GatherNext(const uint32_t* row, Columns& c) {
    const uint32_t u = static_cast<uint32_t>(_mm_cvtsi128_si32(c.u));
    const Vec texels = _mm_setr_epi32(static_cast<int>(row[u >> 16]), static_cast<int>(row[(u + c.du) >> 16]),
                                      static_cast<int>(row[(u + 2 * c.du) >> 16]),
                                      static_cast<int>(row[(u + 3 * c.du) >> 16]));
    c.u = _mm_add_epi32(c.u, c.step);
    return texels;
  }
  // The first n (0..4) only, the rest clear and unread.
  SILVA_RASTER_INLINE static Vec GatherFirst(const uint32_t* row, const Columns& c, int32_t n) {
    const uint32_t u = static_cast<uint32_t>(_mm_cvtsi128_si32(c.u));
    alignas(16) uint32_t words[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < n; ++i) words[i] = row[(u + static_cast<uint32_t>(i) * c.du) >> 16];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(words));
  }
#if defined(__SSE4_1__)
  // With at most one column a pixel (du up to 1.0), the four pixels' texels
  // are among the four from the first one's column on, or, near the row's
  // end, among the row's last four (from column lastWindow on): one load and
  // one byte shuffle pick them. The first pixel's column is inside the row;
  // lanes whose column lies past the row's end get some texel of those four.
  static constexpr bool kNeighbourColumns = true;
  static Vec NeighbourNext(const uint32_t* row, Columns& c, uint32_t lastWindow) {
    uint32_t first;
    const Vec picks = NeighbourPicks(c, lastWindow, first);
    return PickNeighbours(row, first, picks);
  }
  // NeighbourNext in two halves: where the load goes and which bytes it
  // picks, then the load and the picking.
  static Vec NeighbourPicks(Columns& c, uint32_t lastWindow, uint32_t& first) {
    const __m128i columns = _mm_srli_epi32(c.u, 16);
    first = std::min(static_cast<uint32_t>(_mm_cvtsi128_si32(columns)), lastWindow);
    // Each pixel's offset (0..3) times 4 is the first byte of its texel;
    // spread over the pixel's four bytes and counted up, the shuffle's picks
    // (an offset past 3 keeps its low two bits).
    const __m128i offsets = _mm_slli_epi32(
        _mm_and_si128(_mm_sub_epi32(columns, _mm_set1_epi32(static_cast<int>(first))), _mm_set1_epi32(3)), 2);
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    c.u = _mm_add_epi32(c.u, c.step);
    return _mm_or_si128(_mm_shuffle_epi8(offsets, spread), _mm_set1_epi32(0x03020100));
  }
  static Vec PickNeighbours(const uint32_t* row, uint32_t first, Vec picks) {
    return _mm_shuffle_epi8(Load(row + first), picks);
  }
#else
  static constexpr bool kNeighbourColumns = false;
  static Vec NeighbourNext(const uint32_t* row, Columns& c, uint32_t) { return GatherNext(row, c); }
  static Vec NeighbourPicks(Columns&, uint32_t, uint32_t& first) {
    first = 0;
    return Zero();
  }
  static Vec PickNeighbours(const uint32_t*, uint32_t, Vec picks) { return picks; }
#endif
  // No gather instruction: spans take the reads of SpanFetch.h.
  static constexpr bool kGuardedGather = false;
  static Vec GatherGuarded(const uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, int32_t) {
    return Zero();
  }
  struct SpanSteps {
    uint32_t u, v, du, dv;
  };
  static Vec GatherGuardedPair(const uint32_t*, uint32_t, uint32_t, const SpanSteps&, int32_t, const SpanSteps&,
                               int32_t, int32_t) {
    return Zero();
  }
  static Vec Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static Vec Set16(int16_t v) { return _mm_set1_epi16(v); }
  static Vec Set8(int8_t v) { return _mm_set1_epi8(v); }
  static Vec Factors(int16_t b, int16_t g, int16_t r, int16_t a) { return _mm_setr_epi16(b, g, r, a, b, g, r, a); }
  template <int N> static Vec Srl32(Vec v) { return _mm_srli_epi32(v, N); }
  template <int N> static Vec Srl16(Vec v) { return _mm_srli_epi16(v, N); }
  template <int N> static Vec Sll16(Vec v) { return _mm_slli_epi16(v, N); }
  static Vec Greater32(Vec a, Vec b) { return _mm_cmpgt_epi32(a, b); }
  static Vec Equal32(Vec a, Vec b) { return _mm_cmpeq_epi32(a, b); }
  static uint32_t Bits(Vec v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
  static Vec UnpackLo8(Vec a, Vec b) { return _mm_unpacklo_epi8(a, b); }
  static Vec UnpackHi8(Vec a, Vec b) { return _mm_unpackhi_epi8(a, b); }
  static Vec PackUs16(Vec a, Vec b) { return _mm_packus_epi16(a, b); }
  static Vec MulLo16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
  static Vec MulHiU16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
  static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
  static Vec SubSatU8(Vec a, Vec b) { return _mm_subs_epu8(a, b); }
  static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
  static Vec SpreadAlpha(Vec px) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
  static Vec Select(Vec mask, Vec whenSet, Vec otherwise) {
#if defined(__SSE4_1__)
    return _mm_blendv_epi8(otherwise, whenSet, mask);
#else
    return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, otherwise));
#endif
  }
};
#endif

using Quad = Lanes::Vec;
constexpr int kQuadPixels = Lanes::kPixels;

inline Quad LoadQuad(const uint32_t* p) { return Lanes::Load(p); }
inline void StoreQuad(uint32_t* p, Quad q) { Lanes::Store(p, q); }

// Texels times a constant modulator (factors as 16-bit lanes b, g, r, 0 per
// pixel), each channel (texel × factor) >> 8, written opaque.
SILVA_RASTER_INLINE Quad ModulateOpaqueQuad(Quad texels, Quad factors) {
  using L = Lanes;
  const Quad zero = L::Zero();
  const Quad lo = L::Srl16<8>(L::MulLo16(L::UnpackLo8(texels, zero), factors));
  const Quad hi = L::Srl16<8>(L::MulLo16(L::UnpackHi8(texels, zero), factors));
  return L::Or(L::PackUs16(lo, hi), L::Set32(0xFF000000u));
}

// (x × 255) >> 8 of every byte x is x less one (0 stays 0): a modulator of
// 255 on every channel, as a picture drawn in white has, takes one
// saturating subtraction instead of the widening multiply.
SILVA_RASTER_INLINE Quad ModulateBy255Quad(Quad texels) { return Lanes::SubSatU8(texels, Lanes::Set8(1)); }

// Nearest blend of a vector of texels with an optional constant modulator
// (factors as 16-bit lanes b, g, r, a per pixel; with kBy255 every factor
// is 255 and they are not read). Returns false when some pixel needs the
// scalar step; the pixels are then left alone.
template <bool kArgb, bool kModulated, bool kBy255 = false>
SILVA_RASTER_INLINE bool BlendNearestQuad(uint32_t* dest, Quad texels, Quad factors) {
  using L = Lanes;
  const Quad zero = L::Zero();
  const Quad opaqueTop = L::Set32(0xFF000000u);
  // Skipped on the sample's own alpha: nothing to do when all are.
  const Quad sampleAlpha = L::Srl32<24>(texels);
  const Quad skip = L::Greater32(L::Set32(9), sampleAlpha);
  const uint32_t skipBits = L::Bits(skip);
  if (skipBits == L::kAllBits) return true;

  Quad lo = L::UnpackLo8(texels, zero);
  Quad hi = L::UnpackHi8(texels, zero);
  Quad modulated = texels;
  Quad alpha32 = sampleAlpha;
  if constexpr (kModulated && kBy255) {
    modulated = ModulateBy255Quad(texels);
    lo = L::UnpackLo8(modulated, zero);
    hi = L::UnpackHi8(modulated, zero);
    alpha32 = L::Srl32<24>(modulated);
  } else if constexpr (kModulated) {
    // Colour lanes become the modulated colour, the alpha lane the source alpha.
    lo = L::Srl16<8>(L::MulLo16(lo, factors));
    hi = L::Srl16<8>(L::MulLo16(hi, factors));
    modulated = L::PackUs16(lo, hi);
    alpha32 = L::Srl32<24>(modulated);
  }
  const Quad opaque = L::Greater32(alpha32, L::Set32(239));
  const Quad opaqueColor = L::Or(modulated, opaqueTop);
  const Quad settled = L::Or(skip, opaque);
  if (L::Bits(settled) == L::kAllBits) {
    // Only opaque and skipped pixels: no blending, and no read when none skips.
    StoreQuad(dest, skipBits == 0 ? opaqueColor : L::Select(skip, LoadQuad(dest), opaqueColor));
    return true;
  }
  const Quad d = LoadQuad(dest);

  const Quad alphaLo = L::SpreadAlpha(lo);
  const Quad alphaHi = L::SpreadAlpha(hi);
  const Quad premulLo = L::MulHiU16(L::Sll16<8>(lo), alphaLo);
  const Quad premulHi = L::MulHiU16(L::Sll16<8>(hi), alphaHi);
  Quad dLo;
  Quad dHi;
  if constexpr (kArgb) {
    // Over an opaque pixel: P + (((D × 255) >> 8) × (256 − A)) >> 8, where
    // (D × 255) >> 8 of a byte is the byte less one (0 stays 0).
    // Settled lanes and blends over opaque pixels are fine; a zero source
    // alpha (only a modulated one can be, the rest are above the skip) is not.
    const Quad destOpaque = L::Equal32(L::Or(d, L::Set32(0x00FFFFFFu)), L::Set32(0xFFFFFFFFu));
    Quad fine = destOpaque;
    if constexpr (kModulated) fine = L::AndNot(L::Equal32(alpha32, zero), fine);
    if (L::Bits(L::Or(settled, fine)) != L::kAllBits) return false;
    const Quad kept = L::SubSatU8(d, L::Set8(1));
    const Quad k256 = L::Set16(256);
    // High-byte lanes: the unsigned high product is the product shifted by 8.
    dLo = L::MulHiU16(L::UnpackLo8(zero, kept), L::Sub16(k256, alphaLo));
    dHi = L::MulHiU16(L::UnpackHi8(zero, kept), L::Sub16(k256, alphaHi));
  } else {
    // P + (D × (255 − A)) >> 8.
    const Quad k255 = L::Set16(255);
    dLo = L::MulHiU16(L::UnpackLo8(zero, d), L::Sub16(k255, alphaLo));
    dHi = L::MulHiU16(L::UnpackHi8(zero, d), L::Sub16(k255, alphaHi));
  }
  const Quad blended = L::Or(L::PackUs16(L::Add16(premulLo, dLo), L::Add16(premulHi, dHi)), opaqueTop);
  const Quad written = L::Select(opaque, opaqueColor, blended);
  StoreQuad(dest, L::Select(skip, d, written));
  return true;
}

#endif

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
