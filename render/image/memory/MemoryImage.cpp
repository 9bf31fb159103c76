/*
 * Holds a picture's pixels in one of several forms: a 32-bit array, a palette with indices,
 * premultiplied native data or textures. GetBits builds the 32-bit array from whichever form is
 * there, and the array carries one guard word past its last pixel. Code that writes pixels must
 * then call BitsChanged, which moves the change counter and drops derived data. CommitBits comes
 * after that and works out the alpha flags from the new pixels.
 */
#include "render/image/memory/MemoryImage.h"

#include <algorithm>
#include <cstring>

#include "render/image/ImageServices.h"
#include "render/image/memory/AlphaScan.h"

namespace Orvo {

MemoryImage::MemoryImage() : MemoryImage(GetImageServices()) {}

MemoryImage::MemoryImage(ImageServices* services) : mServices(services) {
  if (mServices) mServices->RegisterMemoryImage(this);
}

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other),
      mChangeCounter(other.mChangeCounter),
      mTextureOptions(other.mTextureOptions),
      mAlphaFlagsExplicit(other.mAlphaFlagsExplicit),
      mHasTransparency(other.mHasTransparency),
      mHasAlpha(other.mHasAlpha),
      mSurfaceBlitAllowed(other.mSurfaceBlitAllowed),
      mPurgeBits(other.mPurgeBits),
      mPalettise(other.mPalettise),
      mNativeFormat(other.mNativeFormat),
      mBitsChanged(other.mBitsChanged),
      mServices(other.mServices) {
  mFilePath = other.mFilePath;
  const size_t pixels = GetPixelCount();
  auto copyWords = [](const uint32_t* from, size_t count) {
    auto to = std::make_unique<uint32_t[]>(count);
    std::memcpy(to.get(), from, count * sizeof(uint32_t));
    return to;
  };
  auto copyBytes = [](const uint8_t* from, size_t count) {
    auto to = std::make_unique<uint8_t[]>(count);
    std::memcpy(to.get(), from, count);
    return to;
  };

  if (other.mBits) {
    // The extra word is the guard, copied along with the pixels.
    mBits = copyWords(other.mBits.get(), pixels + 1);
  } else if (!other.mPalette) {
    // Held only as native data or textures: read the pixels back for the
    // copy, then give the source its own form again.
    MemoryImage& source = const_cast<MemoryImage&>(other);
    // GetBits builds an array inside the source, which had none, so it is freed again below.
    // Palette images are kept out of this branch because GetBits would expand them and drop their
    // palette.
    const uint32_t* bits = source.GetBits();
    if (bits) mBits = copyWords(bits, pixels + 1);
    source.mBits.reset();
  }
  if (other.mPalette) mPalette = copyWords(other.mPalette.get(), 256);
  if (other.mIndices) mIndices = copyBytes(other.mIndices.get(), pixels);
  if (other.mNativeAlphaData) {
    // With a palette, the native data holds one word per palette entry instead of one per pixel.
    mNativeAlphaData = copyWords(other.mNativeAlphaData.get(), other.mPalette ? 256 : pixels);
  }
  if (other.mRLAlphaData) mRLAlphaData = copyBytes(other.mRLAlphaData.get(), pixels);
  if (other.mRLAdditiveData) mRLAdditiveData = copyBytes(other.mRLAdditiveData.get(), pixels);

  if (mServices) mServices->RegisterMemoryImage(this);
}

MemoryImage::~MemoryImage() {
  if (mServices) mServices->UnregisterMemoryImage(this);
}

uint32_t* MemoryImage::AllocateBits() {
  const size_t pixels = GetPixelCount();
  mBits = std::make_unique<uint32_t[]>(pixels + 1);  // zeroed
  mBits[pixels] = kGuardWord;
  return mBits.get();
}

void MemoryImage::FreeCaches() {
  mNativeAlphaData.reset();
  mRLAlphaData.reset();
  mRLAdditiveData.reset();
}

// No pixel memory is taken here; GetBits allocates it on first use. Negative sizes become 0.
void MemoryImage::Create(int32_t width, int32_t height) {
  NotifyImageChanging(this);
  mBits.reset();
  // The palette form belongs to the old size: expanding it later would read
  // an index array of the wrong length.
  mPalette.reset();
  mIndices.reset();
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  mHasTransparency = true;
  mHasAlpha = true;
  BitsChanged();
}

void MemoryImage::SetBits(const uint32_t* bits, int32_t width, int32_t height, bool commit) {
  NotifyImageChanging(this);
  if (bits != nullptr && bits == mBits.get()) return;
  mIndices.reset();
  mPalette.reset();
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An array of the right size is used again; otherwise a new one is allocated. Null bits give a
  // cleared picture either way.
  if (width != mWidth || height != mHeight || !mBits) {
    mBits.reset();
    mWidth = width;
    mHeight = height;
    AllocateBits();
  }
  const size_t pixels = GetPixelCount();
  if (bits) {
    std::memcpy(mBits.get(), bits, pixels * sizeof(uint32_t));
  } else {
    std::fill_n(mBits.get(), pixels, 0u);
  }
  mBits[pixels] = kGuardWord;
  BitsChanged();
  if (commit) CommitBits();
}

void MemoryImage::AdoptBits(std::unique_ptr<uint32_t[]> bits, int32_t width, int32_t height, bool commit) {
  mIndices.reset();
  mPalette.reset();
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  mBits = std::move(bits);
  if (!mBits) AllocateBits();
  // The guard is written just past the last pixel, so an adopted array must hold one word more
  // than GetPixelCount().
  mBits[GetPixelCount()] = kGuardWord;
  BitsChanged();
  if (commit) CommitBits();
}

namespace {

// Undoes the premultiplication into a display format: each channel back to
// 8 bits, then divided by the alpha weight it was multiplied with.
uint32_t UnpackChannel(uint32_t word, uint32_t mask, int32_t bits, int32_t shift, uint32_t alpha) {
  if (shift < 0 || shift > 31) return 0;
  uint32_t c = (word & mask) >> shift;
  const int32_t grow = 8 - bits;
  if (grow > 0 && grow < 32) c <<= grow;
  if (grow < 0 && grow > -32) c >>= -grow;
  // Adding 1 to alpha avoids a division by zero and leaves opaque colours unchanged. A channel of
  // 64 at alpha 127 gives 64 * 256 / 128 = 128; the clamp below catches results above 255.
  c = c * 256u / (alpha + 1u);
  return std::min(c, 255u);
}

}  // namespace

// Getting the pointer does not count as a change, so whoever writes through it has to call
// BitsChanged, as Clear does. If no other form can be read, the new array stays zeroed.
uint32_t* MemoryImage::GetBits() {
  if (mBits) return mBits.get();
  const size_t pixels = GetPixelCount();
  uint32_t* bits = AllocateBits();
  // The palette has to be tested before the native data, which holds only 256 words when there is
  // a palette and would be read past its end as pixels.
  if (mPalette && mIndices) {
    for (size_t i = 0; i < pixels; ++i) bits[i] = mPalette[mIndices[i]];
    mIndices.reset();
    mPalette.reset();
    mNativeAlphaData.reset();
  } else if (mNativeAlphaData) {
    const DisplayPixelFormat& f = mNativeFormat;
    for (size_t i = 0; i < pixels; ++i) {
      const uint32_t w = mNativeAlphaData[i];
      const uint32_t a = w >> 24;
      bits[i] = (a << 24) | (UnpackChannel(w, f.mRedMask, f.mRedBits, f.mRedShift, a) << 16) |
                (UnpackChannel(w, f.mGreenMask, f.mGreenBits, f.mGreenShift, a) << 8) |
                UnpackChannel(w, f.mBlueMask, f.mBlueBits, f.mBlueShift, a);
    }
  } else if (mTextureData && mServices && mServices->CopyTexturesToBits(this)) {
    // the 3D path filled the bits
  }
  mBits[pixels] = kGuardWord;
  return mBits.get();
}

void MemoryImage::Clear() {
  NotifyImageChanging(this);
  uint32_t* bits = GetBits();
  if (bits) std::fill_n(bits, GetPixelCount(), 0u);
  BitsChanged();
}

// The stamp follows BitsChanged, so pixels written without that call do not show in it.
bool MemoryImage::GetContentStamp(uint64_t* bits, uint64_t* surface) const {
  *bits = static_cast<uint32_t>(mChangeCounter);
  *surface = 0;
  return true;
}

// Frees the native data too, so an image held only in that form must go through GetBits first or
// its pixels are lost.
void MemoryImage::BitsChanged() {
  NotifyImageChanging(this);
  ++mChangeCounter;
  mBitsChanged = true;
  FreeCaches();
}

void MemoryImage::CommitBits() {
  if (!mBitsChanged || mAlphaFlagsExplicit) return;
  auto scan = [this](const uint32_t* words, size_t count) {
    const AlphaFlags flags = ScanAlphaFlags(words, count);
    mHasTransparency = flags.transparency;
    mHasAlpha = flags.partial;
  };
  if (mBits) {
    scan(mBits.get(), GetPixelCount());
  } else if (mPalette) {
    // The whole palette is scanned, so an entry that no pixel uses still affects the flags.
    scan(mPalette.get(), 256);
  } else {
    mHasTransparency = true;
    mHasAlpha = false;
  }
  mBitsChanged = false;
}

// From here on CommitBits returns early and leaves these values alone; copies of the image inherit
// this.
void MemoryImage::SetAlphaFlags(bool hasTransparency, bool hasAlpha) {
  mAlphaFlagsExplicit = true;
  mHasTransparency = hasTransparency;
  mHasAlpha = hasAlpha;
}

void MemoryImage::SetSurfaceBlitAllowed(bool allowed) { mSurfaceBlitAllowed = allowed; }

}  // namespace Orvo
