/*
 * Keeps each texture twice: the stored pixels in their own layout, which a lock hands out, and an
 * expanded 0xAARRGGBB copy for sampling. Lock exposes the stored pixels, Unlock expands them
 * again, and SetPalette does so for palettised textures, so writes made under a lock are not
 * sampled until the unlock. Before a lock or palette change goes ahead, a watch shared by all
 * textures is called, while the expanded copy still holds the old texels.
 */
#include "platform/soft3d/Soft3DTexture.h"

#include <cstring>

#include "platform/window/DisplaySurface.h"

namespace platform {

bool LayoutOfFormat(const TexturePixelFormat& format, TexelLayout& layout) {
  if (format == TexturePixelFormat::A8R8G8B8()) {
    layout = TexelLayout::kArgb8888;
  } else if (format == TexturePixelFormat::A4R4G4B4()) {
    layout = TexelLayout::kArgb4444;
  } else if (format == TexturePixelFormat::R5G6B5()) {
    layout = TexelLayout::kRgb565;
  } else if ((format.mFlags & kPixelPaletteIndexed8) != 0 && format.mBitCount == 8) {
    // Only the palette flag and the bit count decide here; the other formats must match in every
    // mask.
    layout = TexelLayout::kPalette8;
  } else {
    return false;
  }
  return true;
}

namespace {

int32_t BytesPerTexel(TexelLayout layout) {
  switch (layout) {
    case TexelLayout::kArgb8888: return 4;
    case TexelLayout::kPalette8: return 1;
    default: return 2;
  }
}

}  // namespace

Soft3DTexture::Soft3DTexture(int32_t width, int32_t height, const TexturePixelFormat& format, TexelLayout layout,
                             Soft3DFaultsPtr faults)
    : mWidth(width), mHeight(height), mFormat(format), mLayout(layout), mFaults(std::move(faults)) {
  mPitch = mWidth * BytesPerTexel(layout);
  mPixels.assign(static_cast<size_t>(mPitch) * static_cast<size_t>(mHeight), 0);
  // The slack follows the last row only; reading past an earlier row's end runs into the row
  // below.
  mArgb.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) + kRowSlack, 0);
  // Even a new texture is expanded: zeros in a layout without alpha must read as opaque black, and
  // the version starts at 1.
  Expand();
}

namespace {

void (*gWriteWatch)(void*) = nullptr;
void* gWriteWatchContext = nullptr;

void BeforeTextureWrite() {
  if (gWriteWatch != nullptr) gWriteWatch(gWriteWatchContext);
}

}  // namespace

void SetTextureWriteWatch(void (*watch)(void*), void* context) {
  gWriteWatch = watch;
  gWriteWatchContext = context;
}

void Soft3DTexture::SetPalette(std::shared_ptr<Soft3DPalette> palette) {
  BeforeTextureWrite();
  mPalette = std::move(palette);
  // The palette's colours are copied into the texels here, so later edits of its entries show only
  // after the next expansion.
  if (mLayout == TexelLayout::kPalette8) Expand();
}

int32_t Soft3DTexture::Lock(TextureLock& out) {
  out = TextureLock{};
  if (const int32_t r = mFaults->Check(Soft3DCall::kLockTexture); r != 0) return r;
  if (mLocked) return kDisplaySurfaceBusy;
  // Called only once the lock is certain to succeed, and before the caller gets the pointer to
  // write through.
  BeforeTextureWrite();
  mLocked = true;
  out.mBits = mPixels.data();
  out.mPitch = mPitch;
  out.mWidth = mWidth;
  out.mHeight = mHeight;
  out.mFormat = mFormat;
  return 0;
}

int32_t Soft3DTexture::Unlock() {
  // An injected failure leaves the texture locked and the expanded copy as it was.
  if (const int32_t r = mFaults->Check(Soft3DCall::kUnlockTexture); r != 0) return r;
  if (!mLocked) return kDisplayInvalidParams;
  mLocked = false;
  Expand();
  return 0;
}

namespace {

uint32_t StoredTexel(const uint8_t* row, int32_t x, TexelLayout layout, const Soft3DPalette* palette) {
  const uint8_t* p = row;
  switch (layout) {
    case TexelLayout::kArgb8888: {
      uint32_t v;
      std::memcpy(&v, p + static_cast<size_t>(x) * 4, 4);
      return v;
    }
    case TexelLayout::kArgb4444: {
      uint16_t v;
      std::memcpy(&v, p + static_cast<size_t>(x) * 2, 2);
      const uint32_t a = (v >> 12) & 15u, r = (v >> 8) & 15u, g = (v >> 4) & 15u, b = v & 15u;
      // Times 17 repeats the four bits: 0xA becomes 0xAA, and 15 becomes 255.
      return ((a * 17u) << 24) | ((r * 17u) << 16) | ((g * 17u) << 8) | (b * 17u);
    }
    case TexelLayout::kRgb565: {
      uint16_t v;
      std::memcpy(&v, p + static_cast<size_t>(x) * 2, 2);
      const uint32_t r = (v >> 11) & 31u, g = (v >> 5) & 63u, b = v & 31u;
      // The top bits fill the low ones so that full scale is reached: red 31 gives 248 | 7 = 255,
      // red 16 gives 128 | 4 = 132.
      return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    case TexelLayout::kPalette8: {
      if (palette == nullptr) return 0xFF000000u;
      const PaletteEntry& e = palette->mEntries[p[x]];
      return (uint32_t{e.mFlags} << 24) | (uint32_t{e.mRed} << 16) | (uint32_t{e.mGreen} << 8) | e.mBlue;
    }
  }
  return 0;
}

}  // namespace

void Soft3DTexture::Expand() {
  ++mVersion;
  uint32_t all = 0xFFFFFFFFu;
  for (int32_t y = 0; y < mHeight; ++y) {
    const uint8_t* row = mPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(mPitch);
    uint32_t* out = mArgb.data() + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
    for (int32_t x = 0; x < mWidth; ++x) {
      out[x] = StoredTexel(row, x, mLayout, mPalette.get());
      all &= out[x];
    }
  }
  // The AND of all texels keeps a top byte of 255 only if every alpha is 255; one alpha of 254
  // brings it below 0xFF000000.
  mOpaque = all >= 0xFF000000u;
}

}  // namespace platform
