#pragma once

// What an SDL window shows after frames sent straight into the window's
// surface and the same frames sent through the texture, shared by the
// presenter tests on SDL's dummy driver and on an X server.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/Presenter.h"
#include "platform/window/PresenterSdl.h"

namespace platform::presenter_paths {

// Every pixel differs from its neighbours, and the picture from one seed to
// the next, so a shifted, scaled or stale frame shows.
inline void DrawPattern(DisplaySurface& frame, uint32_t seed) {
  SurfaceLock lock;
  ASSERT_EQ(frame.Lock(lock), kDisplayOk);
  const uint32_t bpp = lock.mFormat.BytesPerPixel();
  for (int32_t y = 0; y < lock.mHeight; ++y)
    for (int32_t x = 0; x < lock.mWidth; ++x) {
      uint32_t v = (static_cast<uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<uint32_t>(y) * 0x85EBCA77u) ^ seed;
      v ^= v >> 13;
      v *= 0xC2B2AE3Du;
      std::memcpy(lock.mBits + static_cast<size_t>(y) * static_cast<size_t>(lock.mPitch) + x * bpp, &v, bpp);
    }
  frame.Unlock();
}

// The frame as 0xFFRRGGBB rows, by the headless presenter.
inline std::vector<uint32_t> Expected(const DisplaySurface& frame) {
  PresenterHeadless headless;
  headless.Present(frame);
  return headless.GetPixels();
}

struct Shown {
  std::vector<uint32_t> mPixels;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  bool mDirect = false;
};

inline Shown PresentAndRead(PresenterSdl& window, const DisplaySurface& frame) {
  Shown shown;
  window.Present(frame);
  shown.mDirect = window.LastPresentWroteWindowSurface();
  EXPECT_TRUE(window.ReadWindowPixels(shown.mPixels, shown.mWidth, shown.mHeight));
  return shown;
}

// An X server resizes when it gets round to it.
inline void ResizeWindow(PresenterSdl& window, int32_t width, int32_t height) {
  SDL_SetWindowSize(window.GetWindow(), width, height);
  for (int i = 0; i < 200; ++i) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window.GetWindow(), &w, &h);
    if (w == width && h == height) return;
    SDL_Delay(10);
  }
  FAIL() << "the window did not take the size " << width << "x" << height;
}

// The frame drawn anew (a new picture for each seed) and shown through the
// window's surface, then drawn again and shown through the texture: both
// show the same.
inline Shown ShowBothWays(PresenterSdl& window, DisplaySurface& frame, uint32_t seed) {
  window.SetWindowSurfaceWrites(true);
  DrawPattern(frame, seed);
  const Shown direct = PresentAndRead(window, frame);
  EXPECT_TRUE(direct.mDirect);
  window.SetWindowSurfaceWrites(false);
  DrawPattern(frame, seed);
  const Shown plain = PresentAndRead(window, frame);
  EXPECT_FALSE(plain.mDirect);
  EXPECT_EQ(direct.mWidth, plain.mWidth);
  EXPECT_EQ(direct.mHeight, plain.mHeight);
  int32_t different = 0;
  for (size_t i = 0; i < direct.mPixels.size() && i < plain.mPixels.size(); ++i)
    different += direct.mPixels[i] != plain.mPixels[i];
  EXPECT_EQ(different, 0);
  window.SetWindowSurfaceWrites(true);
  return direct;
}

// Both paths show the same picture, and it is the frame: with the window the
// frame's size, letterboxed in windows of other sizes (bars at the sides or
// above and below, scaled up and down), and the frame's size again.
inline void CompareWindowSurfaceAndTexture() {
  constexpr int32_t kW = 96, kH = 64;
  for (const SurfaceFormat& format : {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565(), SurfaceFormat::Rgb555()}) {
    SCOPED_TRACE(format.mRedMask);
    PresenterSdl window;
    ASSERT_TRUE(window.Open("Silvaquen presenter test", kW, kH, false)) << window.GetError();
    DisplaySurface frame(kW, kH, format, SurfaceMemory::kSystem);
    const Shown first = ShowBothWays(window, frame, 1);
    EXPECT_TRUE(first.mPixels == Expected(frame));

    // Unscaled between bars: the frame's own pixels in the middle.
    ResizeWindow(window, kW + 64, kH);
    const Shown boxed = ShowBothWays(window, frame, 2);
    ASSERT_EQ(boxed.mWidth, kW + 64);
    ASSERT_EQ(boxed.mHeight, kH);
    const std::vector<uint32_t> expected = Expected(frame);
    int32_t wrong = 0;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW + 64; ++x) {
        const bool bar = x < 32 || x >= 32 + kW;
        const uint32_t want = bar ? 0xFF000000u : expected[static_cast<size_t>(y * kW + x - 32)];
        wrong += boxed.mPixels[static_cast<size_t>(y * (kW + 64) + x)] != want;
      }
    EXPECT_EQ(wrong, 0);

    const std::pair<int32_t, int32_t> sizes[] = {{150, 100}, {200, 100}, {96, 120}, {61, 47}, {300, 77}};
    for (const auto& [w, h] : sizes) {
      SCOPED_TRACE(w * 1000 + h);
      ResizeWindow(window, w, h);
      ShowBothWays(window, frame, static_cast<uint32_t>(w + h));
    }

    ResizeWindow(window, kW, kH);
    const Shown again = ShowBothWays(window, frame, 3);
    EXPECT_TRUE(again.mPixels == Expected(frame));
  }
}

// Frames drawn again over the one the window shows: the same picture sends
// nothing, a changed one only its changed rows, and the window shows the
// frame every time, at the frame's size and letterboxed, scaled up and down.
inline void SendOnlyWhatChanged() {
  constexpr int32_t kW = 96, kH = 64;
  for (const SurfaceFormat& format : {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565()}) {
    for (const auto& [w, h] : {std::pair{kW, kH}, std::pair{kW + 64, kH}, std::pair{150, 100}, std::pair{61, 47}}) {
      SCOPED_TRACE(std::to_string(format.mBitCount) + " bits, window " + std::to_string(w) + "x" +
                   std::to_string(h));
      PresenterSdl window;
      ASSERT_TRUE(window.Open("Silvaquen presenter test", kW, kH, false)) << window.GetError();
      ResizeWindow(window, w, h);
      DisplaySurface frame(kW, kH, format, SurfaceMemory::kSystem);
      DrawPattern(frame, 5);
      const Shown first = PresentAndRead(window, frame);
      ASSERT_TRUE(first.mDirect);
      const uint64_t updates = window.GetWindowUpdates();

      // Drawn anew, the same picture: nothing goes to the window.
      DrawPattern(frame, 5);
      const Shown same = PresentAndRead(window, frame);
      EXPECT_EQ(window.GetWindowUpdates(), updates);
      EXPECT_TRUE(same.mPixels == first.mPixels);

      // A few rows change: one update, and the window shows the new frame
      // as a present from scratch shows it.
      platform::SurfaceRect band{10, 20, 40, 27};
      ASSERT_EQ(frame.FillRaw(&band, 0x00FF8800u), kDisplayOk);
      const Shown changed = PresentAndRead(window, frame);
      EXPECT_EQ(window.GetWindowUpdates(), updates + 1);
      PresenterSdl fresh;
      ASSERT_TRUE(fresh.Open("Silvaquen presenter test", kW, kH, false)) << fresh.GetError();
      ResizeWindow(fresh, w, h);
      const Shown full = PresentAndRead(fresh, frame);
      EXPECT_TRUE(changed.mPixels == full.mPixels);
      EXPECT_TRUE(changed.mPixels != first.mPixels);

      // Rows written under a lock of those rows only, then rows changed
      // while another window showed the frame in between (its look at the
      // frame is not this one's): each time the window shows the frame.
      SurfaceLock lock;
      ASSERT_EQ(frame.LockRows(lock, 30, 34), kDisplayOk);
      std::memset(lock.mBits + static_cast<size_t>(31) * static_cast<size_t>(lock.mPitch), 0x5A,
                  static_cast<size_t>(lock.mPitch));
      frame.Unlock();
      const Shown rowsOnly = PresentAndRead(window, frame);
      EXPECT_TRUE(rowsOnly.mPixels == PresentAndRead(fresh, frame).mPixels);
      EXPECT_TRUE(rowsOnly.mPixels != changed.mPixels);
      // Two areas written under locks of their rows and columns, apart, with
      // a row in common: the window shows both.
      const size_t bpp = format.BytesPerPixel();
      const auto fillArea = [&](int32_t top, int32_t bottom, int32_t left, int32_t right, int value) {
        ASSERT_EQ(frame.LockRows(lock, top, bottom, left, right), kDisplayOk);
        for (int32_t y = top; y < bottom; ++y)
          std::memset(lock.mBits + static_cast<size_t>(y) * static_cast<size_t>(lock.mPitch) + left * bpp, value,
                      static_cast<size_t>(right - left) * bpp);
        frame.Unlock();
      };
      fillArea(36, 44, 12, 30, 0x33);
      fillArea(43, 52, kW - 20, kW - 2, 0xC4);
      const Shown areas = PresentAndRead(window, frame);
      EXPECT_TRUE(areas.mPixels == PresentAndRead(fresh, frame).mPixels);
      EXPECT_TRUE(areas.mPixels != rowsOnly.mPixels);
      platform::SurfaceRect low{0, 50, 20, 60};
      ASSERT_EQ(frame.FillRaw(&low, 0x000000FFu), kDisplayOk);
      PresentAndRead(fresh, frame);
      ASSERT_EQ(frame.FillRaw(&band, 0x0000FF00u), kDisplayOk);
      const Shown afterOther = PresentAndRead(window, frame);
      EXPECT_TRUE(afterOther.mPixels == PresentAndRead(fresh, frame).mPixels);
    }
  }
}

}  // namespace platform::presenter_paths
