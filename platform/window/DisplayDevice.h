#pragma once

// The display device in place of the system's draw interface: it makes
// surfaces in the display's format, takes the cooperative level and the
// display mode, reports the monitor's frequency and video memory, and hands
// the primary surface to a presenter. Test builds inject failures per call so
// every error path can be reached.

#include <array>
#include <cstdint>
#include <map>

#include "platform/window/DisplaySurface.h"
#include "platform/window/Presenter.h"

namespace platform {

enum class DisplayCall : int32_t {
  kCreate,
  kQueryInterface,
  kSetCooperativeLevel,
  kSetDisplayMode,
  kCreatePrimary,
  kGetAttachedSurface,
  kCreateSurface,
  kCreateClipper,
  kGetMonitorFrequency,
  kLock,
  kBlt,
  kFlip,
  kCount
};

struct DisplayDeviceSettings {
  // 32 (XRGB), 16 with 565 or 555; any other depth makes a primary the
  // driver refuses.
  SurfaceFormat mPrimaryFormat = SurfaceFormat::Xrgb8888();
  int32_t mDesktopWidth = 1920;
  int32_t mDesktopHeight = 1080;
  uint32_t mMonitorHz = 60;
  uint64_t mVideoMemoryBytes = 256ull * 1024 * 1024;
};

class DisplayDevice {
 public:
  explicit DisplayDevice(const DisplayDeviceSettings& settings, Presenter* presenter = nullptr);

  const DisplayDeviceSettings& GetSettings() const { return mSettings; }
  void SetSettings(const DisplayDeviceSettings& settings) { mSettings = settings; }
  void SetPresenter(Presenter* presenter) { mPresenter = presenter; }
  Presenter* GetPresenter() const { return mPresenter; }

  // After `skip` good calls of this kind, the next `count` fail with
  // `result` (test builds).
  void InjectFault(DisplayCall call, int32_t result, int32_t count = 1, int32_t skip = 0);
  void ClearFaults();
  // kDisplayOk, or the injected failure (which it consumes).
  int32_t Check(DisplayCall call);

  int32_t SetCooperativeLevel(bool fullScreen);
  int32_t SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel);
  bool IsFullScreen() const { return mFullScreen; }
  int32_t GetModeWidth() const { return mModeWidth; }
  int32_t GetModeHeight() const { return mModeHeight; }

  // 0 Hz means the monitor did not tell.
  int32_t GetMonitorFrequency(uint32_t& hz);
  // Sum of free video memory and what our surfaces use, saturating.
  uint64_t GetTotalVideoMemory() const;

  // The primary is the screen: its size is the display mode's (windowed: the
  // given size) and its format the device's.
  int32_t CreatePrimary(int32_t width, int32_t height, SurfacePtr& out);
  int32_t CreateSurface(int32_t width, int32_t height, SurfaceMemory memory, SurfacePtr& out);
  // The full-screen primary's back buffer.
  int32_t GetAttachedBackBuffer(const DisplaySurface& primary, SurfacePtr& out);

  // Sends the primary's content to the presenter.
  int32_t PresentPrimary(const DisplaySurface& primary);

 private:
  DisplayDeviceSettings mSettings;
  Presenter* mPresenter = nullptr;
  struct Fault {
    int32_t mResult = 0;
    int32_t mCount = 0;
    int32_t mSkip = 0;
  };
  std::array<Fault, static_cast<size_t>(DisplayCall::kCount)> mFaults{};
  bool mFullScreen = false;
  int32_t mModeWidth = 0;
  int32_t mModeHeight = 0;
  uint64_t mVideoMemoryUsed = 0;
};

// a + b, stopping at the largest value instead of wrapping.
uint64_t SaturatingAdd(uint64_t a, uint64_t b);

}  // namespace platform
