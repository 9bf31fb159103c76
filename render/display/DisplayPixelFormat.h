#pragma once

#include <cstdint>

namespace Orvo {

// How the display packs red, green and blue into a pixel: each channel's mask,
// its number of bits and the shift of its lowest bit. Memory images build
// their premultiplied native copy in this format.
struct DisplayPixelFormat {
  uint32_t mRedMask = 0x00FF0000u;
  uint32_t mGreenMask = 0x0000FF00u;
  uint32_t mBlueMask = 0x000000FFu;
  int32_t mRedBits = 8;
  int32_t mGreenBits = 8;
  int32_t mBlueBits = 8;
  int32_t mRedShift = 16;
  int32_t mGreenShift = 8;
  int32_t mBlueShift = 0;

  // The default is 32-bit X8R8G8B8.
  static DisplayPixelFormat Rgb565() {
    DisplayPixelFormat f;
    f.mRedMask = 0xF800u;
    f.mGreenMask = 0x07E0u;
    f.mBlueMask = 0x001Fu;
    f.mRedBits = 5;
    f.mGreenBits = 6;
    f.mBlueBits = 5;
    f.mRedShift = 11;
    f.mGreenShift = 5;
    f.mBlueShift = 0;
    return f;
  }

  bool operator==(const DisplayPixelFormat&) const = default;
};

}  // namespace Orvo
