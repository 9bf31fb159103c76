// The stretched-row kernels: one walk per instruction set, the texels of a
// group of pixels filtered into 16-bit lanes and blended from there. Groups
// whose columns all lie inside the row read the two texels directly; the
// few at the row's ends hold their columns inside (the clamped addressing).
// The AVX2 functions are compiled for AVX2 alone by their target attribute.

#include "platform/soft3d/Soft3DScaledRows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SOFT3D_SCALED_X86 1
#endif

namespace platform::scaled {

#if defined(SOFT3D_SCALED_X86)

namespace {

// ---- AVX2: eight pixels a group ----

#define SOFT3D_SCALED_AVX2 __attribute__((target("avx2")))

// (x + 127) / 255 in each 16-bit lane, x up to 65025.
SOFT3D_SCALED_AVX2 inline __m256i Div255Wide(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

SOFT3D_SCALED_AVX2 inline __m256i AlphaLanesWide(__m256i v) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
}

// The bilinear texels of the eight pixels at us (16.16 each), in 16-bit
// lanes as the byte unpacks lay them: lo pixels 0, 1, 4, 5, hi 2, 3, 6, 7.
// l x (256 - f) + r x f + 128 is l x 256 + (r - l) x f + 128, and the
// rounded high half of (r - l) x 128 times f is exactly
// ((r - l) x f + 128) >> 8, so one multiply a lane does it.
// The texels come by gathers; or, kPick, for a group inside the row whose
// columns lie within eight of the first (u grows by at most a texel a
// pixel), from the eight texels at the first column and the eight after
// them, read straight and picked from: gathers cost far more on some
// processors.
// kClamp with kPick: each u is held to 0 .. the last column's centre first.
// A u before the row then reads column 0 at no weight and one past the last
// centre the last column at no weight, which is what holding both columns
// inside gives; the eight texels after the last column are the row's slack.
template <bool kClamp, bool kPick = false>
SOFT3D_SCALED_AVX2 inline void FilterEight(const int* row, __m256i us, __m256i lastColumn, __m256i& lo, __m256i& hi) {
  const __m256i zero = _mm256_setzero_si256();
  if constexpr (kClamp && kPick) us = _mm256_min_epi32(_mm256_max_epi32(us, zero), _mm256_slli_epi32(lastColumn, 16));
  const __m256i column = _mm256_srai_epi32(us, 16);
  __m256i l, r;
  if constexpr (kPick) {
    const __m256i pick = _mm256_sub_epi32(column, _mm256_broadcastd_epi32(_mm256_castsi256_si128(column)));
    const int* at = row + _mm256_cvtsi256_si32(column);
    l = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), pick);
    r = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1)), pick);
  } else if constexpr (kClamp) {
    const __m256i left = _mm256_min_epi32(_mm256_max_epi32(column, zero), lastColumn);
    const __m256i right =
        _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(column, _mm256_set1_epi32(1)), zero), lastColumn);
    l = _mm256_i32gather_epi32(row, left, 4);
    r = _mm256_i32gather_epi32(row, right, 4);
  } else {
    l = _mm256_i32gather_epi32(row, column, 4);
    r = _mm256_i32gather_epi32(row + 1, column, 4);
  }
  // Each pixel's fraction, the second byte of its u, in its four lanes.
  const __m256i pickLo = _mm256_setr_epi8(1, -128, 1, -128, 1, -128, 1, -128, 5, -128, 5, -128, 5, -128, 5, -128, 1,
                                          -128, 1, -128, 1, -128, 1, -128, 5, -128, 5, -128, 5, -128, 5, -128);
  const __m256i pickHi = _mm256_setr_epi8(9, -128, 9, -128, 9, -128, 9, -128, 13, -128, 13, -128, 13, -128, 13, -128, 9,
                                          -128, 9, -128, 9, -128, 9, -128, 13, -128, 13, -128, 13, -128, 13, -128);
  const __m256i fLo = _mm256_shuffle_epi8(us, pickLo), fHi = _mm256_shuffle_epi8(us, pickHi);
  const __m256i lLo = _mm256_unpacklo_epi8(l, zero), lHi = _mm256_unpackhi_epi8(l, zero);
  const __m256i rLo = _mm256_unpacklo_epi8(r, zero), rHi = _mm256_unpackhi_epi8(r, zero);
  lo = _mm256_add_epi16(lLo, _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(rLo, lLo), 7), fLo));
  hi = _mm256_add_epi16(lHi, _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(rHi, lHi), 7), fHi));
}

// Eight texels in lanes onto eight pixels: the wide Eight's arithmetic and
// shortcuts; or, kMasked, the pixels of `lanes` only.
template <ScaledBlend kBlend, bool kModulate, bool kMasked>
SOFT3D_SCALED_AVX2 inline void BlendEight(__m256i lo, __m256i hi, uint8_t* out, __m256i tint, __m256i lanes) {
  const __m256i top = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i zero = _mm256_setzero_si256();
  auto* at = reinterpret_cast<__m256i*>(out);
  if constexpr (!kMasked && (kBlend == ScaledBlend::kReplace || kBlend == ScaledBlend::kAlpha)) {
    const __m256i src = _mm256_packus_epi16(lo, hi);
    if (!kModulate && (kBlend == ScaledBlend::kReplace ||
                       _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, top), top)) == -1)) {
      _mm256_storeu_si256(at, _mm256_and_si256(src, rgb));
      return;
    }
    if (kBlend == ScaledBlend::kAlpha &&
        _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, top), zero)) == -1)
      return;
  }
  if constexpr (kModulate) {
    lo = Div255Wide(_mm256_mullo_epi16(lo, tint));
    hi = Div255Wide(_mm256_mullo_epi16(hi, tint));
  }
  __m256i result;
  if constexpr (kBlend == ScaledBlend::kReplace) {
    result = _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb);
  } else {
    const __m256i old =
        kMasked ? _mm256_maskload_epi32(reinterpret_cast<const int*>(out), lanes) : _mm256_loadu_si256(at);
    if constexpr (kBlend == ScaledBlend::kAlpha) {
      const __m256i alphaLo = AlphaLanesWide(lo), alphaHi = AlphaLanesWide(hi);
      const __m256i n255 = _mm256_set1_epi16(255);
      const __m256i dLo = _mm256_unpacklo_epi8(old, zero), dHi = _mm256_unpackhi_epi8(old, zero);
      const __m256i mixLo = Div255Wide(
          _mm256_add_epi16(_mm256_mullo_epi16(lo, alphaLo), _mm256_mullo_epi16(dLo, _mm256_sub_epi16(n255, alphaLo))));
      const __m256i mixHi = Div255Wide(
          _mm256_add_epi16(_mm256_mullo_epi16(hi, alphaHi), _mm256_mullo_epi16(dHi, _mm256_sub_epi16(n255, alphaHi))));
      const __m256i mixed = _mm256_and_si256(_mm256_packus_epi16(mixLo, mixHi), rgb);
      // A clear pixel is not written at all: its unused top byte stays.
      const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(_mm256_packus_epi16(lo, hi), 24), zero);
      result = _mm256_blendv_epi8(mixed, old, clear);
    } else if constexpr (kBlend == ScaledBlend::kAlphaAdd) {
      const __m256i add = _mm256_packus_epi16(Div255Wide(_mm256_mullo_epi16(lo, AlphaLanesWide(lo))),
                                              Div255Wide(_mm256_mullo_epi16(hi, AlphaLanesWide(hi))));
      result = _mm256_and_si256(_mm256_adds_epu8(old, add), rgb);
    } else if constexpr (kBlend == ScaledBlend::kMultiply) {
      const __m256i dLo = _mm256_unpacklo_epi8(old, zero), dHi = _mm256_unpackhi_epi8(old, zero);
      result = _mm256_and_si256(
          _mm256_packus_epi16(Div255Wide(_mm256_mullo_epi16(lo, dLo)), Div255Wide(_mm256_mullo_epi16(hi, dHi))), rgb);
    } else {
      result = _mm256_and_si256(_mm256_adds_epu8(old, _mm256_packus_epi16(lo, hi)), rgb);
    }
  }
  if constexpr (kMasked)
    _mm256_maskstore_epi32(reinterpret_cast<int*>(out), lanes, result);
  else
    _mm256_storeu_si256(at, result);
}

// Pixels [first, end) read both their texels inside the row; kPick, with
// u growing by at most a texel a pixel and the last column's u within 31
// bits, where the groups reaching outside the row pick their texels too.
template <ScaledBlend kBlend, bool kModulate, bool kPick>
SOFT3D_SCALED_AVX2 void WideRow(const AcrossSpan& s, uint8_t* out, int32_t count, int32_t first, int32_t end) {
  // Lanes b, g, r, a of each pixel; 255 leaves a channel as it is.
  const short b = static_cast<short>(s.mModulateColor ? s.mColor[3] : 255u);
  const short g = static_cast<short>(s.mModulateColor ? s.mColor[2] : 255u);
  const short r = static_cast<short>(s.mModulateColor ? s.mColor[1] : 255u);
  const short a = static_cast<short>(s.mModulateAlpha ? s.mColor[0] : 255u);
  const __m256i tint = _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
  const int* row = reinterpret_cast<const int*>(s.mRow);
  const __m256i lastColumn = _mm256_set1_epi32(s.mWidth - 1);
  const __m256i eightSteps = _mm256_set1_epi32(s.mDu * 8);
  const __m256i none = _mm256_setzero_si256();
  __m256i us = _mm256_add_epi32(
      _mm256_set1_epi32(s.mU), _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(s.mDu)));
  __m256i lo, hi;
  // Groups start below these: those with a pixel before the run, those
  // inside it, and all whole ones.
  const int32_t whole = count - 7, head = std::min(first, whole), inside = end - 7;
  int32_t i = 0;
  for (; i < head; i += 8, us = _mm256_add_epi32(us, eightSteps)) {
    FilterEight<true, kPick>(row, us, lastColumn, lo, hi);
    BlendEight<kBlend, kModulate, false>(lo, hi, out + static_cast<size_t>(i) * 4, tint, none);
  }
  for (; i < inside; i += 8, us = _mm256_add_epi32(us, eightSteps)) {
    FilterEight<false, kPick>(row, us, lastColumn, lo, hi);
    BlendEight<kBlend, kModulate, false>(lo, hi, out + static_cast<size_t>(i) * 4, tint, none);
  }
  for (; i < whole; i += 8, us = _mm256_add_epi32(us, eightSteps)) {
    FilterEight<true, kPick>(row, us, lastColumn, lo, hi);
    BlendEight<kBlend, kModulate, false>(lo, hi, out + static_cast<size_t>(i) * 4, tint, none);
  }
  if (i < count) {
    // The last few through the mask; the lanes past them read texels held
    // inside the row and write nothing.
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    FilterEight<true, kPick>(row, us, lastColumn, lo, hi);
    BlendEight<kBlend, kModulate, true>(lo, hi, out + static_cast<size_t>(i) * 4, tint, lanes);
  }
}

#undef SOFT3D_SCALED_AVX2

// ---- SSE2: four pixels a group ----

inline __m128i Div255Narrow(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

inline __m128i AlphaLanesNarrow(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }

// The bilinear texels of the four pixels from u on, in 16-bit lanes: lo
// pixels 0 and 1, hi 2 and 3. The sum l x (256 - f) + r x f + 128 stays
// below 65536, so the 16-bit lanes hold it.
template <bool kClamp>
inline void FilterFour(const uint32_t* row, int32_t lastColumn, int32_t u, int32_t du, __m128i& lo, __m128i& hi) {
  alignas(16) uint32_t left[4], right[4];
  alignas(16) uint16_t weight[16];
  for (int k = 0; k < 4; ++k, u += du) {
    const int32_t column = u >> 16;
    const auto f = static_cast<uint16_t>((u >> 8) & 255);
    const int32_t l = kClamp ? std::clamp(column, 0, lastColumn) : column;
    const int32_t r = kClamp ? std::clamp(column + 1, 0, lastColumn) : column + 1;
    left[k] = row[l];
    right[k] = row[r];
    for (int j = 0; j < 4; ++j) weight[k * 4 + j] = f;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i whole = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
  const __m128i l = _mm_load_si128(reinterpret_cast<const __m128i*>(left));
  const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(right));
  const __m128i fLo = _mm_load_si128(reinterpret_cast<const __m128i*>(weight));
  const __m128i fHi = _mm_load_si128(reinterpret_cast<const __m128i*>(weight + 8));
  lo =
      _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), _mm_sub_epi16(whole, fLo)),
                                                 _mm_mullo_epi16(_mm_unpacklo_epi8(r, zero), fLo)),
                                   half),
                     8);
  hi =
      _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(l, zero), _mm_sub_epi16(whole, fHi)),
                                                 _mm_mullo_epi16(_mm_unpackhi_epi8(r, zero), fHi)),
                                   half),
                     8);
}

// Four texels in lanes onto four pixels: the narrow Chunk4's arithmetic,
// with the shortcuts of a chunk.
template <ScaledBlend kBlend, bool kModulate>
inline void BlendFour(__m128i lo, __m128i hi, uint8_t* out, __m128i tint) {
  const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  const __m128i zero = _mm_setzero_si128();
  auto* at = reinterpret_cast<__m128i*>(out);
  if constexpr (kBlend == ScaledBlend::kReplace || kBlend == ScaledBlend::kAlpha) {
    const __m128i src = _mm_packus_epi16(lo, hi);
    if (!kModulate && (kBlend == ScaledBlend::kReplace ||
                       _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, top), top)) == 0xFFFF)) {
      _mm_storeu_si128(at, _mm_and_si128(src, rgb));
      return;
    }
    if (kBlend == ScaledBlend::kAlpha && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, top), zero)) == 0xFFFF)
      return;
  }
  if constexpr (kModulate) {
    lo = Div255Narrow(_mm_mullo_epi16(lo, tint));
    hi = Div255Narrow(_mm_mullo_epi16(hi, tint));
  }
  const __m128i old = _mm_loadu_si128(at);
  __m128i result;
  if constexpr (kBlend == ScaledBlend::kReplace) {
    result = _mm_and_si128(_mm_packus_epi16(lo, hi), rgb);
  } else if constexpr (kBlend == ScaledBlend::kAlpha) {
    const __m128i alphaLo = AlphaLanesNarrow(lo), alphaHi = AlphaLanesNarrow(hi);
    const __m128i n255 = _mm_set1_epi16(255);
    const __m128i dLo = _mm_unpacklo_epi8(old, zero), dHi = _mm_unpackhi_epi8(old, zero);
    const __m128i mixLo =
        Div255Narrow(_mm_add_epi16(_mm_mullo_epi16(lo, alphaLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(n255, alphaLo))));
    const __m128i mixHi =
        Div255Narrow(_mm_add_epi16(_mm_mullo_epi16(hi, alphaHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(n255, alphaHi))));
    const __m128i mixed = _mm_and_si128(_mm_packus_epi16(mixLo, mixHi), rgb);
    // A clear pixel is not written at all: its unused top byte stays.
    const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(_mm_packus_epi16(lo, hi), 24), zero);
    result = _mm_or_si128(_mm_and_si128(clear, old), _mm_andnot_si128(clear, mixed));
  } else if constexpr (kBlend == ScaledBlend::kAlphaAdd) {
    const __m128i add = _mm_packus_epi16(Div255Narrow(_mm_mullo_epi16(lo, AlphaLanesNarrow(lo))),
                                         Div255Narrow(_mm_mullo_epi16(hi, AlphaLanesNarrow(hi))));
    result = _mm_and_si128(_mm_adds_epu8(old, add), rgb);
  } else if constexpr (kBlend == ScaledBlend::kMultiply) {
    const __m128i dLo = _mm_unpacklo_epi8(old, zero), dHi = _mm_unpackhi_epi8(old, zero);
    result = _mm_and_si128(
        _mm_packus_epi16(Div255Narrow(_mm_mullo_epi16(lo, dLo)), Div255Narrow(_mm_mullo_epi16(hi, dHi))), rgb);
  } else {
    result = _mm_and_si128(_mm_adds_epu8(old, _mm_packus_epi16(lo, hi)), rgb);
  }
  _mm_storeu_si128(at, result);
}

template <ScaledBlend kBlend, bool kModulate>
void NarrowRow(const AcrossSpan& s, uint8_t* out, int32_t count, int32_t first, int32_t end) {
  const auto m = [](bool on, uint32_t v) { return static_cast<short>(on ? v : 255u); };
  const short b = m(s.mModulateColor, s.mColor[3]), g = m(s.mModulateColor, s.mColor[2]);
  const short r = m(s.mModulateColor, s.mColor[1]), a = m(s.mModulateAlpha, s.mColor[0]);
  const __m128i tint = _mm_setr_epi16(b, g, r, a, b, g, r, a);
  const int32_t lastColumn = s.mWidth - 1, du = s.mDu;
  int32_t u = s.mU, i = 0;
  __m128i lo, hi;
  for (; i + 4 <= count && i < first; i += 4, u += 4 * du) {
    FilterFour<true>(s.mRow, lastColumn, u, du, lo, hi);
    BlendFour<kBlend, kModulate>(lo, hi, out + static_cast<size_t>(i) * 4, tint);
  }
  for (; i + 4 <= end; i += 4, u += 4 * du) {
    FilterFour<false>(s.mRow, lastColumn, u, du, lo, hi);
    BlendFour<kBlend, kModulate>(lo, hi, out + static_cast<size_t>(i) * 4, tint);
  }
  for (; i + 4 <= count; i += 4, u += 4 * du) {
    FilterFour<true>(s.mRow, lastColumn, u, du, lo, hi);
    BlendFour<kBlend, kModulate>(lo, hi, out + static_cast<size_t>(i) * 4, tint);
  }
  if (i < count) {
    // The last few through a group of four whose extra pixels are not
    // copied back.
    const auto rest = static_cast<size_t>(count - i) * 4;
    alignas(16) uint8_t pixels[16] = {};
    std::memcpy(pixels, out + static_cast<size_t>(i) * 4, rest);
    FilterFour<true>(s.mRow, lastColumn, u, du, lo, hi);
    BlendFour<kBlend, kModulate>(lo, hi, pixels, tint);
    std::memcpy(out + static_cast<size_t>(i) * 4, pixels, rest);
  }
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return q - (q * b > a ? 1 : 0);
}

// The pixels [first, end) whose columns c and c + 1 both lie inside the
// row (0 <= u < (width - 1) x 65536): one run, as u only grows or shrinks.
void InsideRun(const AcrossSpan& s, int32_t count, int32_t& first, int32_t& end) {
  const int64_t u = s.mU, du = s.mDu, limit = int64_t{s.mWidth - 1} << 16;
  const int64_t last = u + du * (count - 1);
  if (count > 0 && du > 0 && u < limit && last >= 0) {
    // A span stepping right that meets the inside: its first pixel a texel
    // centre or so before the row and its last just past it are counted off
    // without the divisions (a stretched picture's rows, which begin and end
    // half a texel outside).
    int64_t low = 0, high = count;
    for (int64_t at = u; at < 0 && low < 4; at += du) ++low;
    for (int64_t at = last; at >= limit && count - high < 4; at -= du) --high;
    if ((low < 4 || u + low * du >= 0) && (count - high < 4 || u + (high - 1) * du < limit)) {
      first = static_cast<int32_t>(low);
      end = static_cast<int32_t>(std::max(high, low));
      return;
    }
  }
  int64_t low = 0, high = count;
  if (du > 0) {
    low = -FloorDiv(u, du);           // the first i with u + i du >= 0
    high = -FloorDiv(u - limit, du);  // the first i with u + i du >= limit
  } else if (du < 0) {
    low = FloorDiv(u - limit, -du) + 1;  // the first i with u + i du < limit
    high = FloorDiv(u, -du) + 1;         // the first i with u + i du < 0
  } else if (u < 0 || u >= limit) {
    high = 0;
  }
  first = static_cast<int32_t>(std::clamp<int64_t>(low, 0, count));
  end = static_cast<int32_t>(std::clamp<int64_t>(high, first, count));
}

template <ScaledBlend kBlend, bool kWide, bool kModulate>
void Across(const AcrossSpan& s, uint8_t* out, int32_t count) {
  int32_t first, end;
  InsideRun(s, count, first, end);
  if constexpr (kWide) {
    if (s.mDu >= 0 && s.mDu <= 65536 && s.mWidth <= 32768)
      WideRow<kBlend, kModulate, true>(s, out, count, first, end);
    else
      WideRow<kBlend, kModulate, false>(s, out, count, first, end);
  } else {
    NarrowRow<kBlend, kModulate>(s, out, count, first, end);
  }
}

template <ScaledBlend kBlend>
AcrossKernel ChooseFor(bool wide, bool modulate) {
  if (wide) return modulate ? &Across<kBlend, true, true> : &Across<kBlend, true, false>;
  return modulate ? &Across<kBlend, false, true> : &Across<kBlend, false, false>;
}

}  // namespace

AcrossKernel ChooseAcross(ScaledBlend blend, bool wide, bool modulate) {
  switch (blend) {
    case ScaledBlend::kReplace: return ChooseFor<ScaledBlend::kReplace>(wide, modulate);
    case ScaledBlend::kAlpha: return ChooseFor<ScaledBlend::kAlpha>(wide, modulate);
    case ScaledBlend::kAlphaAdd: return ChooseFor<ScaledBlend::kAlphaAdd>(wide, modulate);
    case ScaledBlend::kAdd: return ChooseFor<ScaledBlend::kAdd>(wide, modulate);
    case ScaledBlend::kMultiply: return ChooseFor<ScaledBlend::kMultiply>(wide, modulate);
  }
  return nullptr;
}

#else

AcrossKernel ChooseAcross(ScaledBlend, bool, bool) { return nullptr; }

#endif

}  // namespace platform::scaled
