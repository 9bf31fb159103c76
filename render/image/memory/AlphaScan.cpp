/*
 * Sorts the alpha bytes of 32-bit pixels into clear, partial and opaque, and reports whether the
 * first two occur. An empty input gives false for both.
 */
#include "render/image/memory/AlphaScan.h"

namespace Orvo {

AlphaFlags ScanAlphaFlags(const uint32_t* words, size_t count) {
  constexpr size_t kBlock = 32;
  uint32_t zero = 0;
  uint32_t partial = 0;
  size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    for (size_t k = 0; k < kBlock; ++k) {
      const uint32_t a = words[i + k] >> 24;
      zero |= a == 0 ? 1u : 0u;
      // 1..254 wraps below 254 after the subtraction; 0 and 255 do not.
      partial |= a - 1u < 254u ? 1u : 0u;
    }
    // The flags carry over between blocks: a 0 in the first block and a 128 in the third end the
    // scan after 96 pixels.
    if ((zero & partial) != 0) return {true, true};
  }
  for (; i < count; ++i) {
    const uint32_t a = words[i] >> 24;
    zero |= a == 0 ? 1u : 0u;
    partial |= a - 1u < 254u ? 1u : 0u;
  }
  return {zero != 0, partial != 0};
}

AlphaFlags ScanAlphaFlagsReference(const uint32_t* words, size_t count) {
  AlphaFlags flags;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t a = words[i] >> 24;
    if (a == 0) {
      flags.transparency = true;
    } else if (a != 255) {
      flags.partial = true;
    }
  }
  return flags;
}

}  // namespace Orvo
