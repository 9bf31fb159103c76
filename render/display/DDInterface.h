#pragma once

// The display driver of the game window: owns the display device's surfaces
// (primary, back, draw and the two cursor areas), the screen image that
// everything is drawn into, the display's pixel format and its conversion
// tables, the set of live surface images and the driver lock. Starts the
// display windowed or full screen and presents each finished frame.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/Ratio.h"
#include "platform/device3d/System3D.h"
#include "platform/system/CriticalSection.h"
#include "platform/window/DisplayDevice.h"
#include "render/display/DisplayPixelFormat.h"
#include "render/display/DisplayServices.h"
#include "render/image/Rect.h"

namespace Orvo {

class D3DInterface;
class D3DTester;
class D3DGraphicsPath;
class DDImage;
class Image;
class MemoryImage;

// The display's pixel format; all zero until a display is started.
class NativeDisplay {
 public:
  virtual ~NativeDisplay() = default;

  uint32_t mRGBBitCount = 0;
  uint32_t mRedMask = 0;
  uint32_t mGreenMask = 0;
  uint32_t mBlueMask = 0;
  int32_t mRedBits = 0;
  int32_t mGreenBits = 0;
  int32_t mBlueBits = 0;
  int32_t mRedShift = 0;
  int32_t mGreenShift = 0;
  int32_t mBlueShift = 0;

  DisplayPixelFormat GetPixelFormat() const;
};

using DisplayResult = int32_t;
enum : DisplayResult {
  RESULT_OK = 0,
  RESULT_FAIL = 1,
  RESULT_DD_CREATE_FAIL = 2,
  RESULT_SURFACE_FAIL = 3,
  RESULT_EXCLUSIVE_FAIL = 4,
  RESULT_DISPCHANGE_FAIL = 5,
  RESULT_INVALID_COLORDEPTH = 6,
  RESULT_3D_FAIL = 7,
};

// True when the display's blue mask < green mask < red mask.
extern bool gDisplayRgbOrder;
// The last 3D error text; presenting stops the 3D path when it is not empty.
extern std::string gLast3DError;

bool AspectsDiffer(const Ratio& a, const Ratio& b);

struct SurfaceDesc {
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  platform::SurfaceMemory mMemory = platform::SurfaceMemory::kSystem;
};

class DDInterface : public NativeDisplay {
 public:
  DDInterface(DisplayServices* services, platform::DisplayDevice* device);
  DDInterface(const DDInterface&) = delete;
  DDInterface& operator=(const DDInterface&) = delete;
  ~DDInterface() override;

  DisplayResult StartDisplay(void* window, bool windowed);
  // The whole draw buffer, or only `rect` of it.
  bool Present(const IntRect* rect);
  DDImage* GetScreenImage() const { return mScreenImage.get(); }
  static std::string GetResultName(DisplayResult result);
  // False for success; a failure keeps "step: error name" as the last error.
  bool CheckDxResult(const char* step, int32_t result);
  int32_t CreateSurface(const SurfaceDesc& desc, platform::SurfacePtr& out);
  void ClearSurface(platform::DisplaySurface* surface);
  void SetDrawToVideoMemory(bool on);
  void AddImage(DDImage* image);
  void RemoveImage(DDImage* image);
  void ReleaseSurfaces();
  bool SetCursorImage(Image* image);
  void SetCursorPos(int32_t x, int32_t y);
  bool RunHardwareTest(void* window);
  // The hardware test, once it ran.
  const D3DTester* GetHardwareTester() const { return mTester.get(); }

  bool Is3DPath() const { return m3DPath; }
  void Set3DPath(bool on) { m3DPath = on; }
  D3DInterface* GetD3D() const { return mD3D.get(); }
  // The 3D system of the adapter; tests may put their own in place before
  // the display starts.
  // Null when the OpenGL system was asked for and none could be made.
  platform::System3D* Get3DSystem() const { return m3DSystem; }
  void Set3DSystem(platform::System3D* system) { m3DSystem = system != nullptr ? system : mOwn3DSystem.get(); }
  // Why the graphics card's system is not used (empty when it is, or when
  // it was not asked for).
  const std::string& Get3DSystemError() const { return m3DSystemError; }
  void ReleaseImageTextures(MemoryImage* image);
  void* GetWindow() const { return mWindow; }
  const platform::SurfacePtr& GetDrawSurfacePtr() const { return mDrawSurface; }

  platform::CriticalSection* GetLock() { return &mLock; }
  DisplayServices* GetServices() const { return mServices; }
  platform::DisplayDevice* GetDevice() const { return mDevice; }
  const std::string& GetLastError() const { return mLastError; }
  bool IsReady() const { return mReady; }
  bool IsAspectAdjusted() const { return mAspectAdjusted; }
  IntRect GetPresentationRect() const { return IntRect(mPresentX, mPresentY, mPresentWidth, mPresentHeight); }
  // The screen full screen was laid out for: the window's size as it was at
  // the start, or the desktop's where the window did not tell.
  int32_t GetDesktopWidth() const { return mDesktopWidth; }
  int32_t GetDesktopHeight() const { return mDesktopHeight; }
  int32_t GetDisplayWidth() const { return mDisplayWidth; }
  int32_t GetDisplayHeight() const { return mDisplayHeight; }
  int32_t GetDrawWidth() const { return mWidth; }
  int32_t GetDrawHeight() const { return mHeight; }
  uint32_t GetRefreshRate() const { return mRefreshRate; }
  uint32_t GetMillisPerRefresh() const { return mMillisPerRefresh; }
  int32_t GetStartCount() const { return mStartCount; }
  bool IsDrawToVideoMemory() const { return mDrawToVideoMemory; }
  const std::set<DDImage*>& GetImages() const { return mImages; }
  platform::DisplaySurface* GetPrimarySurface() const { return mPrimarySurface.get(); }
  platform::DisplaySurface* GetDrawSurface() const { return mDrawSurface.get(); }
  // Puts another surface (or none) in the draw surface's place and returns
  // the one that was there; a screenshot reads the screen this way.
  platform::SurfacePtr ExchangeDrawSurface(platform::SurfacePtr surface) {
    mDrawSurface.swap(surface);
    return surface;
  }
  platform::DisplaySurface* GetBackSurface() const { return mBackSurface.get(); }
  DDImage* GetOldCursorAreaImage() const { return mOldCursorAreaImage.get(); }
  DDImage* GetNewCursorAreaImage() const { return mNewCursorAreaImage.get(); }
  Image* GetCursorImage() const { return mCursorImage; }
  int32_t GetDrawnCursorX() const { return mDrawnCursorX; }
  int32_t GetDrawnCursorY() const { return mDrawnCursorY; }

  // Saturation tables (entry i = min(i, 2^n - 1)) and the channel scale
  // table (3 x 256: 8-bit value into each channel's bits).
  const std::vector<int32_t>& GetRedAddTable() const { return mRedAddTable; }
  const std::vector<int32_t>& GetGreenAddTable() const { return mGreenAddTable; }
  const std::vector<int32_t>& GetBlueAddTable() const { return mBlueAddTable; }
  const std::vector<int32_t>& GetChannelScaleTable() const { return mChannelScaleTable; }

 private:
  void BuildTables();
  // Picks the 3D system for this start: the card's when it can be had.
  void Choose3DSystem(void* window);
  bool PresentBy3DSystem();
  // Hands `frame` to the presenter in the primary's place: copying it onto
  // the primary first would only show the same picture.
  int32_t PresentInPlace(const platform::SurfacePtr& frame);
  // Copies `source` onto the primary before a present that shows it.
  int32_t CopyToPrimary(const platform::SurfaceRect& dest, const platform::SurfacePtr& source,
                        const platform::SurfaceRect& sourceRect);

  DisplayServices* mServices;
  platform::DisplayDevice* mDevice;
  std::unique_ptr<platform::System3D> mOwn3DSystem;
  platform::System3D* m3DSystem = nullptr;
  std::unique_ptr<platform::System3D> mGlSystem;
  std::string m3DSystemError;
  // Why the automatic choice passed over the OpenGL context (its renderer
  // draws on the processor); empty until it did.
  std::string mGlPassedOver;
  std::unique_ptr<D3DInterface> mD3D;
  std::unique_ptr<D3DTester> mTester;
  std::unique_ptr<D3DGraphicsPath> mGraphicsPath;
  bool m3DPath = false;
  platform::CriticalSection mLock;
  bool mPresenting = false;
  bool mHaveDevice = false;
  platform::SurfacePtr mPrimarySurface;
  platform::SurfacePtr mBackSurface;
  platform::SurfacePtr mDrawSurface;
  // The surface last shown in the primary's place, while the primary still
  // holds an older picture; null when the primary is what the window shows.
  platform::SurfacePtr mShownInPlace;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  Ratio mAspect;
  int32_t mDesktopWidth = 0;
  int32_t mDesktopHeight = 0;
  Ratio mDesktopAspect;
  bool mAspectAdjusted = false;
  int32_t mDisplayWidth = 0;
  int32_t mDisplayHeight = 0;
  Ratio mDisplayAspect;
  int32_t mPresentX = 0;
  int32_t mPresentY = 0;
  int32_t mPresentWidth = 0;
  int32_t mPresentHeight = 0;
  int32_t mColorDepth = 0;
  uint32_t mRefreshRate = 60;
  uint32_t mMillisPerRefresh = 16;
  std::vector<int32_t> mRedAddTable;
  std::vector<int32_t> mGreenAddTable;
  std::vector<int32_t> mBlueAddTable;
  std::vector<int32_t> mChannelScaleTable;
  bool mReady = false;
  void* mWindow = nullptr;
  bool mIsWindowed = false;
  std::unique_ptr<DDImage> mScreenImage;
  std::set<DDImage*> mImages;
  bool mDrawToVideoMemory = false;
  int32_t mStartCount = 0;
  int32_t mCursorWidth = 80;
  int32_t mCursorHeight = 80;
  int32_t mCursorX = 0;
  int32_t mCursorY = 0;
  int32_t mDrawnCursorX = 0;
  int32_t mDrawnCursorY = 0;
  Image* mCursorImage = nullptr;
  platform::SurfacePtr mOldCursorArea;
  platform::SurfacePtr mNewCursorArea;
  std::unique_ptr<DDImage> mOldCursorAreaImage;
  std::unique_ptr<DDImage> mNewCursorAreaImage;
  std::string mLastError;
};

}  // namespace Orvo
