#pragma once

// The locked display surface's pixel layouts as compile-time policies, one
// for each layout the blits and fills tell apart: any 32-bit layout (8-bit
// channels), the two packed 16-bit layouts (565 and 555, blended spread out
// over 32 bits) and any other 16-bit one (channel by channel through the
// masks). Each surface operation is one template over these, walking whole
// rows through typed pointers; the per-pixel walk through SurfacePixels
// stays as the plain path that tests compare the rows with.

#include <cstdint>
#include <cstring>

#include "platform/window/DisplaySurface.h"

namespace Orvo {

struct Surface32 {
  using Pixel = uint32_t;
  static constexpr bool k16 = false;
  static constexpr bool kPacked = false;
  static constexpr uint32_t kSpread = 0;
};

template <uint32_t kSpreadMask>
struct SurfacePacked16 {
  using Pixel = uint16_t;
  static constexpr bool k16 = true;
  static constexpr bool kPacked = true;
  // Green in the top half, red and blue in the bottom one.
  static constexpr uint32_t kSpread = kSpreadMask;
};
using Surface565 = SurfacePacked16<0x07E0F81Fu>;
using Surface555 = SurfacePacked16<0x03E07C1Fu>;

struct SurfaceMasks16 {
  using Pixel = uint16_t;
  static constexpr bool k16 = true;
  static constexpr bool kPacked = false;
  static constexpr uint32_t kSpread = 0;
};

// Draw through the per-pixel walk instead of the rows (tests).
extern bool gSurfacePerPixelWalk;

// Calls f with the policy of the lock's layout (chosen by depth and green
// mask, as the blends tell them apart); false when it has none.
template <typename F>
bool WithSurfaceLayout(const platform::SurfaceLock& lock, F f) {
  if (lock.mBits == nullptr) return false;
  if (lock.mFormat.mBitCount == 32) {
    f(Surface32{});
    return true;
  }
  if (lock.mFormat.mBitCount != 16) return false;
  if (lock.mFormat.mGreenMask == 0x7E0u) f(Surface565{});
  else if (lock.mFormat.mGreenMask == 0x3E0u) f(Surface555{});
  else f(SurfaceMasks16{});
  return true;
}

// Pixels of one row of a locked surface, read and written as the layout's
// pixel type.
template <typename Layout>
struct SurfaceRow {
  uint8_t* mBits;

  SurfaceRow(const platform::SurfaceLock& lock, int32_t y)
      : mBits(lock.mBits + static_cast<intptr_t>(y) * lock.mPitch) {}
  uint32_t Get(int32_t x) const {
    typename Layout::Pixel v;
    std::memcpy(&v, mBits + static_cast<intptr_t>(x) * sizeof v, sizeof v);
    return v;
  }
  void Put(int32_t x, uint32_t value) const {
    const auto v = static_cast<typename Layout::Pixel>(value);
    std::memcpy(mBits + static_cast<intptr_t>(x) * sizeof v, &v, sizeof v);
  }
};

}  // namespace Orvo
