#pragma once

// The replays of the two demo locations off the straight path
// (off_path_test.cpp, and off_path_gl_test.cpp for the card's device): demos
// written by code, played through -playlocation -play, and what the game
// screen and the last picture showed at their end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "gameplay/modes/Interface.h"
#include "gameplay/modes/SpyInterface.h"
#include "gameplay/screen/Game.h"
#include "gameplay/tasks/Task.h"
#include "render/image/files/ImageLib.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"
#include "scene/state/SceneStateManager.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"

namespace Orvo::playthrough {

// A drawing device a replay runs on.
struct FlightDevice {
  const char* name;      // also names the picture left in <build>/test_scratch
  bool threeD;           // the stored choice "Is3D"
  const char* switches;  // more of the command line ("-device3d=...")
  const char* system3D;  // the 3D system that must draw on the 3D path
  bool dummyVideo;       // SDL's dummy video driver, else the display the process has
};

constexpr int32_t kSettle = 100;     // the glade is up, the hint button risen
constexpr int32_t kFlight = 150;     // a found object lands on its name
constexpr int32_t kWalk = 400;       // fade out, the next location, fade in

// What the end of a replay showed, read while the game screen was up.
struct EndState {
  std::string location;
  int32_t modeIndex = -1;
  bool spyAreaShown = false;
  int32_t listTotal = -1;
  int32_t listFound = -1;
  bool listWon = false;
  bool gemShown = false;
  bool coverShown = false;
  bool placedGemShown = false;  // the hall's gem on the pedestal  // the glade's black cover, up only while the opening is due
  int32_t taskStates[3] = {-1, -1, -1};  // intro_find, intro_take_gem, intro_pedestal
  size_t hintAvatars = 0;
  bool cellsShown = false;
  std::vector<std::string> flyItems;
  ScenePoint flyAt;  // where the last fly item is, in window pixels
  std::string screenshot;
  bool threeD = false;   // drawn on the 3D path
  std::string system3D;  // by this 3D system ("" when none)
};

class OffPathReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    mContent = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
    mHome = std::filesystem::path(testing::TempDir()) / ("silva_off_path_" + std::to_string(getpid()));
    std::filesystem::create_directories(mHome);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(mHome, ignored);
  }

  EndState Replay(ScriptedDemo& script, bool keepHome = false,
                  const ReplayOptions& options = {}) {
    const std::filesystem::path file = mHome.parent_path() / ("silva_off_path_" + std::to_string(getpid()) + ".dmo");
    script.Write(file);
    EndState end;
    const ReplayOutcome outcome = ReplayDemo(
        mContent, mHome, file, keepHome, [&](PlayLocationApp& app) { Read(app, &end); }, options);
    std::filesystem::remove(file);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.updates, outcome.demoLength);
    end.screenshot = outcome.screenshot;
    end.threeD = outcome.threeD;
    end.system3D = outcome.system3D;
    return end;
  }

  static void Read(PlayLocationApp& app, EndState* end) {
    cGame* game = app.GetGame();
    ASSERT_NE(game, nullptr);
    end->location = game->GetLocationName();
    end->modeIndex = game->GetCurrentModeIndex();
    if (auto* spy = dynamic_cast<cSpyInterface*>(game->GetMode(kInterfaceSpy))) {
      end->listTotal = spy->mTotal;
      end->listFound = spy->mFound;
    }
    SceneObject* root = game->GetInterfaceHost()->GetRoot();
    if (SceneObject* area = root->FindObject("SpyArea")) end->spyAreaShown = area->IsEffectivelyVisible();
    if (SceneObject* cells = root->FindObject("inventory_cells")) end->cellsShown = cells->IsEffectivelyVisible();
    for (SceneObject* child = root->FirstChild(); child != nullptr; child = child->NextSibling()) {
      if (child->mId.rfind("spy_fly_item", 0) != 0) continue;
      end->flyItems.push_back(child->mId);
      end->flyAt = child->GetWorldOrigin();
    }
    int32_t won = 0;
    gSceneStateManager->GetIntVar("intro_main_ISPY_WIN_p1", &won);
    end->listWon = won != 0;
    if (SceneObject* location = game->GetLocationRoot()) {
      if (SceneObject* gem = location->FindObject("gem")) end->gemShown = gem->IsEffectivelyVisible();
      if (SceneObject* cover = location->FindObject("opening_cover")) end->coverShown = cover->IsEffectivelyVisible();
      if (SceneObject* gem = location->FindObject("gem_placed")) end->placedGemShown = gem->IsEffectivelyVisible();
    }
    const char* ids[] = {"intro_find", "intro_take_gem", "intro_pedestal"};
    for (int i = 0; i < 3; ++i) {
      if (Task* task = game->mTaskList.GetTask(ids[i])) end->taskStates[i] = task->state;
    }
    end->hintAvatars = game->mHintAvatars.GetAvatars().size();
  }

  // A found object flies to its name on the device: some updates after the
  // click it is on its way, not yet counted, drawn as a glow where the scene
  // alone (a replay without the click) shows none.
  void ExpectFlightShows(const FlightDevice& device) {
    constexpr int32_t kInFlight = 12;
    SCOPED_TRACE(device.name);
    ReplayOptions options;
    options.switches = device.switches;
    options.dummyVideo = device.dummyVideo;
    ScriptedDemo still(device.threeD);
    still.Wait(kSettle).Wait(7 + kInFlight);
    const EndState calm = Replay(still, false, options);
    ASSERT_EQ(calm.threeD, device.threeD) << "drawn on the other path";
    if (device.threeD) {
      ASSERT_EQ(calm.system3D, device.system3D);
    }
    // The next replay empties the folder the screenshot is in.
    std::unique_ptr<ImageLib::Image> a = ImageLib::ReadImage(calm.screenshot, false);
    ScriptedDemo script(device.threeD);
    script.Wait(kSettle).Click(demo::place::kShell).Wait(kInFlight);
    const EndState flying = Replay(script, false, options);
    ASSERT_EQ(flying.threeD, device.threeD) << "drawn on the other path";
    if (device.threeD) {
      ASSERT_EQ(flying.system3D, device.system3D);
    }
    ASSERT_EQ(flying.flyItems.size(), 1u);
    EXPECT_EQ(flying.listFound, 0) << "counted before it landed";

    // Around the item, where the scene alone is darker.
    std::unique_ptr<ImageLib::Image> b = ImageLib::ReadImage(flying.screenshot, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->GetWidth(), b->GetWidth());
    ASSERT_EQ(a->GetHeight(), b->GetHeight());
    const int cx = static_cast<int>(flying.flyAt.mX);
    const int cy = static_cast<int>(flying.flyAt.mY);
    int32_t brighter = 0;
    for (int y = std::max(cy - 40, 0); y < std::min(cy + 40, a->GetHeight()); ++y) {
      for (int x = std::max(cx - 40, 0); x < std::min(cx + 40, a->GetWidth()); ++x) {
        const auto luma = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a->GetWidth()) + x;
        if (luma(b->GetBits()[i]) > luma(a->GetBits()[i]) + 12) ++brighter;
      }
    }
    EXPECT_GT(brighter, 400) << "no glow drawn around the flying object at " << cx << "," << cy;
    const std::filesystem::path scratch = std::filesystem::path(SILVA_BINARY_DIR) / "test_scratch";
    std::filesystem::create_directories(scratch);
    std::filesystem::copy_file(flying.screenshot, scratch / ("off_path_flight_" + std::string(device.name) + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
  }

  std::filesystem::path mContent;
  std::filesystem::path mHome;
};


}  // namespace Orvo::playthrough
