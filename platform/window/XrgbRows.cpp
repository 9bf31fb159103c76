// Row conversion to 0xFFRRGGBB: fixed shifts for the three formats a display
// uses, precomputed channel layouts for any other masks.

#include "platform/window/XrgbRows.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

// The lowest run of set bits of the mask: where it starts and how long it is.
void Layout(uint32_t mask, int32_t& shift, int32_t& bits) {
  shift = bits = 0;
  if (mask == 0) return;
  // A mask of 0x07E0 gives shift 5 and 6 bits. The zero mask has left already: it would count 32
  // zeros, and shifting a 32-bit value by 32 is undefined.
  shift = std::countr_zero(mask);
  bits = std::countr_one(mask >> shift);
}

}  // namespace

XrgbRows::XrgbRows(const SurfaceFormat& f) {
  for (int i = 0; i < 3; ++i) {
    Channel& c = mChannels[i];
    c.mMask = i == 0 ? f.mRedMask : (i == 1 ? f.mGreenMask : f.mBlueMask);
    Layout(c.mMask, c.mShift, c.mBits);
  }
  // A bit count other than 32 or 16 leaves mKind at kNone, which Convert turns into opaque black.
  if (f.mBitCount == 32) {
    mKind = f == SurfaceFormat::Xrgb8888() ? Kind::kXrgb8888 : Kind::kMasks32;
  } else if (f.mBitCount == 16) {
    if (f == SurfaceFormat::Rgb565()) mKind = Kind::kRgb565;
    else if (f == SurfaceFormat::Rgb555()) mKind = Kind::kRgb555;
    else mKind = Kind::kMasks16;
  }
}

// As the reference: an n-bit channel widened by repeating its top bits.
uint32_t XrgbRows::Widen(uint32_t pixel, const Channel& c) const {
  if (c.mMask == 0) return 0;
  const uint32_t v = (pixel & c.mMask) >> c.mShift;
  // Wider channels keep their top eight bits: a 10-bit value loses its lowest two.
  if (c.mBits >= 8) return (v >> (c.mBits - 8)) & 0xFFu;
  // A 5-bit 21 becomes 168, and its top bits repeated below (168 >> 5 = 5) make 173, so 0 stays 0
  // and 31 reaches 255.
  uint32_t out = v << (8 - c.mBits);
  out |= out >> c.mBits;
  // Three bits need a second copy: 7 gives 0xE0, then 0xFC, and the shift by 6 fills the last two
  // bits to 0xFF.
  if (c.mBits < 4) out |= out >> (2 * c.mBits);
  return out & 0xFFu;
}

template <typename Pixel>
void XrgbRows::ConvertMasks(const uint8_t* row, uint32_t* out, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) {
    Pixel p;
    // Copied bytewise because a row pointer need not be aligned for Pixel.
    std::memcpy(&p, row + static_cast<size_t>(i) * sizeof(Pixel), sizeof(Pixel));
    out[i] = 0xFF000000u | Widen(p, mChannels[0]) << 16 | Widen(p, mChannels[1]) << 8 | Widen(p, mChannels[2]);
  }
}

void XrgbRows::Convert(const uint8_t* row, uint32_t* out, int32_t count) const {
  switch (mKind) {
    case Kind::kXrgb8888:
      std::memcpy(out, row, static_cast<size_t>(count) * 4);
      // The copy brings the unused top byte along with whatever it held, so it is set to opaque
      // afterwards.
      for (int32_t i = 0; i < count; ++i) out[i] |= 0xFF000000u;
      return;
    case Kind::kRgb565:
      for (int32_t i = 0; i < count; ++i) {
        uint16_t p;
        std::memcpy(&p, row + static_cast<size_t>(i) * 2, 2);
        // Green has six bits here, so it widens by shifts of 2 and 4 where red and blue use 3 and
        // 2.
        const uint32_t r = p >> 11, g = (p >> 5) & 63u, b = p & 31u;
        out[i] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
      }
      return;
    case Kind::kRgb555:
      for (int32_t i = 0; i < count; ++i) {
        uint16_t p;
        std::memcpy(&p, row + static_cast<size_t>(i) * 2, 2);
        const uint32_t r = (p >> 10) & 31u, g = (p >> 5) & 31u, b = p & 31u;
        out[i] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
      }
      return;
    case Kind::kMasks16: ConvertMasks<uint16_t>(row, out, count); return;
    case Kind::kMasks32: ConvertMasks<uint32_t>(row, out, count); return;
    case Kind::kNone:
      for (int32_t i = 0; i < count; ++i) out[i] = 0xFF000000u;
      return;
  }
}

}  // namespace platform
