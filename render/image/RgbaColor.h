#pragma once

#include <cstdint>

namespace Orvo {

// The colour passed to every drawing call: four ints red, green, blue, alpha,
// each meant to lie in 0..255. The constructors neither clamp nor mask.
struct RgbaColor {
  int32_t mRed = 0;
  int32_t mGreen = 0;
  int32_t mBlue = 0;
  int32_t mAlpha = 255;

  RgbaColor() = default;
  // 0xAARRGGBB; a zero top byte reads as opaque, so a packed value can never
  // make a fully transparent colour.
  RgbaColor(uint32_t argb)  // NOLINT(google-explicit-constructor): packed colours are used as colours everywhere
      : mRed(static_cast<int32_t>((argb >> 16) & 0xFF)),
        mGreen(static_cast<int32_t>((argb >> 8) & 0xFF)),
        mBlue(static_cast<int32_t>(argb & 0xFF)),
        mAlpha((argb >> 24) == 0 ? 255 : static_cast<int32_t>(argb >> 24)) {}
  RgbaColor(int32_t red, int32_t green, int32_t blue) : mRed(red), mGreen(green), mBlue(blue), mAlpha(255) {}
  RgbaColor(int32_t red, int32_t green, int32_t blue, int32_t alpha)
      : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}
  // The other colour's red, green and blue, opaque.
  static RgbaColor OpaqueFrom(const RgbaColor& other) { return RgbaColor(other.mRed, other.mGreen, other.mBlue); }

  int32_t GetRed() const { return mRed; }
  int32_t GetGreen() const { return mGreen; }
  int32_t GetBlue() const { return mBlue; }
  int32_t GetAlpha() const { return mAlpha; }

  // Members outside 0..255 spill into the neighbouring bytes, as the packing
  // arithmetic has always done; nothing masks them.
  uint32_t ToArgb() const {
    return ((static_cast<uint32_t>(mAlpha) * 256u + static_cast<uint32_t>(mRed)) * 256u +
            static_cast<uint32_t>(mGreen)) * 256u + static_cast<uint32_t>(mBlue);
  }

  bool IsOpaqueWhite() const;

  bool operator==(const RgbaColor& o) const {
    return mRed == o.mRed && mGreen == o.mGreen && mBlue == o.mBlue && mAlpha == o.mAlpha;
  }
  bool operator!=(const RgbaColor& o) const { return !(*this == o); }
};

extern const RgbaColor gColorWhite;  // (255, 255, 255, 255)
extern const RgbaColor gColorBlack;  // (0, 0, 0, 255)

inline bool RgbaColor::IsOpaqueWhite() const { return *this == gColorWhite; }

}  // namespace Orvo
