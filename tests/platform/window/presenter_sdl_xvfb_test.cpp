// The SDL presenter in a window on an X server (./test.sh runs it under
// xvfb-run), with SDL's software renderer asked for: frames the size of the
// window go into the window's surface and show as the texture path shows them.

// Test labels: realwindow
#include <cstdlib>

#include "presenter_paths.h"

namespace platform {
namespace {

TEST(PresenterSdlX11, WindowSurfaceShowsWhatTheTextureShows) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0)
    GTEST_FAIL() << "needs an X display (DISPLAY is unset): run it under xvfb-run -a";
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  presenter_paths::CompareWindowSurfaceAndTexture();
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}

}  // namespace
}  // namespace platform
