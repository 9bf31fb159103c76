// The additive blit's row kernels: the plain per-pixel rule and its
// four-pixel SSE2 form. The mode (white or tinted, weighted by the source
// alpha or not) is chosen once per row, never per pixel or channel.
#include "render/image/memory/AdditiveRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvo {

namespace {

inline uint32_t Added(uint32_t d, uint32_t contribution, int shift) {
  const uint32_t sum = ((d >> shift) & 0xFFu) + contribution;
  return (sum > 255u ? 255u : sum) << shift;
}

template <bool kWhite, bool kHasAlpha>
void AddPlain(uint32_t* dest, const uint32_t* source, int32_t count, const AdditiveWeights& w) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t s = source[i];
    const uint32_t sa = s >> 24;
    const uint32_t c[3] = {(s >> 16) & 0xFFu, (s >> 8) & 0xFFu, s & 0xFFu};
    const uint32_t k[3] = {w.red, w.green, w.blue};
    uint32_t add[3];
    for (int j = 0; j < 3; ++j) {
      if constexpr (kWhite) {
        add[j] = kHasAlpha ? c[j] * sa / 256u : c[j];
      } else {
        add[j] = kHasAlpha ? c[j] * k[j] * sa / 65536u : c[j] * k[j] / 256u;
      }
    }
    const uint32_t d = dest[i];
    dest[i] = (d & 0xFF000000u) | Added(d, add[0], 16) | Added(d, add[1], 8) | Added(d, add[2], 0);
  }
}

#if defined(__SSE2__)
// Lane 3 of each pixel's four 16-bit lanes (its alpha) copied to all four.
inline __m128i SpreadAlphaLanes(__m128i px) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// s × sa >> 8, s × k >> 8 and (s × k) × sa >> 16 all stay below 2^16 in a
// lane; the saturating byte add is the clamp at 255.
template <bool kWhite, bool kHasAlpha>
int32_t AddQuads(uint32_t* dest, const uint32_t* source, int32_t count, const AdditiveWeights& w) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
  const short kr = static_cast<short>(w.red), kg = static_cast<short>(w.green), kb = static_cast<short>(w.blue);
  const __m128i k = _mm_setr_epi16(kb, kg, kr, 0, kb, kg, kr, 0);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    __m128i add;
    if constexpr (kWhite && !kHasAlpha) {
      add = s;
    } else {
      __m128i lo = _mm_unpacklo_epi8(s, zero);
      __m128i hi = _mm_unpackhi_epi8(s, zero);
      if constexpr (kWhite) {
        lo = _mm_srli_epi16(_mm_mullo_epi16(lo, SpreadAlphaLanes(lo)), 8);
        hi = _mm_srli_epi16(_mm_mullo_epi16(hi, SpreadAlphaLanes(hi)), 8);
      } else if constexpr (kHasAlpha) {
        lo = _mm_mulhi_epu16(_mm_mullo_epi16(lo, k), SpreadAlphaLanes(lo));
        hi = _mm_mulhi_epu16(_mm_mullo_epi16(hi, k), SpreadAlphaLanes(hi));
      } else {
        lo = _mm_srli_epi16(_mm_mullo_epi16(lo, k), 8);
        hi = _mm_srli_epi16(_mm_mullo_epi16(hi, k), 8);
      }
      add = _mm_packus_epi16(lo, hi);
    }
    __m128i* d = reinterpret_cast<__m128i*>(dest + i);
    _mm_storeu_si128(d, _mm_adds_epu8(_mm_loadu_si128(d), _mm_and_si128(add, colorMask)));
  }
  return i;
}
#endif

template <bool kWhite, bool kHasAlpha>
void AddFast(uint32_t* dest, const uint32_t* source, int32_t count, const AdditiveWeights& w) {
  int32_t done = 0;
#if defined(__SSE2__)
  done = AddQuads<kWhite, kHasAlpha>(dest, source, count, w);
#endif
  AddPlain<kWhite, kHasAlpha>(dest + done, source + done, count - done, w);
}

}  // namespace

void AddRowPlain(uint32_t* dest, const uint32_t* source, int32_t count, const AdditiveWeights& w) {
  if (w.white) {
    w.hasAlpha ? AddPlain<true, true>(dest, source, count, w) : AddPlain<true, false>(dest, source, count, w);
  } else {
    w.hasAlpha ? AddPlain<false, true>(dest, source, count, w) : AddPlain<false, false>(dest, source, count, w);
  }
}

void AddRow(uint32_t* dest, const uint32_t* source, int32_t count, const AdditiveWeights& w) {
  if (w.white) {
    w.hasAlpha ? AddFast<true, true>(dest, source, count, w) : AddFast<true, false>(dest, source, count, w);
  } else {
    w.hasAlpha ? AddFast<false, true>(dest, source, count, w) : AddFast<false, false>(dest, source, count, w);
  }
}

}  // namespace Orvo
