#pragma once

// Textures and palettes of the software 3D device: plain pixel memory in one
// of four layouts, locked for writing and reading like surfaces.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/soft3d/Soft3DTypes.h"

namespace platform {

struct PaletteEntry {
  uint8_t mRed = 0;
  uint8_t mGreen = 0;
  uint8_t mBlue = 0;
  uint8_t mFlags = 0;  // the alpha of the entry
};

struct Soft3DPalette {
  std::array<PaletteEntry, 256> mEntries{};
};

enum class TexelLayout { kArgb8888, kArgb4444, kRgb565, kPalette8 };

// The layout that stores a pixel format; false for formats the device
// cannot sample.
bool LayoutOfFormat(const TexturePixelFormat& format, TexelLayout& layout);

struct TextureLock {
  uint8_t* mBits = nullptr;
  int32_t mPitch = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  TexturePixelFormat mFormat;
};

class Soft3DTexture {
 public:
  Soft3DTexture(int32_t width, int32_t height, const TexturePixelFormat& format, TexelLayout layout,
                Soft3DFaultsPtr faults);

  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  const TexturePixelFormat& GetFormat() const { return mFormat; }
  TexelLayout GetLayout() const { return mLayout; }
  int32_t GetPitch() const { return mPitch; }
  bool IsLocked() const { return mLocked; }

  // One lock at a time; new textures hold zeros.
  int32_t Lock(TextureLock& out);
  int32_t Unlock();

  void SetPalette(std::shared_ptr<Soft3DPalette> palette);
  const Soft3DPalette* GetPalette() const { return mPalette.get(); }

  // The texel as 0xAARRGGBB: narrow channels widened by repeating their top
  // bits, formats without alpha opaque, palette indices through the palette
  // (opaque black without one). Kept up to date at every unlock.
  uint32_t Texel(int32_t x, int32_t y) const {
    return mArgb[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
  }
  // Counts the changes of the texels, so a copy elsewhere (on the graphics
  // card) knows when it is stale.
  uint64_t GetVersion() const { return mVersion; }
  // Whether every texel's alpha is 255, as of the last unlock: a blend by
  // the texels' alpha then only copies them.
  bool IsOpaque() const { return mOpaque; }
  // The row's texels; past the last row's end kRowSlack more (zeros) may be
  // read, so a row kernel can read eight texels from any column of any row.
  static constexpr int32_t kRowSlack = 8;
  const uint32_t* GetArgbRow(int32_t y) const { return mArgb.data() + static_cast<size_t>(y) * static_cast<size_t>(mWidth); }

 private:
  int32_t mWidth;
  int32_t mHeight;
  int32_t mPitch;
  TexturePixelFormat mFormat;
  TexelLayout mLayout;
  Soft3DFaultsPtr mFaults;
  void Expand();

  std::vector<uint8_t> mPixels;
  std::vector<uint32_t> mArgb;  // the texels expanded, for sampling
  std::shared_ptr<Soft3DPalette> mPalette;
  bool mLocked = false;
  bool mOpaque = false;
  uint64_t mVersion = 0;
};

using Soft3DTexturePtr = std::shared_ptr<Soft3DTexture>;

// Called before any texture's texels change (a lock for writing, a new
// palette), so that drawing held back with the old texels happens first.
// One watcher at a time, on the drawing thread; null to stop.
void SetTextureWriteWatch(void (*watch)(void*), void* context);

}  // namespace platform
