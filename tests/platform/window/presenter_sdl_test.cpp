// The SDL presenter on SDL's dummy video driver, whose renderer is the
// software one: frames the size of the window go into the window's surface
// and show as the texture path shows them.

#include <cstdlib>
#include <string>

#include "presenter_paths.h"

namespace platform {
namespace {

TEST(PresenterSdlDummy, WindowSurfaceShowsWhatTheTextureShows) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || std::string(driver) != "dummy")
    GTEST_FAIL() << "runs on SDL's dummy video driver: SDL_VIDEODRIVER=dummy";
  presenter_paths::CompareWindowSurfaceAndTexture();
}

TEST(PresenterSdlDummy, OnlyWhatChangedGoesToTheWindow) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || std::string(driver) != "dummy")
    GTEST_FAIL() << "runs on SDL's dummy video driver: SDL_VIDEODRIVER=dummy";
  presenter_paths::SendOnlyWhatChanged();
}

}  // namespace
}  // namespace platform
