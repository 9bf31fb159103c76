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

// While the window is on its way to another size, frames go nowhere; once
// it is there, the frame goes whole, even one the window was shown before.
TEST(PresenterSdlDummy, HeldFramesGoNowhereAndTheNextGoesWhole) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || std::string(driver) != "dummy")
    GTEST_FAIL() << "runs on SDL's dummy video driver: SDL_VIDEODRIVER=dummy";
  PresenterSdl window;
  ASSERT_TRUE(window.Open("Silvaquen presenter test", 96, 64, false)) << window.GetError();
  DisplaySurface frame(96, 64, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
  presenter_paths::DrawPattern(frame, 3);
  const presenter_paths::Shown first = presenter_paths::PresentAndRead(window, frame);
  const uint64_t updates = window.GetWindowUpdates();
  window.SetHeld(true);
  presenter_paths::DrawPattern(frame, 4);
  window.Present(frame);
  window.Present(frame);
  EXPECT_EQ(window.GetWindowUpdates(), updates);
  window.SetHeld(false);
  presenter_paths::DrawPattern(frame, 3);
  const presenter_paths::Shown again = presenter_paths::PresentAndRead(window, frame);
  EXPECT_EQ(window.GetWindowUpdates(), updates + 1) << "the picture the window had before the hold is sent again";
  EXPECT_TRUE(again.mPixels == first.mPixels);
}

}  // namespace
}  // namespace platform
