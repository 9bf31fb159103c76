/*
 * Keeps an image's pixels in memory, in a display surface, or in both, and moves them between the
 * two on demand. GenerateSurface converts the 32-bit pixels to the surface's format, with a colour
 * key for transparency, and GetBits reads them back when memory holds none. Surface access goes
 * through a counted lock, which is refused while the image is the 3D path's draw surface. Changed
 * pixels drop the surface, whereas deleting the surface first saves pixels that exist nowhere
 * else.
 */
#include "render/display/DDImage.h"

#include <cstring>
#include <vector>

#include "render/display/DDInterface.h"
#include "render/image/ImageServices.h"

namespace Orvo {

DDImage::DDImage(DDInterface* driver) : mDriver(driver) { mDriver->AddImage(this); }

DDImage::~DDImage() {
  // The driver is told to release the textures and then to forget the image, while the object
  // still exists.
  mDriver->ReleaseImageTextures(this);
  mSurface.reset();
  mDriver->RemoveImage(this);
}

// True only for the image whose surface the driver is drawing to, not for every image while 3D is
// on.
bool DDImage::IsOn3DPath() const {
  return mDriver->Is3DPath() && mSurface != nullptr && mSurface.get() == mDriver->GetDrawSurface();
}

D3DInterface* DDImage::D3D() const { return mDriver->GetD3D(); }

bool IsImageOn3DPath(Image* image) {
  // A null image or another kind of Image gives a null cast and so false.
  auto* ddImage = dynamic_cast<DDImage*>(image);
  return ddImage != nullptr && ddImage->IsOn3DPath();
}

bool DDImage::IsCursorAreaImage() const {
  return this == mDriver->GetOldCursorAreaImage() || this == mDriver->GetNewCursorAreaImage();
}

platform::DisplaySurface* DDImage::GetSurface() {
  if (mSurface == nullptr) GenerateSurface();
  return mSurface.get();
}

// The range takes effect at the next outermost lock; a nested one reuses the lock already held.
void DDImage::SetLockRows(int32_t top, int32_t bottom, int32_t left, int32_t right) {
  mLockRowsSet = true;
  mLockTop = top;
  mLockBottom = bottom;
  mLockLeft = left;
  mLockRight = right;
}

// Locks nest, and only the first reaches the surface. The change notice goes out on each call,
// even when the lock is then refused.
bool DDImage::LockSurface() {
  NotifyImageChanging(this);
  if (IsOn3DPath()) return false;
  if (mLockCount == 0) {
    mLockDesc = platform::SurfaceLock{};
    platform::DisplaySurface* surface = GetSurface();
    if (surface == nullptr) return false;
    if (mDriver->GetDevice()->Check(platform::DisplayCall::kLock) < 0) return false;
    const int32_t locked = mLockRowsSet ? surface->LockRows(mLockDesc, mLockTop, mLockBottom, mLockLeft, mLockRight)
                                        : surface->Lock(mLockDesc);
    if (locked < 0) return false;
  }
  // Counted only after success, so a failed lock needs no unlock.
  ++mLockCount;
  return true;
}

bool DDImage::UnlockSurface() {
  if (IsOn3DPath()) return false;
  // Unbalanced unlocks change nothing: the count never goes below 0.
  if (mLockCount == 0) return true;
  // Only the unlock matching the first lock releases the surface.
  if (--mLockCount == 0 && mSurface != nullptr) mSurface->Unlock();
  return true;
}

// The image takes its size from the surface. Once mAdopted is set, purging and the delete methods
// leave the image alone; a null surface sets it too, but returns an error and keeps the old size.
int32_t DDImage::AdoptSurface(const platform::SurfacePtr& surface) {
  mAdopted = true;
  mSurface = surface;
  mDrawsInVideoMemory = false;
  if (surface == nullptr) return platform::kDisplayInvalidParams;
  mWidth = surface->GetWidth();
  mHeight = surface->GetHeight();
  return platform::kDisplayOk;
}

bool DDImage::GenerateSurface() {
  if (mSurface != nullptr) return true;
  CommitBits();
  // A surface shows transparency through one key colour, which cannot express partial alpha.
  if (mHasAlpha) return false;
  // Set before creation is tried, so PurgeBits and ReInit know to make a surface later.
  mWantsSurface = true;
  // The conversion below reads mBits, so a palette image needs its 32-bit pixels first.
  if (mPalette != nullptr) GetBits();

  platform::ScopedLock driverLock(mDriver->GetLock());
  const SurfaceDesc desc{mWidth, mHeight,
                         mWantsVideoMemory ? platform::SurfaceMemory::kVideo : platform::SurfaceMemory::kSystem};
  if (mDriver->CreateSurface(desc, mSurface) < 0) return false;
  if (!LockSurface()) return false;

  const platform::SurfaceLock& lock = mLockDesc;
  const uint32_t depth = lock.mFormat.mBitCount;
  if (depth != 16 && depth != 32) {
    UnlockSurface();
    return false;
  }
  const DDInterface& d = *mDriver;
  auto convert = [&](uint32_t argb) {
    // The shift leaves alpha and higher channels above the wanted bits, and the mask removes them.
    // For 5 red bits at shift 11, 0xFF8040C0 gives 0x8000.
    return (((argb >> (24 - d.mRedBits)) << d.mRedShift) & lock.mFormat.mRedMask) |
           (((argb >> (16 - d.mGreenBits)) << d.mGreenShift) & lock.mFormat.mGreenMask) |
           (((argb >> (8 - d.mBlueBits)) << d.mBlueShift) & lock.mFormat.mBlueMask);
  };
  const uint32_t* bits = mBits.get();
  const size_t count = GetPixelCount();
  auto pixelAt = [&](int32_t x, int32_t y) -> uint8_t* {
    return lock.mBits + static_cast<size_t>(y) * static_cast<size_t>(lock.mPitch) +
           static_cast<size_t>(x) * (depth / 8);
  };
  auto store = [&](int32_t x, int32_t y, uint32_t value) {
    if (depth == 16) {
      const uint16_t v = static_cast<uint16_t>(value);
      std::memcpy(pixelAt(x, y), &v, 2);
    } else {
      std::memcpy(pixelAt(x, y), &value, 4);
    }
  };

  if (!mHasTransparency) {
    if (bits != nullptr)
      for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = 0; x < mWidth; ++x) store(x, y, convert(bits[static_cast<size_t>(y) * mWidth + x]));
  } else {
    // The key starts as the colour of the first pixel that is not fully opaque, or 0 if there is
    // none. An opaque pixel of the same value would vanish, so a collision makes the code look for
    // a value no visible pixel uses.
    uint32_t key = 0;
    size_t first = count;
    if (bits != nullptr)
      for (size_t i = 0; i < count; ++i)
        if ((bits[i] >> 24) < 255) {
          first = i;
          break;
        }
    if (depth == 16) {
      if (first < count) key = convert(bits[first]) & 0xFFFFu;
      bool collides = false;
      // The test runs on converted values, because different 32-bit colours can become the same
      // 16-bit one.
      if (bits != nullptr)
        for (size_t i = 0; i < count && !collides; ++i)
          collides = (bits[i] >> 24) == 255 && (convert(bits[i]) & 0xFFFFu) == key;
      if (collides) {
        std::vector<bool> used(65536, false);
        for (size_t i = 0; i < count; ++i)
          if ((bits[i] >> 24) > 0) used[convert(bits[i]) & 0xFFFFu] = true;
        // The lowest free value wins: if transparent and opaque pixels both convert to 0 and
        // nothing converts to 1, the key is 1.
        for (uint32_t v = 0; v < 65536; ++v)
          if (!used[v]) {
            key = v;
            break;
          }
      }
      mSurface->SetColorKey(key);
    } else if (bits != nullptr) {
      // The key is the whole source pixel. If its alpha is not 0 it exceeds 0xFFFFFF and cannot
      // equal the 24-bit values tested next.
      if (first < count) key = bits[first];
      bool collides = false;
      for (size_t i = 0; i < count && !collides; ++i) collides = (bits[i] >> 24) == 255 && (bits[i] & 0xFFFFFFu) == key;
      if (collides) {
        // One bit for each 24-bit colour, 2 MiB in all, so it is built only after a collision.
        std::vector<bool> used(1u << 24, false);
        for (size_t i = 0; i < count; ++i)
          if ((bits[i] >> 24) > 0) used[bits[i] & 0xFFFFFFu] = true;
        for (uint32_t v = 0; v < (1u << 24); ++v)
          if (!used[v]) {
            key = v;
            break;
          }
      }
      mSurface->SetColorKey(key);
    }
    if (bits != nullptr)
      for (int32_t y = 0; y < mHeight; ++y)
        for (int32_t x = 0; x < mWidth; ++x) {
          const uint32_t argb = bits[static_cast<size_t>(y) * mWidth + x];
          // Any alpha below 255 becomes the key, so even 254 ends up fully transparent.
          store(x, y, (argb >> 24) == 255 ? convert(argb) : key);
        }
  }
  UnlockSurface();
  return true;
}

bool DDImage::EnsureSurface() { return GenerateSurface(); }

void DDImage::DeleteSurface() {
  // When no memory copy exists the surface holds the only pixels, so they are read back before it
  // goes.
  if (mSurface != nullptr && mPalette == nullptr && mBits == nullptr && mTextureData == nullptr) GetBits();
  mSurface.reset();
  // A lock dies with its surface; a count left over would make the next lock skip the real one.
  mLockCount = 0;
}

// The surface and mTextureData are kept.
void DDImage::DropMemoryCopies() {
  mBits.reset();
  mNativeAlphaData.reset();
  mRLAdditiveData.reset();
  mRLAlphaData.reset();
  mPalette.reset();
  mIndices.reset();
}

void DDImage::PurgeBits() {
  if (mAdopted) return;
  mPurgeBits = true;
  CommitBits();
  // With 3D acceleration the surface is given up: its pixels are fetched into memory first and the
  // base class decides what to keep.
  if (mServices != nullptr && mServices->Is3DAccelerated()) {
    if (mSurface != nullptr) {
      GetBits();
      DeleteSurface();
    }
    MemoryImage::PurgeBits();
    return;
  }
  // Here the surface becomes the holder of the pixels, so the copies may go only after it exists.
  // GetBits can rebuild them from it.
  if (mWantsSurface && GenerateSurface()) {
    mBits.reset();
    mIndices.reset();
    mPalette.reset();
    return;
  }
  MemoryImage::PurgeBits();
}

void DDImage::ReInit() {
  MemoryImage::ReInit();
  if (mWantsSurface) GenerateSurface();
}

void DDImage::DeleteNativeData() {
  if (mAdopted) return;
  MemoryImage::DeleteNativeData();
  DeleteSurface();
}

void DDImage::DeleteExtraBuffers() {
  if (mAdopted) return;
  MemoryImage::DeleteExtraBuffers();
  DeleteSurface();
}

// The pixels are brought into memory before the surface goes; the next GenerateSurface then asks
// for the new kind of memory.
void DDImage::SetVideoMemory(bool wantsVideoMemory) {
  if (wantsVideoMemory == mWantsVideoMemory) return;
  mWantsVideoMemory = wantsVideoMemory;
  GetBits();
  DeleteSurface();
}

// Negative sizes become 0. The image has no pixels afterwards, and BitsChanged drops the old
// surface.
void DDImage::Create(int32_t width, int32_t height) {
  NotifyImageChanging(this);
  mBits.reset();
  mWidth = width < 0 ? 0 : width;
  mHeight = height < 0 ? 0 : height;
  BitsChanged();
}

bool DDImage::GetContentStamp(uint64_t* bits, uint64_t* surface) const {
  // The surface stamp is written after the base call so that it replaces whatever that stored; 0
  // stands for no surface.
  MemoryImage::GetContentStamp(bits, surface);
  *surface = mSurface != nullptr ? mSurface->GetContentVersion() : 0;
  return true;
}

void DDImage::BitsChanged() {
  MemoryImage::BitsChanged();
  // Reset directly and not through DeleteSurface, which could read the outdated pixels back, for
  // instance after Create has cleared mBits.
  mSurface.reset();
  mLockCount = 0;
}

void DDImage::CommitBits() {
  // Once a surface exists the flags stay as they were.
  if (mSurface != nullptr) return;
  // An image made by Create has no pixels yet: it stays as flagged (a new
  // one opaque) so that it can get a surface to be drawn on.
  if (mBits == nullptr && mPalette == nullptr && mTextureData == nullptr && mNativeAlphaData == nullptr) {
    mBitsChanged = false;
    return;
  }
  MemoryImage::CommitBits();
}

uint32_t* DDImage::GetBits() {
  if (mBits != nullptr) return mBits.get();
  if (mSurface == nullptr) return MemoryImage::GetBits();
  // Null when the pixels cannot be read, which includes the 3D path's draw surface because
  // LockSurface refuses it. Callers must allow for that.
  if (mDrawsInVideoMemory || !LockSurface()) return nullptr;
  uint32_t* bits = AllocateBits();
  const platform::SurfaceLock& lock = mLockDesc;
  const uint32_t depth = lock.mFormat.mBitCount;
  const DDInterface& d = *mDriver;
  if (depth == 16 || depth == 32) {
    // Bounded by both sizes, since the locked area may be smaller than the image.
    for (int32_t y = 0; y < mHeight && y < lock.mHeight; ++y) {
      const uint8_t* row = lock.mBits + static_cast<size_t>(y) * static_cast<size_t>(lock.mPitch);
      for (int32_t x = 0; x < mWidth && x < lock.mWidth; ++x) {
        uint32_t p = 0;
        if (depth == 16) {
          uint16_t v;
          std::memcpy(&v, row + static_cast<size_t>(x) * 2, 2);
          p = v;
        } else {
          std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
        }
        // The reverse of the conversion in GenerateSurface, with the lost low bits as 0: red 0x8F
        // in 5 bits is 0x11 and comes back as 0x88. The mask cuts off channels stored above this
        // one.
        const uint32_t r = ((p >> d.mRedShift) << (8 - d.mRedBits)) & 255u;
        const uint32_t g = ((p >> d.mGreenShift) << (8 - d.mGreenBits)) & 255u;
        const uint32_t b = ((p >> d.mBlueShift) << (8 - d.mBlueBits)) & 255u;
        bits[static_cast<size_t>(y) * mWidth + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
  }
  UnlockSurface();
  return bits;
}

bool DDImage::ConvertToPalette() {
  // A failed conversion leaves the surface in place.
  if (!MemoryImage::ConvertToPalette()) return false;
  DeleteSurface();
  return true;
}

}  // namespace Orvo
