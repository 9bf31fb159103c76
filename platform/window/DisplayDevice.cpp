/*
 * Acts as a display driver kept in memory: it hands out DisplaySurface objects and passes a
 * finished primary to the presenter. Operations that can fail ask Check before they judge their
 * arguments, so an injected failure wins and leaves the mode and the memory count as they were.
 * SetCooperativeLevel(true) has to come before SetDisplayMode, which refuses to work in a window.
 */
#include "platform/window/DisplayDevice.h"

#include <limits>

namespace platform {

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  // a is compared with the room left above b, because a + b itself would already have wrapped.
  // With b = 10, an a above max - 10 gives max.
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

DisplayDevice::DisplayDevice(const DisplayDeviceSettings& settings, Presenter* presenter)
    : mSettings(settings), mPresenter(presenter) {}

// A new fault replaces the one pending for the same call; their counts do not add up.
void DisplayDevice::InjectFault(DisplayCall call, int32_t result, int32_t count, int32_t skip) {
  mFaults[static_cast<size_t>(call)] = Fault{result, count, skip};
}

void DisplayDevice::ClearFaults() { mFaults = {}; }

int32_t DisplayDevice::Check(DisplayCall call) {
  Fault& fault = mFaults[static_cast<size_t>(call)];
  if (fault.mCount <= 0) return kDisplayOk;
  // Skips are used up before failures: with count 1 and skip 2, two calls succeed, the third
  // returns the fault and the fourth succeeds again.
  if (fault.mSkip > 0) {
    --fault.mSkip;
    return kDisplayOk;
  }
  --fault.mCount;
  return fault.mResult;
}

int32_t DisplayDevice::SetCooperativeLevel(bool fullScreen) {
  if (const int32_t r = Check(DisplayCall::kSetCooperativeLevel); r != kDisplayOk) return r;
  mFullScreen = fullScreen;
  return kDisplayOk;
}

int32_t DisplayDevice::SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (const int32_t r = Check(DisplayCall::kSetDisplayMode); r != kDisplayOk) return r;
  if (!mFullScreen) return kDisplayNoExclusiveMode;
  if (width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return kDisplayUnsupportedMode;
  mModeWidth = width;
  mModeHeight = height;
  return kDisplayOk;
}

int32_t DisplayDevice::GetMonitorFrequency(uint32_t& hz) {
  if (const int32_t r = Check(DisplayCall::kGetMonitorFrequency); r != kDisplayOk) return r;
  hz = mSettings.mMonitorHz;
  return kDisplayOk;
}

uint64_t DisplayDevice::GetTotalVideoMemory() const {
  return SaturatingAdd(mSettings.mVideoMemoryBytes, mVideoMemoryUsed);
}

int32_t DisplayDevice::CreatePrimary(int32_t width, int32_t height, SurfacePtr& out) {
  // Cleared first, so a caller that reuses its pointer holds null after a failure and not the
  // earlier surface.
  out.reset();
  if (const int32_t r = Check(DisplayCall::kCreatePrimary); r != kDisplayOk) return r;
  if (width <= 0 || height <= 0) return kDisplayInvalidParams;
  out = std::make_shared<DisplaySurface>(width, height, mSettings.mPrimaryFormat, SurfaceMemory::kVideo);
  return kDisplayOk;
}

int32_t DisplayDevice::CreateSurface(int32_t width, int32_t height, SurfaceMemory memory, SurfacePtr& out) {
  out.reset();
  if (const int32_t r = Check(DisplayCall::kCreateSurface); r != kDisplayOk) return r;
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return kDisplayInvalidParams;
  out = std::make_shared<DisplaySurface>(width, height, mSettings.mPrimaryFormat, memory);
  // The product is formed in 64 bits: the largest accepted surface, 32768 by 32768 at 4 bytes,
  // takes 2^32 bytes.
  if (memory == SurfaceMemory::kVideo)
    mVideoMemoryUsed = SaturatingAdd(mVideoMemoryUsed, static_cast<uint64_t>(out->GetPitch()) *
                                                           static_cast<uint64_t>(out->GetHeight()));
  return kDisplayOk;
}

int32_t DisplayDevice::GetAttachedBackBuffer(const DisplaySurface& primary, SurfacePtr& out) {
  out.reset();
  if (const int32_t r = Check(DisplayCall::kGetAttachedSurface); r != kDisplayOk) return r;
  out = std::make_shared<DisplaySurface>(primary.GetWidth(), primary.GetHeight(), primary.GetFormat(),
                                         SurfaceMemory::kVideo);
  return kDisplayOk;
}

int32_t DisplayDevice::PresentPrimary(const DisplaySurface& primary) {
  if (const int32_t r = Check(DisplayCall::kFlip); r != kDisplayOk) return r;
  // Without a presenter the call still succeeds.
  if (mPresenter != nullptr) mPresenter->Present(primary);
  return kDisplayOk;
}

}  // namespace platform
