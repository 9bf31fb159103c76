// The SDL presenter in a window on an X server (./test.sh runs it under
// xvfb-run, whose OpenGL draws on the CPU): frames the size of the window go
// into the window's surface and show as the texture path shows them, and an
// OpenGL renderer asked for by name shows the frame through its texture.

// Test labels: realwindow
#include <cstdlib>

#include "presenter_paths.h"

namespace platform {
namespace {

class PresenterSdlX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0)
      GTEST_FAIL() << "needs an X display (DISPLAY is unset): run it under xvfb-run -a";
  }
  void TearDown() override { SDL_ResetHint(SDL_HINT_RENDER_DRIVER); }
};

// The X server's OpenGL is Mesa's CPU renderer: the presenter takes the
// software renderer in its place.
TEST_F(PresenterSdlX11, WindowSurfaceShowsWhatTheTextureShows) {
  presenter_paths::CompareWindowSurfaceAndTexture();
}

TEST_F(PresenterSdlX11, OnlyWhatChangedGoesToTheWindow) { presenter_paths::SendOnlyWhatChanged(); }

TEST_F(PresenterSdlX11, SoftwareRendererByNameWritesTheWindowSurface) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  presenter_paths::CompareWindowSurfaceAndTexture();
}

// Only the frame's size: what an OpenGL window shows is read back from its
// back buffer, which a swap may leave undefined.
TEST_F(PresenterSdlX11, OpenGlRendererByNameShowsTheFrameThroughItsTexture) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  for (const SurfaceFormat& format : {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565()}) {
    PresenterSdl window;
    ASSERT_TRUE(window.Open("Silvaquen presenter test", 96, 64, false)) << window.GetError();
    DisplaySurface frame(96, 64, format, SurfaceMemory::kSystem);
    presenter_paths::DrawPattern(frame, 4);
    const presenter_paths::Shown shown = presenter_paths::PresentAndRead(window, frame);
    EXPECT_FALSE(shown.mDirect);
    EXPECT_TRUE(shown.mPixels == presenter_paths::Expected(frame));
  }
}

}  // namespace
}  // namespace platform
