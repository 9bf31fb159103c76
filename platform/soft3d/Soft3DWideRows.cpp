// The AVX2 row kernels: each function is compiled for AVX2 alone by its
// target attribute, so the rest of the program keeps the baseline
// instruction set and reaches them only after Available() said yes.

#include "platform/soft3d/Soft3DWideRows.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SOFT3D_WIDE 1
#endif

namespace platform::wide {

#if defined(SOFT3D_WIDE)

namespace {

// Every function that uses the intrinsics needs this, the small helpers included, or the compiler
// refuses to inline them.
#define SOFT3D_AVX2 __attribute__((target("avx2")))

// (x + 127) / 255 in each 16-bit lane, x up to 65025: the high half of
// (x + 128) x 257.
SOFT3D_AVX2 inline __m256i Div255(__m256i x) {
  // The sum must fit 16 bits, which 65025 + 128 does. It rounds to nearest: 127 gives 255 x 257 =
  // 65535, whose high half is 0, and 128 gives 256 x 257 = 65792, whose high half is 1.
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Each pixel's alpha in all four of its 16-bit lanes.
SOFT3D_AVX2 inline __m256i AlphaLanes(__m256i v) {
  // Channels lie as b, g, r, a, so alpha is lane 3 of each group of four; 0xFF picks lane 3 four
  // times.
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
}

// Eight 32-bit values, or (kMasked) those of the lanes set in `lanes`, the
// others read as 0 and not touched in memory.
template <bool kMasked>
SOFT3D_AVX2 inline __m256i Load(const void* from, __m256i lanes) {
  // The mask load looks at the top bit of each lane, which the all-ones lanes of a comparison have
  // set.
  if constexpr (kMasked) return _mm256_maskload_epi32(static_cast<const int*>(from), lanes);
  return _mm256_loadu_si256(static_cast<const __m256i*>(from));
}

// Eight pixels: the narrow kernel's Chunk<kBlend, 8>, shortcuts included;
// or, kMasked, the lanes of `lanes` only, read and written through the
// mask (the shortcuts are left out: they give the same pixels).
template <WideBlend kBlend, bool kMasked = false>
SOFT3D_AVX2 inline void Eight(const uint32_t* t, uint8_t* out, __m256i tint, bool modulateColor, bool modulateAlpha,
                              __m256i lanes = __m256i{}) {
  const __m256i src = Load<kMasked>(t, lanes);
  const __m256i top = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i zero = _mm256_setzero_si256();
  const bool modulate = modulateColor || modulateAlpha;
  if constexpr (!kMasked && (kBlend == WideBlend::kReplace || kBlend == WideBlend::kAlpha)) {
    // A movemask of -1 means all 32 bytes compared equal, so all eight alphas are 255.
    const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, top), top)) == -1;
    if (!modulate && (kBlend == WideBlend::kReplace || opaque)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_and_si256(src, rgb));
      return;
    }
  }
  if constexpr (!kMasked && kBlend == WideBlend::kAlpha) {
    // Modulating cannot raise an alpha of 0, so with eight clear texels no target pixel would
    // change, whatever the tint.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, top), zero)) == -1) return;
  }
  const __m256i old = Load<kMasked>(out, lanes);
  // The unpacks work inside each 128-bit half, so lo holds pixels 0, 1, 4, 5 and hi holds 2, 3, 6,
  // 7. The packs below work by halves too and restore the order; a step between them that crosses
  // halves would mix up pixels.
  __m256i lo = _mm256_unpacklo_epi8(src, zero), hi = _mm256_unpackhi_epi8(src, zero);
  if (modulate) {
    // Products reach at most 255 x 255 = 65025, the limit of Div255. A tint lane of 255 gives back
    // the channel unchanged, so colour and alpha can be modulated separately.
    lo = Div255(_mm256_mullo_epi16(lo, tint));
    hi = Div255(_mm256_mullo_epi16(hi, tint));
  }
  __m256i result;
  if constexpr (kBlend == WideBlend::kReplace) {
    result = _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb);
  } else if constexpr (kBlend == WideBlend::kAlpha) {
    const __m256i alphaLo = AlphaLanes(lo), alphaHi = AlphaLanes(hi);
    const __m256i n255 = _mm256_set1_epi16(255);
    const __m256i dLo = _mm256_unpacklo_epi8(old, zero), dHi = _mm256_unpackhi_epi8(old, zero);
    // The two weights add up to 255, so the sum stays within 65025 and is rounded only once.
    // Source 200 over target 100 with alpha 128: 25600 + 12700 = 38300, which gives 150.
    const __m256i mixLo = Div255(_mm256_add_epi16(_mm256_mullo_epi16(lo, alphaLo),
                                                  _mm256_mullo_epi16(dLo, _mm256_sub_epi16(n255, alphaLo))));
    const __m256i mixHi = Div255(_mm256_add_epi16(_mm256_mullo_epi16(hi, alphaHi),
                                                  _mm256_mullo_epi16(dHi, _mm256_sub_epi16(n255, alphaHi))));
    const __m256i mixed = _mm256_and_si256(_mm256_packus_epi16(mixLo, mixHi), rgb);
    // A clear pixel is not written at all: its unused top byte stays.
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(_mm256_packus_epi16(lo, hi), 24), zero);
    // Clear is judged after modulation: a texel alpha of 1 under a tint of 100 rounds to 0, and
    // the old pixel is kept. The comparison fills whole lanes, so the bytewise blend takes a pixel
    // entirely from one side.
    result = _mm256_blendv_epi8(mixed, old, clear);
  } else if constexpr (kBlend == WideBlend::kAlphaAdd) {
    // The source is scaled by its own modulated alpha, while the target is added at full strength.
    const __m256i add = _mm256_packus_epi16(Div255(_mm256_mullo_epi16(lo, AlphaLanes(lo))),
                                            Div255(_mm256_mullo_epi16(hi, AlphaLanes(hi))));
    // The saturating add stops each channel at 255, so 200 + 100 gives 255 and does not wrap.
    result = _mm256_and_si256(_mm256_adds_epu8(old, add), rgb);
  } else if constexpr (kBlend == WideBlend::kMultiply) {
    const __m256i dLo = _mm256_unpacklo_epi8(old, zero), dHi = _mm256_unpackhi_epi8(old, zero);
    result = _mm256_and_si256(
        _mm256_packus_epi16(Div255(_mm256_mullo_epi16(lo, dLo)), Div255(_mm256_mullo_epi16(hi, dHi))), rgb);
  } else {
    result = _mm256_and_si256(_mm256_adds_epu8(old, _mm256_packus_epi16(lo, hi)), rgb);
  }
  // The masked store leaves the memory of unset lanes alone, so pixels beyond the span are not
  // written, not even with their old value.
  if constexpr (kMasked) _mm256_maskstore_epi32(reinterpret_cast<int*>(out), lanes, result);
  else _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
}

// Shades the whole span, full groups of eight first and then the rest through a mask, and so
// returns count.
template <WideBlend kBlend>
SOFT3D_AVX2 int32_t Row(uint8_t* out, int32_t count, const uint32_t* row, int32_t step, const uint32_t d[4],
                        bool modulateColor, bool modulateAlpha) {
  // Lanes b, g, r, a of each pixel; 255 leaves a channel as it is.
  const auto m = [](bool on, uint32_t v) { return static_cast<short>(on ? v : 255u); };
  // The colour comes as a, r, g, b but the lanes run b, g, r, a, hence the reversed indices.
  const short b = m(modulateColor, d[3]), g = m(modulateColor, d[2]), r = m(modulateColor, d[1]);
  const short a = m(modulateAlpha, d[0]);
  const __m256i tint = _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
  int32_t i = 0;
  // The step moves only the start of each group; inside it eight neighbouring texels are read. A
  // step of 1 walks along the row, and 0 reads the same eight for every group.
  for (; i + 8 <= count; i += 8) Eight<kBlend>(row + i * step, out + static_cast<size_t>(i) * 4, tint, modulateColor,
                                               modulateAlpha);
  if (i < count) {
    // Lane k is set while k is below the pixels left: a count of 11 leaves 3 after the first
    // group, so lanes 0, 1 and 2 are set.
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    Eight<kBlend, true>(row + i * step, out + static_cast<size_t>(i) * 4, tint, modulateColor, modulateAlpha, lanes);
  }
  return count;
}

// Filters whole groups of eight only and returns how many texels it wrote, leaving up to seven to
// the caller. Columns are not clamped: for each pixel, both its column and the next one must be
// readable in the row.
SOFT3D_AVX2 int32_t BlendAcross(const uint32_t* row, int32_t u, int32_t du, int32_t count, uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i byte = _mm256_set1_epi32(255);
  const __m256i whole = _mm256_set1_epi16(256), half = _mm256_set1_epi16(128);
  const __m256i eightSteps = _mm256_set1_epi32(du * 8);
  // Lane i starts at u + i x du; each round then moves all lanes on by eight steps.
  __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                                         _mm256_set1_epi32(du)));
  const int* left = reinterpret_cast<const int*>(row);
  const int* right = reinterpret_cast<const int*>(row + 1);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8, us = _mm256_add_epi32(us, eightSteps)) {
    // The shift brings in zeros, so positions must not be negative: a negative one would turn into
    // a large column. A position of 0x28000 gives column 2 and, below, a fraction of 128, halfway
    // to column 3.
    const __m256i column = _mm256_srli_epi32(us, 16);
    const __m256i f = _mm256_and_si256(_mm256_srli_epi32(us, 8), byte);
    const __m256i l = _mm256_i32gather_epi32(left, column, 4), r = _mm256_i32gather_epi32(right, column, 4);
    // Each pixel's weight in its four channel lanes, as the unpacks lay them.
    const __m256i f2 = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
    const __m256i fLo = _mm256_unpacklo_epi32(f2, f2), fHi = _mm256_unpackhi_epi32(f2, f2);
    // The weights add up to 256, so the largest sum is 255 x 256 + 128 = 65408, which still fits
    // an unsigned 16-bit lane. With 100 on the left, 200 on the right and a fraction of 64: 19200
    // + 12800 + 128 = 32128, and the shift gives 125.
    const __m256i lo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(l, zero), _mm256_sub_epi16(whole, fLo)),
                                          _mm256_mullo_epi16(_mm256_unpacklo_epi8(r, zero), fLo)),
                         half),
        8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(l, zero), _mm256_sub_epi16(whole, fHi)),
                                          _mm256_mullo_epi16(_mm256_unpackhi_epi8(r, zero), fHi)),
                         half),
        8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

}  // namespace

int32_t BlendAcrossRow(const uint32_t* row, int32_t u, int32_t du, int32_t count, uint32_t* out) {
  return BlendAcross(row, u, du, count, out);
}

bool Available() {
  // The processor is asked once, at the first call; later calls return the kept answer.
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

int32_t ShadeEights(WideBlend blend, uint8_t* out, int32_t count, const uint32_t* row, int32_t step,
                    const uint32_t d[4], bool modulateColor, bool modulateAlpha) {
  // Turns the run-time blend into a template argument here, once for the row, so the loop over
  // pixels has no blend test.
  switch (blend) {
    case WideBlend::kReplace: return Row<WideBlend::kReplace>(out, count, row, step, d, modulateColor, modulateAlpha);
    case WideBlend::kAlpha: return Row<WideBlend::kAlpha>(out, count, row, step, d, modulateColor, modulateAlpha);
    case WideBlend::kAlphaAdd: return Row<WideBlend::kAlphaAdd>(out, count, row, step, d, modulateColor, modulateAlpha);
    case WideBlend::kAdd: return Row<WideBlend::kAdd>(out, count, row, step, d, modulateColor, modulateAlpha);
    case WideBlend::kMultiply: return Row<WideBlend::kMultiply>(out, count, row, step, d, modulateColor, modulateAlpha);
  }
  // Reached only for a value outside the enumeration; 0 says that no pixel was shaded.
  return 0;
}

#else

bool Available() { return false; }

// Returning 0 keeps the meaning of the result, the number of pixels done: none are, and the target
// is untouched.
int32_t ShadeEights(WideBlend, uint8_t*, int32_t, const uint32_t*, int32_t, const uint32_t*, bool, bool) { return 0; }

int32_t BlendAcrossRow(const uint32_t*, int32_t, int32_t, int32_t, uint32_t*) { return 0; }

#endif

}  // namespace platform::wide
