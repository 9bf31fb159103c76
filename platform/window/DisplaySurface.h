#pragma once

// Surfaces of the display: blocks of pixel memory in one pixel format that
// can be locked for software drawing, copied into each other (plain or
// stretched, optionally skipping a source colour key) and flipped.

#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Results of surface and display calls; 0 is success, failures are negative.
enum DisplayCallResult : int32_t {
  kDisplayOk = 0,
  kDisplayGenericError = -1,
  kDisplayInvalidParams = -2,
  kDisplayOutOfMemory = -3,
  kDisplayOutOfVideoMemory = -4,
  kDisplaySurfaceBusy = -5,
  kDisplayInvalidPixelFormat = -6,
  kDisplayNoExclusiveMode = -7,
  kDisplayUnsupportedMode = -8,
  kDisplayNoHardware = -9,
  kDisplaySurfaceLost = -10,
  kDisplayNoColorKey = -11,
};

// The error's name as logs show it ("DD_OK", "DDERR_SURFACEBUSY", ...).
const char* DisplayResultText(int32_t result);

struct SurfaceFormat {
  uint32_t mBitCount = 32;
  uint32_t mRedMask = 0x00FF0000u;
  uint32_t mGreenMask = 0x0000FF00u;
  uint32_t mBlueMask = 0x000000FFu;

  static SurfaceFormat Xrgb8888() { return SurfaceFormat{}; }
  static SurfaceFormat Rgb565() { return SurfaceFormat{16, 0xF800u, 0x07E0u, 0x001Fu}; }
  static SurfaceFormat Rgb555() { return SurfaceFormat{16, 0x7C00u, 0x03E0u, 0x001Fu}; }
  uint32_t BytesPerPixel() const { return (mBitCount + 7) / 8; }
  bool operator==(const SurfaceFormat&) const = default;
};

enum class SurfaceMemory { kSystem, kVideo };

// What a lock hands out.
struct SurfaceLock {
  uint8_t* mBits = nullptr;
  int32_t mPitch = 0;  // bytes per row
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  SurfaceFormat mFormat;
};

struct SurfaceRect {
  int32_t mLeft = 0;
  int32_t mTop = 0;
  int32_t mRight = 0;  // exclusive
  int32_t mBottom = 0;
};

class DisplaySurface;

// A second owner of a surface's pixels (the OpenGL device keeps its render
// targets on the graphics card): asked to bring the memory up to date before
// it is read, and told when the memory was written.
class SurfaceSync {
 public:
  virtual ~SurfaceSync() = default;
  virtual void Fetch(DisplaySurface& surface) = 0;
  virtual void Written(DisplaySurface& surface) = 0;
};

class DisplaySurface {
 public:
  DisplaySurface(int32_t width, int32_t height, const SurfaceFormat& format, SurfaceMemory memory);

  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  int32_t GetPitch() const { return mPitch; }
  const SurfaceFormat& GetFormat() const { return mFormat; }
  SurfaceMemory GetMemory() const { return mMemory; }
  bool IsLocked() const { return mLocked; }

  // One lock at a time: a second lock answers kDisplaySurfaceBusy.
  int32_t Lock(SurfaceLock& out);
  // A lock by a writer that keeps to rows [top, bottom), and within them to
  // columns [left, right): only those count as written (WrittenRowsSince,
  // RowWrittenColumns).
  int32_t LockRows(SurfaceLock& out, int32_t top, int32_t bottom, int32_t left = 0, int32_t right = INT32_MAX);
  // Unlocking a surface that is not locked does nothing.
  int32_t Unlock();

  // Source colour key: a source pixel whose whole stored value equals the
  // key is not copied.
  void SetColorKey(uint32_t key);
  void ClearColorKey() { mHasColorKey = false; }
  bool HasColorKey() const { return mHasColorKey; }
  int32_t GetColorKey(uint32_t& key) const;

  // Copies source's rectangle onto this surface's, stretching with nearest
  // sampling in 16.16 steps when the sizes differ. Rectangles are clipped to
  // both surfaces. Fails with kDisplaySurfaceBusy when either is locked and
  // with kDisplayInvalidPixelFormat when the formats differ.
  int32_t Blt(const SurfaceRect* destRect, const DisplaySurface& source, const SurfaceRect* sourceRect,
              bool useSourceKey);
  // Fills the rectangle (or everything) with a raw pixel value.
  int32_t FillRaw(const SurfaceRect* rect, uint32_t value);

  // Null, or the second owner of the pixels (not owned).
  void SetSync(SurfaceSync* sync) { mSync = sync; }
  SurfaceSync* GetSync() const { return mSync; }
  // The memory as it is, without lock or sync: for the sync itself.
  uint8_t* GetRawBits() { return mPixels.data(); }

  // Raw pixel access for presenters and tests (no lock needed to read).
  uint32_t ReadPixel(int32_t x, int32_t y) const;
  // The pixel as 0xFFRRGGBB, channels widened by repeating their top bits.
  uint32_t ReadPixelXrgb(int32_t x, int32_t y) const;
  // Row y's first pixel, for row-wise readers; null outside the surface.
  const uint8_t* Row(int32_t y) const;

  // Changes whenever the content may have changed (a lock, a copy onto the
  // surface, a fill); never the same for two surfaces, so a presenter that
  // kept the last one it showed knows when a frame is the same again. A
  // surface with a sync may change elsewhere: its version says nothing.
  uint64_t GetContentVersion() const { return mVersion; }
  // One reader (the presenter) can learn which rows changed between two
  // looks: it marks the content it has read, and later asks for the rows
  // [top, bottom) written since (top >= bottom: none). False when `version`
  // is not the content it marked (another reader marked since), or on a
  // surface with a sync, whose memory changes elsewhere too.
  void MarkRead() const;
  bool WrittenRowsSince(uint64_t version, int32_t& top, int32_t& bottom) const;
  // Within those, whether row y itself was written: writes far apart (two
  // small animations) leave the rows between them out.
  bool RowWrittenSinceRead(int32_t y) const {
    return mWrittenRows[static_cast<size_t>(y)].first < mWrittenRows[static_cast<size_t>(y)].second;
  }
  // And the columns [left, right) of row y that the writes kept to.
  void RowWrittenColumns(int32_t y, int32_t& left, int32_t& right) const {
    left = mWrittenRows[static_cast<size_t>(y)].first;
    right = mWrittenRows[static_cast<size_t>(y)].second;
  }

 private:
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mPitch = 0;
  SurfaceFormat mFormat;
  SurfaceMemory mMemory;
  std::vector<uint8_t> mPixels;
  bool mLocked = false;
  bool mHasColorKey = false;
  uint32_t mColorKey = 0;
  SurfaceSync* mSync = nullptr;
  void FetchSync() const {
    if (mSync != nullptr) mSync->Fetch(const_cast<DisplaySurface&>(*this));
  }
  uint64_t mVersion = 0;
  // The last plain copy onto this surface: repeating it from an unchanged
  // source onto an unchanged surface changes nothing and is skipped.
  struct LastCopy {
    uint64_t mSourceVersion = 0;
    uint64_t mVersionAfter = 0;
    SurfaceRect mDest;
    SurfaceRect mSource;
  } mLastCopy;
  // The rows written since a reader last marked the content as read.
  mutable uint64_t mReadVersion = 0;
  mutable int32_t mWrittenTop = 0;
  mutable int32_t mWrittenBottom = 0;
  // For each row, the columns [first, second) written (first >= second: none).
  mutable std::vector<std::pair<int32_t, int32_t>> mWrittenRows;
  int32_t mLockedTop = 0;
  int32_t mLockedBottom = 0;
  int32_t mLockedLeft = 0;
  int32_t mLockedRight = 0;
  void Touch() { Touch(0, mHeight); }
  void Touch(int32_t top, int32_t bottom, int32_t left = 0, int32_t right = INT32_MAX);
};

using SurfacePtr = std::shared_ptr<DisplaySurface>;

}  // namespace platform
