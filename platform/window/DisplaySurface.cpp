/*
 * Holds pixels in a byte vector and does locks, copies and fills on them in software. Writers
 * refuse a locked surface, let the sync bring the memory up to date, record the change with Touch
 * and then tell the sync. Touch gives the surface a new version and widens the record of written
 * rows and columns; MarkRead empties that record, and WrittenRowsSince reports it to the reader
 * that holds the marked version. Blt relies on the same versions to skip a copy whose result is
 * already in place.
 */
#include "platform/window/DisplaySurface.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace platform {

const char* DisplayResultText(int32_t result) {
  switch (result) {
    case kDisplayOk: return "DD_OK";
    case kDisplayGenericError: return "DDERR_GENERIC";
    case kDisplayInvalidParams: return "DDERR_INVALIDPARAMS";
    case kDisplayOutOfMemory: return "DDERR_OUTOFMEMORY";
    case kDisplayOutOfVideoMemory: return "DDERR_OUTOFVIDEOMEMORY";
    case kDisplaySurfaceBusy: return "DDERR_SURFACEBUSY";
    case kDisplayInvalidPixelFormat: return "DDERR_INVALIDPIXELFORMAT";
    case kDisplayNoExclusiveMode: return "DDERR_NOEXCLUSIVEMODE";
    case kDisplayUnsupportedMode: return "DDERR_UNSUPPORTEDMODE";
    case kDisplayNoHardware: return "DDERR_NODIRECTDRAWHW";
    case kDisplaySurfaceLost: return "DDERR_SURFACELOST";
    case kDisplayNoColorKey: return "DDERR_NOCOLORKEY";
    default: return "Unknown Error";
  }
}

namespace {

// Shared by the surfaces, and atomic so that changes on different threads still draw different
// numbers. Touch increments first, so numbers start at 1 and 0 can mean that nothing was marked or
// copied yet.
std::atomic<uint64_t> gContentVersions{0};

bool SameRect(const SurfaceRect& a, const SurfaceRect& b) {
  return a.mLeft == b.mLeft && a.mTop == b.mTop && a.mRight == b.mRight && a.mBottom == b.mBottom;
}

}  // namespace

DisplaySurface::DisplaySurface(int32_t width, int32_t height, const SurfaceFormat& format, SurfaceMemory memory)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)), mFormat(format), mMemory(memory) {
  // Rows padded to 8 bytes, so pitch and width differ as on real hardware.
  mPitch = static_cast<int32_t>((static_cast<uint32_t>(mWidth) * format.BytesPerPixel() + 7u) & ~7u);
  // Three pixels of 2 bytes need 6 bytes, and (6 + 7) & ~7 makes the pitch 8. The 8 extra bytes
  // keep the buffer from being empty when width or height is 0.
  mPixels.assign(static_cast<size_t>(mPitch) * static_cast<size_t>(mHeight) + 8, 0);
  // {mWidth, 0} is the empty span: the min and max in Touch turn it into exactly the first range
  // written.
  mWrittenRows.assign(static_cast<size_t>(mHeight), {mWidth, 0});
  Touch();
}

void DisplaySurface::Touch(int32_t top, int32_t bottom, int32_t left, int32_t right) {
  // Comes before the test for an empty area, so even a lock over no rows counts as a change.
  mVersion = ++gContentVersions;
  top = std::max(top, 0);
  bottom = std::min(bottom, mHeight);
  left = std::max(left, 0);
  right = std::min(right, mWidth);
  if (top >= bottom || left >= right) return;
  mWrittenTop = std::min(mWrittenTop, top);
  mWrittenBottom = std::max(mWrittenBottom, bottom);
  for (int32_t y = top; y < bottom; ++y) {
    auto& row = mWrittenRows[static_cast<size_t>(y)];
    // A row keeps one span, so writes to columns 2 to 4 and 10 to 12 are recorded as 2 to 12.
    row.first = std::min(row.first, left);
    row.second = std::max(row.second, right);
  }
}

// Const because it alters the reader's mutable record and not the pixels. Resetting the rows
// inside the recorded range is enough, since Touch widens that range with every row it marks. The
// range then becomes [mHeight, 0), which the next write replaces through min and max.
void DisplaySurface::MarkRead() const {
  mReadVersion = mVersion;
  if (mWrittenTop < mWrittenBottom)
    std::fill(mWrittenRows.begin() + mWrittenTop, mWrittenRows.begin() + mWrittenBottom,
              std::pair<int32_t, int32_t>{mWidth, 0});
  mWrittenTop = mHeight;
  mWrittenBottom = 0;
}

bool DisplaySurface::WrittenRowsSince(uint64_t version, int32_t& top, int32_t& bottom) const {
  // The whole surface is the fallback, so a caller that gets false can simply treat these rows as
  // changed.
  top = 0;
  bottom = mHeight;
  if (mSync != nullptr || version != mReadVersion || mReadVersion == 0) return false;
  top = mWrittenTop;
  bottom = mWrittenBottom;
  return true;
}

const uint8_t* DisplaySurface::Row(int32_t y) const {
  if (y < 0 || y >= mHeight) return nullptr;
  FetchSync();
  return mPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(mPitch);
}

int32_t DisplaySurface::Lock(SurfaceLock& out) { return LockRows(out, 0, mHeight); }

// Bounds are clamped and not refused: rows -5 to 2000 on a surface of 480 become 0 to 480, and a
// bottom above the top gives an empty range. The top is clamped before the bottom because it
// serves as the lower limit there, and std::clamp needs its limits in order.
int32_t DisplaySurface::LockRows(SurfaceLock& out, int32_t top, int32_t bottom, int32_t left, int32_t right) {
  if (mLocked) return kDisplaySurfaceBusy;
  FetchSync();
  mLockedTop = std::clamp(top, 0, mHeight);
  mLockedBottom = std::clamp(bottom, mLockedTop, mHeight);
  mLockedLeft = std::clamp(left, 0, mWidth);
  mLockedRight = std::clamp(right, mLockedLeft, mWidth);
  Touch(mLockedTop, mLockedBottom, mLockedLeft, mLockedRight);
  mLocked = true;
  // The bits start at the surface's first pixel whatever area was asked for, so the writer has to
  // add the offset of its own rows and columns.
  out.mBits = mPixels.data();
  out.mPitch = mPitch;
  out.mWidth = mWidth;
  out.mHeight = mHeight;
  out.mFormat = mFormat;
  return kDisplayOk;
}

int32_t DisplaySurface::Unlock() {
  // What was written under the lock is a change too.
  if (mLocked) {
    // Recorded a second time because a MarkRead between lock and unlock would have dropped the
    // area that LockRows noted.
    Touch(mLockedTop, mLockedBottom, mLockedLeft, mLockedRight);
    // Runs while mLocked is still set, so a Blt or FillRaw on this surface from inside Written
    // answers busy.
    if (mSync != nullptr) mSync->Written(*this);
  }
  mLocked = false;
  return kDisplayOk;
}

// Leaves the version alone, as no pixel changes. Keyed copies are not remembered in mLastCopy, so
// a new key takes effect at the next keyed Blt.
void DisplaySurface::SetColorKey(uint32_t key) {
  mHasColorKey = true;
  mColorKey = key;
}

int32_t DisplaySurface::GetColorKey(uint32_t& key) const {
  if (!mHasColorKey) return kDisplayNoColorKey;
  key = mColorKey;
  return kDisplayOk;
}

uint32_t DisplaySurface::ReadPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  FetchSync();
  const uint8_t* p = mPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(mPitch);
  if (mFormat.mBitCount == 16) {
    uint16_t v;
    std::memcpy(&v, p + static_cast<size_t>(x) * 2, 2);
    return v;
  }
  if (mFormat.mBitCount == 32) {
    uint32_t v;
    std::memcpy(&v, p + static_cast<size_t>(x) * 4, 4);
    return v;
  }
  return 0;
}

namespace {

// Shifts one channel down to bit 0 and stretches it to 8 bits. A 5-bit 16 becomes 16 << 3 = 128,
// then 128 | (128 >> 5) = 132, while 31 becomes 255, so full intensity stays full. Wider channels
// keep their top 8 bits. A mask of 0 returns early because it has no set bit to look for.
uint32_t Widen(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  uint32_t bits = 0;
  while (((mask >> (shift + static_cast<int>(bits))) & 1u) != 0 && shift + static_cast<int>(bits) < 32) ++bits;
  uint32_t v = (pixel & mask) >> shift;
  if (bits >= 8) return (v >> (bits - 8)) & 0xFFu;
  uint32_t out = v << (8 - bits);
  out |= out >> bits;  // repeat the top bits into the low ones
  // Channels of 2 or 3 bits need a second repeat to fill the byte: a 2-bit 3 goes 192, 240, 255.
  if (bits < 4) out |= out >> (2 * bits);
  return out & 0xFFu;
}

// Tests r and leaves it unchanged: a rectangle that is empty, inverted or reaches outside is
// refused, not cut to fit.
bool Clip(SurfaceRect& r, int32_t width, int32_t height) {
  return r.mLeft >= 0 && r.mTop >= 0 && r.mRight <= width && r.mBottom <= height && r.mLeft < r.mRight &&
         r.mTop < r.mBottom;
}

}  // namespace

uint32_t DisplaySurface::ReadPixelXrgb(int32_t x, int32_t y) const {
  const uint32_t p = ReadPixel(x, y);
  // Outside the surface ReadPixel gives 0, so the result there is opaque black, 0xFF000000.
  return 0xFF000000u | (Widen(p, mFormat.mRedMask) << 16) | (Widen(p, mFormat.mGreenMask) << 8) |
         Widen(p, mFormat.mBlueMask);
}

namespace {

// One row of a stretched (or keyed) copy: nearest source pixel per 16.16 step.
template <typename Pixel>
void CopyRow(const uint8_t* src, uint8_t* dst, uint32_t count, uint32_t stepX, bool keyed, uint32_t key) {
  uint32_t fx = 0;
  const Pixel k = static_cast<Pixel>(key);
  // The upper 16 bits of fx are the source column. A step of 0x8000 (2 pixels onto 4) reads
  // columns 0, 0, 1, 1; a step of 0x20000 (4 onto 2) reads 0 and 2.
  for (uint32_t col = 0; col < count; ++col, fx += stepX) {
    Pixel v;
    std::memcpy(&v, src + static_cast<size_t>(fx >> 16) * sizeof(Pixel), sizeof(Pixel));
    if (keyed && v == k) continue;
    std::memcpy(dst + static_cast<size_t>(col) * sizeof(Pixel), &v, sizeof(Pixel));
  }
}

}  // namespace

int32_t DisplaySurface::Blt(const SurfaceRect* destRect, const DisplaySurface& source, const SurfaceRect* sourceRect,
                            bool useSourceKey) {
  if (mLocked || source.mLocked) return kDisplaySurfaceBusy;
  if (!(source.mFormat == mFormat)) return kDisplayInvalidPixelFormat;
  SurfaceRect d = destRect ? *destRect : SurfaceRect{0, 0, mWidth, mHeight};
  SurfaceRect s = sourceRect ? *sourceRect : SurfaceRect{0, 0, source.mWidth, source.mHeight};
  if (!Clip(d, mWidth, mHeight) || !Clip(s, source.mWidth, source.mHeight)) return kDisplayInvalidParams;
  source.FetchSync();
  // The destination is fetched too, because pixels outside d or skipped by the key stay in place
  // and must be current when the sync hears of the write.
  FetchSync();
  const bool keyed = useSourceKey && source.mHasColorKey;
  // Surfaces with a sync change elsewhere too: their copies always happen.
  const bool tracked = !keyed && &source != this && mSync == nullptr && source.mSync == nullptr;
  // Versions come from one counter, so a matching source version stands for the source surface as
  // well as its content. A skipped copy keeps mVersion, which lets a presenter see the frame as
  // unchanged.
  if (tracked && mVersion == mLastCopy.mVersionAfter &&
      source.mVersion == mLastCopy.mSourceVersion && SameRect(d, mLastCopy.mDest) && SameRect(s, mLastCopy.mSource))
    return kDisplayOk;
  const uint32_t bpp = mFormat.BytesPerPixel();
  const uint32_t dw = static_cast<uint32_t>(d.mRight - d.mLeft), dh = static_cast<uint32_t>(d.mBottom - d.mTop);
  const uint32_t sw = static_cast<uint32_t>(s.mRight - s.mLeft), sh = static_cast<uint32_t>(s.mBottom - s.mTop);
  // Clip has refused empty rectangles, so neither divisor is 0. Equal sizes give 0x10000, one
  // source pixel per step.
  const uint32_t stepX = (sw << 16) / dw, stepY = (sh << 16) / dh;
  // Overlapping copies within one surface read from a snapshot.
  std::vector<uint8_t> copy;
  const uint8_t* srcBase = source.mPixels.data();
  if (&source == this) {
    copy = mPixels;
    srcBase = copy.data();
  }
  // On a 2-byte format a key given as 0x1F81F matches a stored 0xF81F.
  const uint32_t key = source.mColorKey & (bpp == 2 ? 0xFFFFu : 0xFFFFFFFFu);
  uint32_t fy = 0;
  for (uint32_t row = 0; row < dh; ++row, fy += stepY) {
    const uint8_t* srow = srcBase + static_cast<size_t>(s.mTop + static_cast<int32_t>(fy >> 16)) * source.mPitch +
                          static_cast<size_t>(s.mLeft) * bpp;
    uint8_t* drow = mPixels.data() + static_cast<size_t>(d.mTop + static_cast<int32_t>(row)) * mPitch +
                    static_cast<size_t>(d.mLeft) * bpp;
    // Equal widths allow whole rows to be copied even when the height is stretched, since fy has
    // already picked the source row.
    if (!keyed && stepX == 0x10000u) {
      std::memcpy(drow, srow, static_cast<size_t>(dw) * bpp);
    } else if (bpp == 2) {
      CopyRow<uint16_t>(srow, drow, dw, stepX, keyed, key);
    } else if (bpp == 4) {
      CopyRow<uint32_t>(srow, drow, dw, stepX, keyed, key);
    } else {
      uint32_t fx = 0;
      for (uint32_t col = 0; col < dw; ++col, fx += stepX) {
        const uint8_t* sp = srow + static_cast<size_t>(fx >> 16) * bpp;
        if (keyed) {
          uint32_t v = 0;
          std::memcpy(&v, sp, bpp);
          if (v == key) continue;
        }
        std::memcpy(drow + static_cast<size_t>(col) * bpp, sp, bpp);
      }
    }
  }
  // Has to come before mLastCopy is set, which must hold the version after this copy or a repeat
  // would not be recognised. The whole of d counts as written, keyed-out pixels included.
  Touch(d.mTop, d.mBottom, d.mLeft, d.mRight);
  if (tracked) mLastCopy = LastCopy{source.mVersion, mVersion, d, s};
  if (mSync != nullptr) mSync->Written(*this);
  return kDisplayOk;
}

// Null means the whole surface. An empty or outlying rectangle is refused, and so is null on a
// surface with no width or height.
int32_t DisplaySurface::FillRaw(const SurfaceRect* rect, uint32_t value) {
  if (mLocked) return kDisplaySurfaceBusy;
  SurfaceRect d = rect ? *rect : SurfaceRect{0, 0, mWidth, mHeight};
  if (!Clip(d, mWidth, mHeight)) return kDisplayInvalidParams;
  FetchSync();
  const uint32_t bpp = mFormat.BytesPerPixel();
  Touch(d.mTop, d.mBottom, d.mLeft, d.mRight);
  for (int32_t y = d.mTop; y < d.mBottom; ++y) {
    uint8_t* row = mPixels.data() + static_cast<size_t>(y) * mPitch + static_cast<size_t>(d.mLeft) * bpp;
    const int32_t n = d.mRight - d.mLeft;
    if (bpp == 4) {
      for (int32_t x = 0; x < n; ++x) std::memcpy(row + static_cast<size_t>(x) * 4, &value, 4);
    } else if (bpp == 2) {
      // Two-byte formats take the low half of the value: 0x1234ABCD fills with 0xABCD.
      const uint16_t v = static_cast<uint16_t>(value);
      for (int32_t x = 0; x < n; ++x) std::memcpy(row + static_cast<size_t>(x) * 2, &v, 2);
    } else {
      for (int32_t x = 0; x < n; ++x) std::memcpy(row + static_cast<size_t>(x) * bpp, &value, bpp);
    }
  }
  if (mSync != nullptr) mSync->Written(*this);
  return kDisplayOk;
}

}  // namespace platform
