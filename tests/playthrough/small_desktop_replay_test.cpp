// A demo recorded at 1024 x 768 replayed on a desktop too low for a window
// of that size (a virtual X server of 1280 x 720 with openbox): the replay
// plays full screen, its picture scaled to the desktop's height and centred
// between bars, and the recording's clicks still find the objects they
// found when it was made.

// Test labels: realwindow
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform/window/XDesktop.h"
#include "tests/playthrough/OffPathReplay.h"
#include "tests/playthrough/ScriptedDemo.h"

namespace Orvo {
namespace {

namespace place = demo::place;
using platform::xtest::Rect;

class ReplayOnASmallDesktop : public playthrough::OffPathReplay {};

TEST_F(ReplayOnASmallDesktop, PlaysFullScreenScaledAndCentredAndItsClicksLand) {
  platform::xtest::XDesktop desktop;
  const std::string missing = desktop.Start(1280, 720);
  ASSERT_TRUE(missing.empty()) << missing;
  setenv("DISPLAY", desktop.Variable().substr(std::string("DISPLAY=").size()).c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);

  playthrough::ScriptedDemo script;
  script.Wait(playthrough::kSettle);
  for (const demo::Placement& at : {place::kShell, place::kFlower, place::kMushroom})
    script.Click(at).Wait(playthrough::kFlight);
  const std::filesystem::path file = mHome.parent_path() / ("silva_small_desktop_" + std::to_string(getpid()) + ".dmo");
  script.Write(file);

  // 1024 x 768 scaled by 720 / 768 to 960 x 720, bars of 160 left and right
  // (the scene's last row and column may scale to black).
  const Rect picture{160, 0, 960, 720};
  const auto isPicture = [&](const Rect& r) {
    return r.x == picture.x && r.y == picture.y && std::abs(r.width - picture.width) <= 1 &&
           std::abs(r.height - picture.height) <= 1;
  };
  const Rect screen{0, 0, 1280, 720};
  playthrough::EndState end;
  Rect seen, window;
  bool windowSeen = false, looked = false;
  playthrough::ReplayOptions options;
  options.dummyVideo = false;
  // Once the clicks are made, the replay waits while the screen is read:
  // the manager may still be giving the window its place, so the picture
  // is drawn again until the screen shows it there.
  const int32_t lookAt = script.Now() - 1;
  options.afterUpdate = [&](PlayLocationApp& app) {
    if (looked || app.mUpdateCount < lookAt) return;
    looked = true;
    const ::Window game = desktop.FindWindow("Silvaquen");
    platform::xtest::WaitFor(
        [&] {
          app.mWidgetManager->MarkAllDirty();
          app.DrawFrame();
          windowSeen = desktop.PlaceOnScreen(game, &window);
          seen = desktop.Drawn();
          return windowSeen && window == screen && isPicture(seen);
        },
        std::chrono::seconds(60));
  };
  const playthrough::ReplayOutcome outcome = playthrough::ReplayDemo(
      mContent, mHome, file, false, [&](PlayLocationApp& app) { Read(app, &end); }, options);
  std::filesystem::remove(file);
  EXPECT_EQ(outcome.updates, outcome.demoLength);
  EXPECT_EQ(outcome.width, 1024);
  EXPECT_EQ(outcome.height, 768);
  EXPECT_TRUE(looked) << "the replay ended before its clicks were made";
  EXPECT_TRUE(windowSeen) << "the replay's window was not on the screen";
  EXPECT_EQ(window, screen) << "the replay's window does not cover the desktop";
  EXPECT_TRUE(isPicture(seen)) << "the replay's picture is " << seen << ", not scaled to the desktop and centred as "
                               << picture;
  EXPECT_EQ(end.location, "intro_main");
  EXPECT_EQ(end.listFound, 3) << "the recording's clicks did not all find their objects";
}

}  // namespace
}  // namespace Orvo
