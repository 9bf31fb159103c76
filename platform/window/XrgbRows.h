#pragma once

// Whole rows of surface pixels as 0xFFRRGGBB, the form every presenter
// shows. The routine is chosen once per pixel format, so a present converts
// rows without re-deriving each channel's shift and width per pixel; the
// per-pixel DisplaySurface::ReadPixelXrgb stays as the plain reference.

#include <cstdint>

#include "platform/window/DisplaySurface.h"

namespace platform {

class XrgbRows {
 public:
  explicit XrgbRows(const SurfaceFormat& format);

  // count pixels of a row (in the format) into 0xFFRRGGBB values.
  void Convert(const uint8_t* row, uint32_t* out, int32_t count) const;
  // 32-bit X8R8G8B8: the row's bytes are the picture as they are (only the
  // unused top byte may differ from 0xFF).
  bool IsXrgb8888() const { return mKind == Kind::kXrgb8888; }

 private:
  enum class Kind { kXrgb8888, kRgb565, kRgb555, kMasks16, kMasks32, kNone };
  struct Channel {
    uint32_t mMask = 0;
    int32_t mShift = 0;
    int32_t mBits = 0;
  };
  template <typename Pixel>
  void ConvertMasks(const uint8_t* row, uint32_t* out, int32_t count) const;
  uint32_t Widen(uint32_t pixel, const Channel& c) const;

  Kind mKind = Kind::kNone;
  Channel mChannels[3];
};

}  // namespace platform
