#pragma once

// The software 3D device's one-colour row kernels eight pixels to a
// register, for processors with AVX2 (chosen at run time; the SSE2 kernels
// of Soft3DRaster.cpp stay for the others). Same arithmetic and rounding as
// the narrow kernels.

#include <cstdint>

namespace platform::wide {

// What a kernel does with the X8R8G8B8 target pixel, as SpanBlend.
enum class WideBlend { kReplace, kAlpha, kAlphaAdd, kAdd, kMultiply };

// Whether this processor runs the wide kernels.
bool Available();

// Shades the row's pixels eight at a time from the texels row[0], row[step],
// ... (step 0 or 1; with 0, eight texels again and again), the colour d
// (a, r, g, b) modulating as asked, the last few through masked loads and
// stores; returns how many pixels it did (all of them where AVX2 runs).
int32_t ShadeEights(WideBlend blend, uint8_t* out, int32_t count, const uint32_t* row, int32_t step,
                    const uint32_t d[4], bool modulateColor, bool modulateAlpha);

// Bilinear texels along one texture row with no filter down (v on the
// row's texel centres): out[i] takes, channel by channel,
// (row[c] x (256 - f) + row[c + 1] x f + 128) >> 8, where c and f are the
// whole part and the top eight fraction bits of u + i x du (16.16, never
// negative; c + 1 inside the row). The same sums as the two-pass filter
// gives with no vertical weight. Returns how many texels it did: a multiple
// of eight where AVX2 runs, 0 elsewhere.
int32_t BlendAcrossRow(const uint32_t* row, int32_t u, int32_t du, int32_t count, uint32_t* out);

}  // namespace platform::wide
