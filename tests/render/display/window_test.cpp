// The display driver presenting into a real window. It needs a display:
// ./test.sh runs it under xvfb-run, and without one it fails saying so.
//
//   SDL_RENDER_DRIVER=software xvfb-run -a ./test_render --gtest_filter='Window*'
//
// SILVA_WINDOW_SHOT=<file.png> saves what the window showed; SILVA_WINDOW_HOLD_MS
// keeps the window up that long after drawing, so an outside tool can take a
// screenshot of it.

// Test labels: realwindow
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

#include "display_fixture.h"
#include "platform/window/PresenterSdl.h"
#include "render/image/files/ImageLib.h"

namespace Orvo::test {
namespace {

std::unique_ptr<MemoryImage> Checker(int32_t w, int32_t h) {
  auto image = std::make_unique<MemoryImage>(nullptr);
  std::vector<uint32_t> bits;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
      const uint32_t alpha = (x + y) % 11 == 0 ? 0u : 255u;
      bits.push_back((alpha << 24) | ((dark ? 0x203060u : 0xF0C020u) + static_cast<uint32_t>(x * 3)));
    }
  image->SetBits(bits.data(), w, h, true);
  return image;
}

// Fills, lines, plain, rotated and stretched blits of every kind.
void DrawScene(DDImage& screen) {
  const IntRect all(0, 0, screen.GetWidth(), screen.GetHeight());
  screen.FillRect(all, RgbaColor(16, 24, 48, 255), 0);
  for (int32_t i = 0; i < 8; ++i)
    screen.FillRect(IntRect(4 + i * 19, 4, 16, 12), RgbaColor(30 * i, 255 - 30 * i, 128, 255), 0);
  screen.FillRect(IntRect(10, 20, 60, 30), RgbaColor(255, 0, 0, 128), 0);
  screen.FillRect(IntRect(40, 30, 60, 30), RgbaColor(0, 80, 255, 255), 1);
  screen.DrawLine(5, 110, 150, 70, RgbaColor(255, 255, 255, 255), 0);
  screen.DrawLineAA(5, 115, 150, 80, RgbaColor(255, 255, 0, 255), 0);
  auto checker = Checker(24, 24);
  screen.Blit(checker.get(), 110, 24, IntRect(0, 0, 24, 24), gColorWhite, 0);
  screen.Blit(checker.get(), 130, 40, IntRect(0, 0, 24, 24), RgbaColor(255, 128, 128, 200), 0);
  screen.BlitMirror(checker.get(), 4, 60, IntRect(0, 0, 24, 24), gColorWhite, 0);
  screen.BlitRotated(checker.get(), 60.5f, 64.25f, IntRect(0, 0, 24, 24), all, gColorWhite, 0, std::numbers::pi / 5,
                     12.0f, 12.0f);
  screen.StretchBlit(checker.get(), IntRect(96, 66, 48, 32), IntRect(0, 0, 24, 24), all, gColorWhite, 0, true);
  screen.StretchBlit(checker.get(), IntRect(30, 88, 40, 24), IntRect(0, 0, 24, 24), all, gColorWhite, 0, false);
  screen.StretchBlitMirror(checker.get(), IntRect(120, 100, 36, 18), IntRect(0, 0, 24, 24), all,
                           RgbaColor(128, 255, 128, 255), 1, false);
}

void SaveShot(const std::vector<uint32_t>& pixels, int32_t w, int32_t h) {
  const char* path = std::getenv("SILVA_WINDOW_SHOT");
  if (path == nullptr || *path == 0) return;
  auto image = ImageLib::Image::Create(w, h);
  ASSERT_NE(image, nullptr);
  std::copy(pixels.begin(), pixels.end(), image->GetBits());
  EXPECT_TRUE(ImageLib::WritePngFile(path, *image));
}

void Hold() {
  const char* ms = std::getenv("SILVA_WINDOW_HOLD_MS");
  if (ms != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
}

TEST(Window, TheWindowShowsWhatTheDriverDrew) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0))
    GTEST_FAIL() << "needs a display (DISPLAY or WAYLAND_DISPLAY is unset): run it under xvfb-run -a";
  for (const platform::SurfaceFormat& format : {platform::SurfaceFormat::Xrgb8888(), platform::SurfaceFormat::Rgb565()}) {
    SCOPED_TRACE(format.mBitCount);
    platform::PresenterSdl window;
    ASSERT_TRUE(window.Open("Silvaquen display test", 160, 120, false))
        << "cannot open a window on the display: " << window.GetError();
    DisplayFixture f(format, 160, 120);
    f.device->SetPresenter(&window);
    ASSERT_EQ(f.Start(), RESULT_OK);
    DrawScene(*f.driver->GetScreenImage());
    ASSERT_TRUE(f.driver->Present(nullptr));
    std::vector<uint32_t> shown;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(window.ReadWindowPixels(shown, w, h));
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 120);

    // The same frame through the headless presenter, pixel for pixel.
    f.device->SetPresenter(&f.presenter);
    ASSERT_TRUE(f.driver->Present(nullptr));
    ASSERT_EQ(f.presenter.GetPixels().size(), shown.size());
    int32_t different = 0;
    for (size_t i = 0; i < shown.size(); ++i) different += shown[i] != f.presenter.GetPixels()[i];
    EXPECT_EQ(different, 0);
    // Not a blank frame: the scene's colours are there.
    EXPECT_NE(shown[static_cast<size_t>(10) * 160 + 10], shown[static_cast<size_t>(60) * 160 + 150]);
    if (format.mBitCount == 32) SaveShot(shown, w, h);
    Hold();
  }
}

}  // namespace
}  // namespace Orvo::test
