#include "render/image/memory/MemoryImage.h"
#include "render/image/Palette.h"

namespace Orvo {

bool MemoryImage::ConvertToPalette() {
  CommitBits();
  if (mPalette) return true;
  const uint32_t* bits = GetBits();
  if (!bits) return false;
  // Every index is written by the palette builder: no need to clear them first.
  mIndices = std::make_unique_for_overwrite<uint8_t[]>(GetPixelCount());
  mPalette = std::make_unique<uint32_t[]>(256);
  if (!BuildPalette256(mPalette.get(), bits, mWidth, mHeight, mIndices.get())) {
    mIndices.reset();
    mPalette.reset();
    mPalettise = false;
    return false;
  }
  mBits.reset();
  mNativeAlphaData.reset();
  mPalettise = true;
  return true;
}

}  // namespace Orvo
