/*
 * Wires a display driver to an emulated device, a headless presenter and services that answer from
 * plain fields, so a test can run the driver without a window. Constructing the fixture starts
 * nothing: a test first adjusts the services, the device settings or the injected faults, then
 * calls Start() and checks its result.
 */
#pragma once

#include <memory>

#include "platform/window/DisplayDevice.h"
#include "platform/window/Presenter.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"

namespace Orvo::test {

class FakeDisplayServices : public DisplayServices {
 public:
  int32_t GetAppWidth() const override { return mWidth; }
  int32_t GetAppHeight() const override { return mHeight; }
  int32_t GetColorDepth() const override { return mDepth; }
  Ratio GetAspectRatio() const override { return Ratio::FromPair(mWidth, mHeight); }
  bool IsWindows8OrLater() const override { return false; }
  bool IsFlipAllowed() const override { return mFlipAllowed; }
  bool IsInPopup() const override { return false; }
  bool IsTest3D() const override { return false; }
  bool IsAutoEnable3D() const override { return false; }
  // The two setters keep what the driver reports, so a test can read it back from the fields.
  void SetVSyncBroken(bool broken) override { mVSyncBroken = broken; }
  void SetScreenRect(const IntRect& rect) override { mScreenRect = rect; }
  void OnNewHardwareTestResult() override {}

  int32_t mWidth = 64;
  int32_t mHeight = 48;
  int32_t mDepth = 32;
  bool mFlipAllowed = true;
  bool mVSyncBroken = false;
  IntRect mScreenRect;
};

// A started windowed display in the chosen format, presenting headless.
struct DisplayFixture {
  explicit DisplayFixture(const platform::SurfaceFormat& format = platform::SurfaceFormat::Xrgb8888(),
                          int32_t width = 64, int32_t height = 48) {
    platform::DisplayDeviceSettings settings;
    settings.mPrimaryFormat = format;
    device = std::make_unique<platform::DisplayDevice>(settings, &presenter);
    services.mWidth = width;
    services.mHeight = height;
    // The reported depth follows the surface format; a test that wants the two to disagree
    // overwrites mDepth before Start().
    services.mDepth = static_cast<int32_t>(format.mBitCount);
    driver = std::make_unique<DDInterface>(&services, device.get());
  }
  DisplayResult Start(bool windowed = true) { return driver->StartDisplay(nullptr, windowed); }

  // Order matters: members are destroyed in reverse, so the driver goes before the device and
  // services it points to, and the device before its presenter.
  platform::PresenterHeadless presenter;
  FakeDisplayServices services;
  std::unique_ptr<platform::DisplayDevice> device;
  std::unique_ptr<DDInterface> driver;
};

// One pixel of a display image as its surface stores it.
inline uint32_t Pixel(DDImage& image, int32_t x, int32_t y) { return image.PeekSurface()->ReadPixel(x, y); }

}  // namespace Orvo::test
