#pragma once

// The software 3D device's row kernels for pictures stretched across only,
// as a scene fitted to a wider window draws them: the bilinear texels of one
// texture row (the rows' texel centres met exactly, so nothing is filtered
// down) are found and blended onto X8R8G8B8 pixels in one pass, with no
// texel buffer between. AVX2 where the processor has it, SSE2 otherwise;
// the same sums and rounding as the generic pipeline.

#include <cstdint>

namespace platform::scaled {

// What a kernel does with the target pixel, as SpanBlend.
enum class ScaledBlend { kReplace, kAlpha, kAlphaAdd, kAdd, kMultiply };

// One span: where its texels come from and the colour that modulates them.
struct AcrossSpan {
  // The texture row, mWidth texels (0xAARRGGBB), readable eight past its
  // end (Soft3DTexture::kRowSlack).
  const uint32_t* mRow = nullptr;
  int32_t mWidth = 0;
  // The first pixel's u and the step, 16.16 from the texel centres as the
  // spans step them; every pixel's u, and seven past the last, fit in 31 bits.
  int32_t mU = 0;
  int32_t mDu = 0;
  uint32_t mColor[4] = {0, 0, 0, 0};  // a, r, g, b
  bool mModulateColor = false;
  bool mModulateAlpha = false;
};

// A kernel: shades `count` pixels from out on, pixel i taking, channel by
// channel, (row[l] x (256 - f) + row[r] x f + 128) >> 8, where c and f are
// the whole part and the top eight fraction bits of u + i x du, and l and
// r the columns c and c + 1 held inside the row (the clamped addressing);
// then modulated and blended as the narrow and wide row kernels do.
using AcrossKernel = void (*)(const AcrossSpan& span, uint8_t* out, int32_t count);

// The kernel for a blend, chosen once for a triangle's spans: AVX2 when
// `wide` (only where wide::Available() said yes), SSE2 otherwise; with the
// colour modulating or not. Null where neither runs (not x86-64).
AcrossKernel ChooseAcross(ScaledBlend blend, bool wide, bool modulate);

}  // namespace platform::scaled
