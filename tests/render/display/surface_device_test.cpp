/*
 * Tests the display surfaces and device directly, without a driver or images on top. Surfaces are
 * made in system or video memory, filled with raw pixel values and then copied, stretched, locked
 * or presented, and the stored values are read back. Failures are reported as result codes, so the
 * tests compare codes as well as pixels.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/window/DisplayDevice.h"
#include "platform/window/Presenter.h"

namespace {

using platform::DisplaySurface;
using platform::SurfaceFormat;
using platform::SurfaceMemory;
using platform::SurfaceRect;

// A lock is exclusive and blocks the surface both as source and as destination of a blit.
TEST(DisplaySurfaces, BlitOnLockedSurfaceFails) {
  DisplaySurface a(4, 4, SurfaceFormat::Rgb565(), SurfaceMemory::kSystem);
  DisplaySurface b(4, 4, SurfaceFormat::Rgb565(), SurfaceMemory::kSystem);
  platform::SurfaceLock lock;
  ASSERT_EQ(a.Lock(lock), platform::kDisplayOk);
  EXPECT_EQ(a.Lock(lock), platform::kDisplaySurfaceBusy);
  EXPECT_EQ(b.Blt(nullptr, a, nullptr, false), platform::kDisplaySurfaceBusy);
  EXPECT_EQ(a.Blt(nullptr, b, nullptr, false), platform::kDisplaySurfaceBusy);
  a.Unlock();
  a.Unlock();  // harmless
  EXPECT_EQ(b.Blt(nullptr, a, nullptr, false), platform::kDisplayOk);
  // Blits do not convert between formats: 565 onto 32 bits is refused even though the sizes match
  // and nothing is locked.
  DisplaySurface c(4, 4, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
  EXPECT_EQ(c.Blt(nullptr, a, nullptr, false), platform::kDisplayInvalidPixelFormat);
}

TEST(DisplaySurfaces, ColourKeyComparesTheWholePixel) {
  DisplaySurface src(3, 1, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
  DisplaySurface dst(3, 1, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
  // The rectangles hold left, top, right and bottom, with right and bottom excluded, so each of
  // these is one pixel.
  SurfaceRect r0{0, 0, 1, 1}, r1{1, 0, 2, 1}, r2{2, 0, 3, 1};
  src.FillRaw(&r0, 0x80123456u);
  src.FillRaw(&r1, 0x00123456u);
  src.FillRaw(&r2, 0x00ABCDEFu);
  dst.FillRaw(nullptr, 0x00FFFFFFu);
  src.SetColorKey(0x80123456u);
  ASSERT_EQ(dst.Blt(nullptr, src, nullptr, true), platform::kDisplayOk);
  EXPECT_EQ(dst.ReadPixel(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(dst.ReadPixel(1, 0), 0x00123456u);  // same colour, other alpha byte
  EXPECT_EQ(dst.ReadPixel(2, 0), 0x00ABCDEFu);
}

TEST(DisplaySurfaces, StretchedBlitSamplesNearest) {
  DisplaySurface src(2, 1, SurfaceFormat::Rgb555(), SurfaceMemory::kSystem);
  DisplaySurface dst(5, 2, SurfaceFormat::Rgb555(), SurfaceMemory::kSystem);
  SurfaceRect left{0, 0, 1, 1}, right{1, 0, 2, 1};
  src.FillRaw(&left, 0x1111u);
  src.FillRaw(&right, 0x2222u);
  ASSERT_EQ(dst.Blt(nullptr, src, nullptr, false), platform::kDisplayOk);
  // The sample positions are 0, 0.4, 0.8, 1.2 and 1.6, rounded down to source columns 0, 0, 0, 1
  // and 1. The single source row fills both destination rows.
  const uint32_t expected[5] = {0x1111u, 0x1111u, 0x1111u, 0x2222u, 0x2222u};  // step 0.4 in 16.16
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(dst.ReadPixel(x, 0), expected[x]) << x;
    EXPECT_EQ(dst.ReadPixel(x, 1), expected[x]) << x;
  }
}

TEST(DisplaySurfaces, PresentRectangles) {
  // The frame keeps its shape and is centred. For 640 x 480 in 1920 x 1080 the height allows 2.25
  // and the width 3; the smaller gives 1440 x 1080 and leaves (1920 - 1440) / 2 = 240 on the left.
  // An empty window gives an empty rectangle.
  const std::tuple<int, int, int, int, platform::PresentRect> cases[] = {
      {640, 480, 800, 600, {0, 0, 800, 600}},
      {640, 480, 1920, 1080, {240, 0, 1440, 1080}},
      {800, 600, 800, 1000, {0, 200, 800, 600}},
      {640, 480, 0, 0, {0, 0, 0, 0}}};
  for (const auto& [fw, fh, ww, wh, r] : cases) EXPECT_EQ(platform::LetterboxRect(fw, fh, ww, wh), r);
}

TEST(DisplaySurfaces, VideoMemorySaturates) {
  platform::DisplayDeviceSettings s;
  // Ten bytes below the limit, so adding the 64 x 64 surface would wrap round to a small total.
  s.mVideoMemoryBytes = std::numeric_limits<uint64_t>::max() - 10;
  platform::DisplayDevice device(s);
  platform::SurfacePtr surface;
  ASSERT_EQ(device.CreateSurface(64, 64, SurfaceMemory::kVideo, surface), platform::kDisplayOk);
  EXPECT_EQ(device.GetTotalVideoMemory(), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(platform::SaturatingAdd(3, 4), 7u);
  EXPECT_STREQ(platform::DisplayResultText(-999), "Unknown Error");
}

TEST(DisplaySurfaces, HeadlessPresenterKeepsTheFrame) {
  DisplaySurface frame(2, 2, SurfaceFormat::Rgb565(), SurfaceMemory::kVideo);
  SurfaceRect r{1, 1, 2, 2};
  frame.FillRaw(&r, 0xF800u);
  platform::PresenterHeadless presenter;
  presenter.Present(frame);
  // The presenter widens five-bit red 31 to the full 255 and makes the pixel opaque.
  EXPECT_EQ(presenter.GetPixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(presenter.GetPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(presenter.GetFrameCount(), 1);
}

}  // namespace
