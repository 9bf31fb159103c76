// The derived forms of a memory image: the copy premultiplied into the
// display's format, the two run-length tables, and trading forms to save
// memory (purging the bits, dropping caches).
#include <algorithm>

#include "render/image/ImageServices.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

namespace {

// Brings an 8-bit channel to the display's width and place: 200 in a 5-bit channel at shift 11
// becomes 25, then 0xC800. A shift outside 0..31 would be undefined, so such a channel yields 0.
uint32_t PackChannel(uint32_t c8, uint32_t mask, int32_t bits, int32_t shift) {
  if (shift < 0 || shift > 31) return 0;
  const int32_t drop = 8 - bits;
  if (drop > 0) c8 = drop < 32 ? c8 >> drop : 0;
  // Channels wider than 8 bits are scaled up by a left shift, with zeros in the low bits.
  if (drop < 0) c8 = drop > -32 ? c8 << -drop : 0;
  return (c8 << shift) & mask;
}

uint32_t ToNative(uint32_t argb, const DisplayPixelFormat& f) {
  const uint32_t a = argb >> 24;
  // Multiplying by a + 1 lets the shift by 8 stand in for a division and keeps the end points
  // exact: 200 stays 200 at alpha 255, becomes 100 at 127 and 0 at 0.
  auto premultiply = [a](uint32_t c) { return (c * (a + 1u)) >> 8; };
  return (a << 24) | PackChannel(premultiply((argb >> 16) & 0xFF), f.mRedMask, f.mRedBits, f.mRedShift) |
         PackChannel(premultiply((argb >> 8) & 0xFF), f.mGreenMask, f.mGreenBits, f.mGreenShift) |
         PackChannel(premultiply(argb & 0xFF), f.mBlueMask, f.mBlueBits, f.mBlueShift);
}

// Each pixel's byte is the length of the run of its class from it to the
// right end of the run, capped at 255, so a blit can start at any column.
template <typename ClassOf>
std::unique_ptr<uint8_t[]> BuildRunTable(int32_t width, int32_t height, ClassOf classOf) {
  const size_t w = static_cast<size_t>(width);
  auto table = std::make_unique<uint8_t[]>(w * static_cast<size_t>(height));
  for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
    const size_t start = row * w;
    uint8_t run = 0;
    int nextClass = -1;
    // Walking from the right lets each pixel extend its neighbour's count: classes 1 1 0 0 0 give
    // 2 1 3 2 1. The count starts afresh in each row, so no run crosses a row end.
    for (size_t x = w; x-- > 0;) {
      const int cls = classOf(start + x);
      run = cls == nextClass ? static_cast<uint8_t>(std::min(run + 1, 255)) : 1;
      table[start + x] = run;
      nextClass = cls;
    }
  }
  return table;
}

// All partial alphas, 1 to 254, share one class.
int AlphaClass(uint32_t alpha) { return alpha == 0 ? 0 : (alpha == 255 ? 1 : 2); }

}  // namespace

const uint32_t* MemoryImage::GetNativeAlphaData(const DisplayPixelFormat& format) {
  if (mNativeAlphaData) return mNativeAlphaData.get();
  CommitBits();
  if (mPalette) {
    // In the palette form the table is indexed by palette entry, not by pixel; readers must go
    // through mIndices.
    mNativeAlphaData = std::make_unique<uint32_t[]>(256);
    for (size_t i = 0; i < 256; ++i) mNativeAlphaData[i] = ToNative(mPalette[i], format);
  } else {
    const uint32_t* bits = GetBits();
    const size_t pixels = GetPixelCount();
    mNativeAlphaData = std::make_unique<uint32_t[]>(pixels);
    if (bits) {
      for (size_t i = 0; i < pixels; ++i) mNativeAlphaData[i] = ToNative(bits[i], format);
    }
  }
  mNativeFormat = format;
  return mNativeAlphaData.get();
}

const uint8_t* MemoryImage::GetRLAlphaData() {
  CommitBits();
  if (mRLAlphaData) return mRLAlphaData.get();
  if (mPalette && mIndices) {
    const uint32_t* palette = mPalette.get();
    const uint8_t* indices = mIndices.get();
    mRLAlphaData = BuildRunTable(mWidth, mHeight, [&](size_t i) { return AlphaClass(palette[indices[i]] >> 24); });
  } else if (mNativeAlphaData) {
    // ToNative leaves alpha in the top byte, so the native copy serves as well as the bits and
    // they need not be rebuilt.
    const uint32_t* native = mNativeAlphaData.get();
    mRLAlphaData = BuildRunTable(mWidth, mHeight, [&](size_t i) { return AlphaClass(native[i] >> 24); });
  } else {
    const uint32_t* bits = GetBits();
    mRLAlphaData = BuildRunTable(mWidth, mHeight, [&](size_t i) { return AlphaClass(bits[i] >> 24); });
  }
  return mRLAlphaData.get();
}

const uint8_t* MemoryImage::GetRLAdditiveData(const DisplayPixelFormat& format) {
  if (mRLAdditiveData) return mRLAdditiveData.get();
  // Classes come from the premultiplied colour without its alpha: a pixel that ends up black adds
  // nothing. Colour 100 at alpha 1 becomes 100 * 2 >> 8 = 0 and counts as empty.
  const uint32_t* native = GetNativeAlphaData(format);
  if (mPalette && mIndices) {
    const uint8_t* indices = mIndices.get();
    mRLAdditiveData =
        BuildRunTable(mWidth, mHeight, [&](size_t i) { return (native[indices[i]] & 0xFFFFFFu) != 0 ? 1 : 0; });
  } else {
    mRLAdditiveData = BuildRunTable(mWidth, mHeight, [&](size_t i) { return (native[i] & 0xFFFFFFu) != 0 ? 1 : 0; });
  }
  return mRLAdditiveData.get();
}

void MemoryImage::PurgeBits() {
  // Set before the early returns, so that ReInit tries the purge again later.
  mPurgeBits = true;
  if (mServices && mServices->Is3DAccelerated()) {
    // On the 3D path the textures are what remains after the purge; without them the bits must
    // stay.
    if (!mTextureData) return;
  } else {
    if (!mBits && !mIndices) return;
    // Without a display there is no format to keep the pixels in: keep the bits.
    const DisplayPixelFormat* format = mServices ? mServices->GetDisplayPixelFormat() : nullptr;
    if (!format) return;
    GetNativeAlphaData(*format);
  }
  mBits.reset();
  // The palette and indices go only when textures hold the pixels, because native data built from
  // a palette needs the indices to be read.
  if (mTextureData) {
    mIndices.reset();
    mPalette.reset();
  }
}

void MemoryImage::DeleteNativeData() {
  // The native data may be the only form left, so the bits are rebuilt before it is dropped. The
  // additive table, built from native data, goes with it; the alpha table depends on alpha alone
  // and stays.
  if (!mBits && !mIndices) GetBits();
  mNativeAlphaData.reset();
  mRLAdditiveData.reset();
}

void MemoryImage::DeleteSWBuffers() {
  if (!mBits && !mIndices) GetBits();
  FreeCaches();
}

void MemoryImage::Delete3DBuffers() {
  if (mServices) mServices->ReleaseImageTextures(this);
}

void MemoryImage::DeleteExtraBuffers() {
  // The software step comes first: it can still rebuild the bits from the textures that the next
  // call releases.
  DeleteSWBuffers();
  Delete3DBuffers();
}

void MemoryImage::ReInit() {
  // Palettising comes before the purge, so that native data built by the purge can take the
  // 256-word palette form.
  if (mPalettise) ConvertToPalette();
  if (mPurgeBits) PurgeBits();
}

}  // namespace Orvo
