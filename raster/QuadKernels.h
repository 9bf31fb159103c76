#pragma once

#include <cstdint>

// Four-pixel SSE2 forms of the commonest per-pixel steps: the plain copy and
// the nearest blend with no modulator or a constant tint, into ARGB and X888
// pixels. Channels travel in 16-bit lanes, where every product of two 8-bit
// quantities fits, so each lane computes exactly what the scalar step does.
// Four pixels that need the ARGB blend's division (a destination that is not
// opaque, or a zero source alpha) go through the scalar step instead.
#if defined(__SSE2__)
#include <emmintrin.h>
#define SILVA_RASTER_QUADS 1
#else
#define SILVA_RASTER_QUADS 0
#endif

namespace Orvo {

#if SILVA_RASTER_QUADS

using Quad = __m128i;

inline Quad LoadQuad(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void StoreQuad(uint32_t* p, Quad q) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q); }

inline __m128i MulShr8(__m128i a, __m128i b) { return _mm_srli_epi16(_mm_mullo_epi16(a, b), 8); }

// Lane 3 of each pixel's four 16-bit lanes (its alpha) copied to all four.
inline __m128i SpreadAlpha(__m128i px) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Pixels of a quad for which the blend result is taken (mask lanes all ones).
inline Quad Select(Quad mask, Quad whenSet, Quad otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, otherwise));
}

// Nearest blend of four texels with an optional constant modulator
// (factors as 16-bit lanes b, g, r, a per pixel). Returns false when some
// pixel needs the scalar step; the pixels are then left alone.
template <bool kArgb, bool kModulated>
inline bool BlendNearestQuad(uint32_t* dest, Quad texels, __m128i factors) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaqueTop = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Skipped on the sample's own alpha: nothing to do when all four are.
  const __m128i sampleAlpha = _mm_srli_epi32(texels, 24);
  const Quad skip = _mm_cmplt_epi32(sampleAlpha, _mm_set1_epi32(9));
  const int skipBits = _mm_movemask_epi8(skip);
  if (skipBits == 0xFFFF) return true;

  __m128i lo = _mm_unpacklo_epi8(texels, zero);
  __m128i hi = _mm_unpackhi_epi8(texels, zero);
  Quad modulated = texels;
  __m128i alpha32 = sampleAlpha;
  if constexpr (kModulated) {
    // Colour lanes become the modulated colour, the alpha lane the source alpha.
    lo = MulShr8(lo, factors);
    hi = MulShr8(hi, factors);
    modulated = _mm_packus_epi16(lo, hi);
    alpha32 = _mm_srli_epi32(modulated, 24);
  }
  const Quad opaque = _mm_cmpgt_epi32(alpha32, _mm_set1_epi32(239));
  const Quad opaqueColor = _mm_or_si128(modulated, opaqueTop);
  const int settledBits = _mm_movemask_epi8(_mm_or_si128(skip, opaque));
  if (settledBits == 0xFFFF) {
    // Only opaque and skipped pixels: no blending, and no read when none skips.
    StoreQuad(dest, skipBits == 0 ? opaqueColor : Select(skip, LoadQuad(dest), opaqueColor));
    return true;
  }
  const Quad blend = _mm_andnot_si128(_mm_or_si128(skip, opaque), _mm_set1_epi32(-1));
  const Quad d = LoadQuad(dest);

  const __m128i alphaLo = SpreadAlpha(lo);
  const __m128i alphaHi = SpreadAlpha(hi);
  const __m128i premulLo = _mm_mulhi_epu16(_mm_slli_epi16(lo, 8), alphaLo);
  const __m128i premulHi = _mm_mulhi_epu16(_mm_slli_epi16(hi, 8), alphaHi);
  __m128i dLo;
  __m128i dHi;
  __m128i blended;
  if constexpr (kArgb) {
    // Over an opaque pixel: P + (((D × 255) >> 8) × (256 − A)) >> 8, where
    // (D × 255) >> 8 of a byte is the byte less one (0 stays 0).
    const Quad needsDivision =
        _mm_and_si128(blend, _mm_or_si128(_mm_cmpeq_epi32(alpha32, zero),
                                          _mm_xor_si128(_mm_cmpeq_epi32(_mm_srli_epi32(d, 24), _mm_set1_epi32(255)),
                                                        _mm_set1_epi32(-1))));
    if (_mm_movemask_epi8(needsDivision) != 0) return false;
    const __m128i kept = _mm_subs_epu8(d, _mm_set1_epi8(1));
    const __m128i k256 = _mm_set1_epi16(256);
    // High-byte lanes: the unsigned high product is the product shifted by 8.
    dLo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, kept), _mm_sub_epi16(k256, alphaLo));
    dHi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, kept), _mm_sub_epi16(k256, alphaHi));
  } else {
    // P + (D × (255 − A)) >> 8.
    const __m128i k255 = _mm_set1_epi16(255);
    dLo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, d), _mm_sub_epi16(k255, alphaLo));
    dHi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, d), _mm_sub_epi16(k255, alphaHi));
  }
  blended = _mm_or_si128(_mm_packus_epi16(_mm_add_epi16(premulLo, dLo), _mm_add_epi16(premulHi, dHi)), opaqueTop);
  const Quad written = Select(opaque, opaqueColor, blended);
  StoreQuad(dest, Select(skip, d, written));
  return true;
}

#endif

}  // namespace Orvo
