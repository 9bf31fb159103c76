#pragma once

// Reading and writing single pixels of a locked 16- or 32-bit surface.

#include <cstdint>
#include <cstring>

#include "platform/window/DisplaySurface.h"

namespace Orvo {

// Bit helpers that the display image's drawing files share.
namespace surface_bits {
inline uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
// A 16-bit pixel's channels spread apart (and folded back) so that one
// multiplication blends all three without carries running into each other.
inline uint32_t Spread(uint32_t p, uint32_t mask) { return (p | p << 16) & mask; }
inline uint32_t Fold(uint32_t s) { return (s | s >> 16) & 0xFFFFu; }
}  // namespace surface_bits

struct SurfacePixels {
  const platform::SurfaceLock& mLock;

  uint32_t Depth() const { return mLock.mFormat.mBitCount; }
  bool Drawable() const { return mLock.mBits != nullptr && (Depth() == 16 || Depth() == 32); }
  uint8_t* At(int32_t x, int32_t y) const {
    return mLock.mBits + static_cast<intptr_t>(y) * mLock.mPitch + static_cast<intptr_t>(x) * (Depth() / 8);
  }
  uint32_t Get(int32_t x, int32_t y) const {
    if (Depth() == 16) {
      uint16_t v;
      std::memcpy(&v, At(x, y), 2);
      return v;
    }
    uint32_t v;
    std::memcpy(&v, At(x, y), 4);
    return v;
  }
  void Put(int32_t x, int32_t y, uint32_t value) const {
    if (Depth() == 16) {
      const uint16_t v = static_cast<uint16_t>(value);
      std::memcpy(At(x, y), &v, 2);
    } else {
      std::memcpy(At(x, y), &value, 4);
    }
  }
};

}  // namespace Orvo
