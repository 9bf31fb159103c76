/*
 * Drives the display driver through starts and presents on an emulated device and checks result
 * codes, error texts and the values derived from the desktop, monitor and pixel format. Nearly
 * every test follows one order: build a fixture, change services, settings or faults, start, then
 * compare. Faults are injected ahead of the call they should break, and a repeated call then shows
 * that the driver recovers.
 */
#include <gtest/gtest.h>

#include "display_fixture.h"

namespace Orvo::test {
namespace {

using platform::DisplayCall;

// Values outside the named range, on either side, share one fallback name: both 7 and -1 give
// RESULT_UNKNOWN.
TEST(DisplayDriver, ResultNames) {
  const std::pair<DisplayResult, const char*> cases[] = {
      {0, "RESULT_OK"},          {1, "RESULT_FAIL"},           {2, "RESULT_DD_CREATE_FAIL"},
      {3, "RESULT_SURFACE_FAIL"}, {4, "RESULT_EXCLUSIVE_FAIL"}, {5, "RESULT_DISPCHANGE_FAIL"},
      {6, "RESULT_INVALID_COLORDEPTH"}, {7, "RESULT_UNKNOWN"}, {-1, "RESULT_UNKNOWN"}};
  for (const auto& [value, name] : cases) EXPECT_EQ(DDInterface::GetResultName(value), name) << value;
}

// One start that must fail: the device call to break, the mode to start in and the error to
// inject, then the result and exact text expected from the driver.
struct FaultCase {
  DisplayCall call;
  bool windowed;
  int32_t error;
  DisplayResult result;
  const char* text;
};

// The same device call can fail at different stages, so the mode is part of each case:
// kCreatePrimary reports "FullScreen Primary" or "Windowed Primary". The texts are compared whole,
// so the odd spelling "QueryrInterface" is part of what is expected.
TEST(DisplayDriver, EveryStartFailureHasItsResultAndText) {
  const FaultCase cases[] = {
      {DisplayCall::kCreate, true, platform::kDisplayNoHardware, 2, "DirectDrawCreateEx: DDERR_NODIRECTDRAWHW"},
      {DisplayCall::kQueryInterface, true, platform::kDisplayGenericError, 2,
       "QueryrInterface IID_IDirectDraw: DDERR_GENERIC"},
      {DisplayCall::kSetCooperativeLevel, false, platform::kDisplayNoExclusiveMode, 4,
       "SetCooperativeLevel FullScreen: DDERR_NOEXCLUSIVEMODE"},
      {DisplayCall::kSetDisplayMode, false, platform::kDisplayUnsupportedMode, 5,
       "SetDisplayMode FullScreen: DDERR_UNSUPPORTEDMODE"},
      {DisplayCall::kCreatePrimary, false, platform::kDisplayOutOfVideoMemory, 3,
       "CreateSurface FullScreen Primary: DDERR_OUTOFVIDEOMEMORY"},
      {DisplayCall::kGetAttachedSurface, false, platform::kDisplayGenericError, 3, "GetAttachedSurface: DDERR_GENERIC"},
      {DisplayCall::kCreateSurface, false, platform::kDisplayOutOfMemory, 3,
       "CreateSurface FullScreen DrawSurface: DDERR_OUTOFMEMORY"},
      {DisplayCall::kCreateClipper, false, platform::kDisplayGenericError, 1, "CreateClipper FullScreen: DDERR_GENERIC"},
      {DisplayCall::kCreatePrimary, true, platform::kDisplayOutOfMemory, 3,
       "CreateSurface Windowed Primary: DDERR_OUTOFMEMORY"},
      {DisplayCall::kCreateSurface, true, platform::kDisplayOutOfMemory, 3,
       "CreateSurface Windowed DrawSurface: DDERR_OUTOFMEMORY"},
      {DisplayCall::kCreateClipper, true, platform::kDisplayGenericError, 1, "CreateClipper Windowed: DDERR_GENERIC"},
  };
  for (const FaultCase& c : cases) {
    DisplayFixture f;
    // The injected fault is spent by the first start, which is why the second start on the same
    // fixture can succeed without clearing anything.
    f.device->InjectFault(c.call, c.error);
    EXPECT_EQ(f.Start(c.windowed), c.result) << c.text;
    EXPECT_EQ(f.driver->GetLastError(), c.text);
    // A failed start must leave the driver not ready, and presenting then has to return false.
    EXPECT_FALSE(f.driver->IsReady());
    EXPECT_FALSE(f.driver->Present(nullptr));
    // The next start succeeds.
    EXPECT_EQ(f.Start(c.windowed), RESULT_OK) << c.text;
    EXPECT_TRUE(f.driver->Present(nullptr));
  }
}

TEST(DisplayDriver, CursorAreaFailuresAndPresentTexts) {
  // A windowed start makes the draw surface, the two cursor areas, then the
  // back surface.
  for (const auto& [skip, text] : {std::pair{1, "CreateSurface OldCursorArea: DDERR_OUTOFMEMORY"},
                                   std::pair{2, "CreateSurface NewCursorArea: DDERR_OUTOFMEMORY"}}) {
    DisplayFixture f;
    // The last argument is how many surface creations pass before the one that fails. With 1 the
    // draw surface is made and the old cursor area fails; with 2 the old area is made too and the
    // new one fails. Changing the order in which the driver creates surfaces breaks these numbers.
    f.device->InjectFault(DisplayCall::kCreateSurface, platform::kDisplayOutOfMemory, 1, skip);
    EXPECT_EQ(f.Start(), RESULT_SURFACE_FAIL);
    EXPECT_EQ(f.driver->GetLastError(), text);
  }
  const std::tuple<bool, bool, const char*> presents[] = {
      {true, true, "Redraw Windowed: DDERR_SURFACELOST"},
      {false, true, "Redraw FullScreen Flip: DDERR_SURFACELOST"},
      {false, false, "Redraw FullScreen Blt: DDERR_SURFACELOST"}};
  for (const auto& [windowed, flip, text] : presents) {
    DisplayFixture f;
    f.services.mFlipAllowed = flip;
    ASSERT_EQ(f.Start(windowed), RESULT_OK);
    // A fault on kFlip reaches all three ways of presenting, including the windowed one and the
    // full-screen Blt; only the error text tells which path ran.
    f.device->InjectFault(DisplayCall::kFlip, platform::kDisplaySurfaceLost);
    EXPECT_FALSE(f.driver->Present(nullptr));
    EXPECT_EQ(f.driver->GetLastError(), text);
    // The lost surface is reported once; the next present goes through without a new start.
    EXPECT_TRUE(f.driver->Present(nullptr));
  }
}

TEST(DisplayDriver, InvalidColourDepthAnd3DFailure) {
  // Windowed the primary's depth is checked at once; full screen the draw
  // surface is refused first.
  for (const auto& [windowed, result] : {std::pair{true, RESULT_INVALID_COLORDEPTH}, std::pair{false, RESULT_SURFACE_FAIL}}) {
    DisplayFixture f(platform::SurfaceFormat{24, 0xFF0000u, 0xFF00u, 0xFFu});
    // The fixture took 24 from the format, so this puts the reported depth back to 32 while the
    // primary stays at 24 bits.
    f.services.mDepth = 32;
    EXPECT_EQ(f.Start(windowed), result) << windowed;
  }
  DisplayFixture f;
  f.driver->Set3DPath(true);
  // The fault goes into the 3D system's own list, not the device's, and has to be there before the
  // start creates the 3D device.
  f.driver->Get3DSystem()->GetFaults().Inject(platform::Soft3DCall::kCreateDevice, platform::kDisplayOutOfVideoMemory);
  EXPECT_EQ(f.Start(), RESULT_3D_FAIL);
  EXPECT_EQ(f.driver->GetLastError(), "3D init error: CreateDevice IID_IDirect3DHALDevice: DDERR_OUTOFVIDEOMEMORY");
  // This result has no name of its own, so logs that print only the name cannot tell it from an
  // unknown value; the error text can.
  EXPECT_EQ(DDInterface::GetResultName(RESULT_3D_FAIL), "RESULT_UNKNOWN");
  // The 3D error text is global and outlives the fixture, so it is emptied to keep it out of later
  // tests.
  gLast3DError.clear();
}

// A desktop size and path for a 1024 by 768 application, then the expected presentation rectangle,
// display size and whether the aspect was adjusted.
struct RectCase {
  int32_t desktopWidth, desktopHeight;
  bool threeD;
  IntRect present;
  int32_t displayWidth, displayHeight;
  bool adjusted;
};

// On a 1920 by 1080 desktop with the 3D path, a 4:3 picture 1080 high is 1080 * 4 / 3 = 1440 wide,
// which leaves (1920 - 1440) / 2 = 240 on the left. Without the 3D path the same desktop keeps the
// application's own 1024 by 768.
TEST(DisplayDriver, PresentationRectangle) {
  const RectCase cases[] = {
      {1920, 1080, true, IntRect(240, 0, 1440, 1080), 1920, 1080, true},
      {1920, 1080, false, IntRect(0, 0, 1024, 768), 1024, 768, false},
      {1280, 1024, true, IntRect(0, 0, 1024, 768), 1024, 768, false},  // 5:4 is close enough to 4:3
      {1600, 1200, true, IntRect(0, 0, 1024, 768), 1024, 768, false},
  };
  for (const RectCase& c : cases) {
    DisplayFixture f(platform::SurfaceFormat::Xrgb8888(), 1024, 768);
    // The settings are a copy, so they take effect only once handed back, and that happens before
    // the start.
    platform::DisplayDeviceSettings s = f.device->GetSettings();
    s.mDesktopWidth = c.desktopWidth;
    s.mDesktopHeight = c.desktopHeight;
    f.device->SetSettings(s);
    f.driver->Set3DPath(c.threeD);
    ASSERT_EQ(f.Start(false), RESULT_OK);
    const IntRect r = f.driver->GetPresentationRect();
    EXPECT_EQ(r.mX, c.present.mX);
    EXPECT_EQ(r.mY, c.present.mY);
    EXPECT_EQ(r.mWidth, c.present.mWidth);
    EXPECT_EQ(r.mHeight, c.present.mHeight);
    EXPECT_EQ(f.driver->GetDisplayWidth(), c.displayWidth);
    EXPECT_EQ(f.driver->GetDisplayHeight(), c.displayHeight);
    EXPECT_EQ(f.driver->IsAspectAdjusted(), c.adjusted);
    // The application's drawing size stays 1024 even where the display is 1920 wide; only the
    // presentation is scaled.
    EXPECT_EQ(f.driver->GetDrawSurface()->GetWidth(), 1024);
  }
  // As numbers, 5:4 is 1.25 and 4:3 about 1.33, near enough to count as equal, while 16:9 is about
  // 1.78 and is not.
  EXPECT_FALSE(AspectsDiffer(Ratio::FromPair(5, 4), Ratio::FromPair(4, 3)));
  EXPECT_TRUE(AspectsDiffer(Ratio::FromPair(16, 9), Ratio::FromPair(4, 3)));
}

// A rate of 0 or a failed query ends at 60, and 120 is held to 100; all three mark vertical sync
// as broken. Only 75 passes unchanged. The milliseconds are rounded down: 1000 / 75 is 13.3 and
// gives 13, 1000 / 60 is 16.7 and gives 16.
TEST(DisplayDriver, RefreshRateLimits) {
  const std::tuple<uint32_t, bool, uint32_t, uint32_t, bool> cases[] = {
      {0, false, 60, 16, true}, {120, false, 100, 10, true}, {75, false, 75, 13, false}, {60, true, 60, 16, true}};
  for (const auto& [hz, fail, rate, ms, broken] : cases) {
    DisplayFixture f;
    platform::DisplayDeviceSettings s = f.device->GetSettings();
    s.mMonitorHz = hz;
    f.device->SetSettings(s);
    if (fail) f.device->InjectFault(DisplayCall::kGetMonitorFrequency, platform::kDisplayGenericError);
    ASSERT_EQ(f.Start(), RESULT_OK);
    EXPECT_EQ(f.driver->GetRefreshRate(), rate);
    EXPECT_EQ(f.driver->GetMillisPerRefresh(), ms);
    EXPECT_EQ(f.services.mVSyncBroken, broken);
  }
}

TEST(DisplayDriver, PixelFormatAndTables) {
  DisplayFixture f(platform::SurfaceFormat::Rgb565());
  ASSERT_EQ(f.Start(), RESULT_OK);
  EXPECT_EQ(f.driver->mRGBBitCount, 16u);
  EXPECT_EQ(f.driver->mRedBits, 5);
  EXPECT_EQ(f.driver->mGreenShift, 5);
  // Green has 6 bits in this format, so two values add up to at most 63 + 63 = 126, which needs
  // 127 entries. Sums above 63 saturate, so entry 100 holds 63.
  EXPECT_EQ(f.driver->GetGreenAddTable().size(), 127u);
  EXPECT_EQ(f.driver->GetGreenAddTable()[100], 63);
  EXPECT_EQ(f.driver->GetChannelScaleTable()[255], 0xF800);
  EXPECT_TRUE(gDisplayRgbOrder);
}

TEST(DisplayDriver, CursorImageAndPresent) {
  DisplayFixture f;
  EXPECT_FALSE(f.driver->Present(nullptr));  // before any start
  EXPECT_EQ(f.presenter.GetFrameCount(), 0);
  ASSERT_EQ(f.Start(), RESULT_OK);
  // Declared after the fixture, so it is destroyed while the driver that lists it still exists.
  DDImage cursor(f.driver.get());
  EXPECT_TRUE(f.driver->SetCursorImage(&cursor));
  // Setting the image that is already current returns false, so the result tells whether anything
  // changed.
  EXPECT_FALSE(f.driver->SetCursorImage(&cursor));
  EXPECT_EQ(f.driver->GetCursorImage(), &cursor);
  f.driver->SetCursorPos(7, 9);
  EXPECT_EQ(f.driver->GetDrawnCursorX(), 7);

  f.driver->GetScreenImage()->FillRect(IntRect(0, 0, 64, 48), RgbaColor(0, 0, 255), 0);
  f.driver->GetScreenImage()->FillRect(IntRect(10, 10, 5, 5), RgbaColor(255, 0, 0), 0);
  ASSERT_TRUE(f.driver->Present(nullptr));
  EXPECT_EQ(f.presenter.GetWidth(), 64);
  // Pixel 12,12 lies in the red square, which covers 10 to 14 both ways, and 0,0 in the blue
  // around it. A full channel of 255 arrives at the presenter as 0xFE, with the top byte set to
  // 0xFF.
  EXPECT_EQ(f.presenter.GetPixel(12, 12), 0xFFFE0000u);
  EXPECT_EQ(f.presenter.GetPixel(0, 0), 0xFF0000FEu);
  EXPECT_EQ(f.driver->GetImages().count(&cursor), 1u);
}

}  // namespace
}  // namespace Orvo::test
