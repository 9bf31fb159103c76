// The two demo locations off the straight path, replayed from demos written
// by code: leaving the glade while its list runs and coming back, the hall
// entered during the list, a found object's flight, the hint button, the
// inventory's empty cells and the task states of a new game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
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

namespace Orvo {
namespace {

namespace place = demo::place;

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
  int32_t taskStates[3] = {-1, -1, -1};  // intro_find, intro_take_gem, intro_pedestal
  size_t hintAvatars = 0;
  bool cellsShown = false;
  std::vector<std::string> flyItems;
  ScenePoint flyAt;  // where the last fly item is, in window pixels
  std::string screenshot;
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

  EndState Replay(playthrough::ScriptedDemo& script, bool keepHome = false) {
    const std::filesystem::path file = mHome.parent_path() / ("silva_off_path_" + std::to_string(getpid()) + ".dmo");
    script.Write(file);
    EndState end;
    const playthrough::ReplayOutcome outcome =
        playthrough::ReplayDemo(mContent, mHome, file, keepHome, [&](PlayLocationApp& app) { Read(app, &end); });
    std::filesystem::remove(file);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.updates, outcome.demoLength);
    end.screenshot = outcome.screenshot;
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
    }
    const char* ids[] = {"intro_find", "intro_take_gem", "intro_pedestal"};
    for (int i = 0; i < 3; ++i) {
      if (Task* task = game->mTaskList.GetTask(ids[i])) end->taskStates[i] = task->state;
    }
    end->hintAvatars = game->mHintAvatars.GetAvatars().size();
  }

  std::filesystem::path mContent;
  std::filesystem::path mHome;
};

// A new game: only the first task of the story is active.
TEST_F(OffPathReplay, NewGameActivatesOnlyTheFirstTask) {
  playthrough::ScriptedDemo script;
  script.Wait(kSettle);
  const EndState end = Replay(script);
  EXPECT_EQ(end.location, "intro_main");
  EXPECT_EQ(end.taskStates[0], Task::kActive);
  EXPECT_EQ(end.taskStates[1], Task::kDeactive);
  EXPECT_EQ(end.taskStates[2], Task::kDeactive);
  // The empty inventory is not shown while the list is.
  EXPECT_EQ(end.modeIndex, kInterfaceSpy);
  EXPECT_TRUE(end.spyAreaShown);
}

// The hall entered while the glade's list runs shows the inventory, with
// its empty cells, not the glade's list.
TEST_F(OffPathReplay, HallShowsItsOwnInventoryNotTheGladesList) {
  playthrough::ScriptedDemo script;
  script.Wait(kSettle).Click(place::kArchToHall).Wait(kWalk);
  const EndState end = Replay(script);
  EXPECT_EQ(end.location, "intro_hall");
  EXPECT_EQ(end.modeIndex, kInterfaceQuest);
  EXPECT_FALSE(end.spyAreaShown);
  EXPECT_TRUE(end.cellsShown);
  EXPECT_EQ(end.taskStates[2], Task::kDeactive);
}

// Leaving the glade during its list and coming back keeps the list, its
// found marks and its completion, whether something was found before.
TEST_F(OffPathReplay, LeavingAndComingBackDuringTheListKeepsItWinnable) {
  const struct {
    const char* name;
    bool shellFirst;
  } cases[] = {{"nothing found before leaving", false}, {"the shell found before leaving", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    playthrough::ScriptedDemo script;
    script.Wait(kSettle);
    if (c.shellFirst) script.Click(place::kShell).Wait(kFlight);
    script.Click(place::kArchToHall).Wait(kWalk).Click(place::kDoorToGlade).Wait(kWalk);
    if (!c.shellFirst) script.Click(place::kShell).Wait(kFlight);
    script.Click(place::kFlower).Wait(kFlight).Click(place::kMushroom).Wait(kFlight + 100);
    const EndState end = Replay(script);
    EXPECT_EQ(end.location, "intro_main");
    EXPECT_EQ(end.listTotal, 3);
    EXPECT_EQ(end.listFound, 3);
    EXPECT_TRUE(end.listWon);
    EXPECT_TRUE(end.gemShown);
    EXPECT_EQ(end.modeIndex, kInterfaceQuest);
    EXPECT_EQ(end.taskStates[0], Task::kComplete);
    EXPECT_EQ(end.taskStates[1], Task::kActive);
  }
}

// The save written while the list runs (the location change back into the
// glade, then the close) brings the same list back: one found of three.
TEST_F(OffPathReplay, SaveDuringTheListRestoresIt) {
  playthrough::ScriptedDemo script;
  script.Wait(kSettle).Click(place::kShell).Wait(kFlight).Click(place::kArchToHall).Wait(kWalk);
  script.Click(place::kDoorToGlade).Wait(kWalk);
  Replay(script);

  playthrough::ScopedReplayFolders folders(mContent, mHome, /*keepHome=*/true);
  auto app = std::make_unique<playthrough::ReplayApp>("-playlocation");
  app->InitGame(false);
  app->StartPlayLocation();
  EndState resumed;
  Read(*app, &resumed);
  EXPECT_EQ(resumed.location, "intro_main");
  EXPECT_EQ(resumed.modeIndex, kInterfaceSpy);
  EXPECT_EQ(resumed.listTotal, 3);
  EXPECT_EQ(resumed.listFound, 1);
  EXPECT_TRUE(resumed.spyAreaShown);
}

// A found object flies to its name: some updates after the click it is on
// its way, drawn as a glow where the scene alone shows none.
TEST_F(OffPathReplay, FoundObjectFliesToItsNameAndShows) {
  constexpr int32_t kInFlight = 12;
  playthrough::ScriptedDemo still;
  still.Wait(kSettle).Wait(7 + kInFlight);
  const EndState calm = Replay(still);
  // The next replay empties the folder the screenshot is in.
  std::unique_ptr<ImageLib::Image> a = ImageLib::ReadImage(calm.screenshot, false);
  playthrough::ScriptedDemo script;
  script.Wait(kSettle).Click(place::kShell).Wait(kInFlight);
  const EndState flying = Replay(script);
  ASSERT_EQ(flying.flyItems.size(), 1u);
  EXPECT_EQ(flying.listFound, 0) << "counted before it landed";

  // Around the item, where the scene alone is darker.
  std::unique_ptr<ImageLib::Image> b = ImageLib::ReadImage(flying.screenshot, false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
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
  std::filesystem::copy_file(flying.screenshot, scratch / "off_path_flight.png",
                             std::filesystem::copy_options::overwrite_existing);
}

// The hint button is up and charged from the first entry; a click on it in
// the list points sparks at a remaining object.
TEST_F(OffPathReplay, HintButtonPointsAtARemainingObject) {
  playthrough::ScriptedDemo script;
  script.Wait(kSettle).Click(place::kHintButton).Wait(30);
  const EndState end = Replay(script);
  EXPECT_GT(end.hintAvatars, 0u);
  const std::filesystem::path scratch = std::filesystem::path(SILVA_BINARY_DIR) / "test_scratch";
  std::filesystem::create_directories(scratch);
  std::filesystem::copy_file(end.screenshot, scratch / "off_path_hint.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace Orvo
