// Replays the recorded play-through of the demo content headless: the three
// objects of the glade found from the list, the gem taken, the walk into the
// hall and the gem set on the pedestal. The progress file that the game
// screen saves at the end must hold the story's outcome, and the last
// picture must match the stored one.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/demo/DemoFile.h"
#include "core/util/BitBuffer.h"
#include "core/util/ProductInfo.h"
#include "gameplay/inventory/InventoryCellList.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/tasks/Task.h"
#include "gameplay/tasks/TaskList.h"
#include "render/image/files/ImageLib.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/ByteBuffer.h"
#include "tests/playthrough/PlaythroughReplay.h"

namespace Orvo {
namespace {

// Run once for the whole suite: a replay plays about twenty seconds of game.
class PlaythroughReplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sOutcome = playthrough::ReplayPlaythrough(std::filesystem::path(SILVA_SOURCE_DIR) / "demo", Home());
    sLoad = ReadProgressFile(sOutcome.progressFile, &sProgress);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(Home(), ignored);
  }

  static std::filesystem::path Home() {
    return std::filesystem::path(testing::TempDir()) / ("silva_playthrough_replay_" + std::to_string(getpid()));
  }

  static void OpenSection(const std::vector<uint8_t>& bytes, ByteBuffer& reader) {
    reader.InitForReading(bytes.data(), static_cast<int32_t>(bytes.size()), false);
  }

  static playthrough::ReplayOutcome sOutcome;
  static ProgressRecord sProgress;
  static ProgressLoadResult sLoad;
};

playthrough::ReplayOutcome PlaythroughReplayTest::sOutcome;
ProgressRecord PlaythroughReplayTest::sProgress;
ProgressLoadResult PlaythroughReplayTest::sLoad = ProgressLoadResult::kMissing;

TEST_F(PlaythroughReplayTest, DemoRunsToItsEnd) {
  EXPECT_EQ(sOutcome.exitCode, -1) << "the program ended the process";
  ASSERT_TRUE(sOutcome.started);
  // The clicks are aimed at a 1024 x 768 window.
  EXPECT_EQ(sOutcome.width, 1024);
  EXPECT_EQ(sOutcome.height, 768);
  EXPECT_GT(sOutcome.demoLength, 0);
  EXPECT_EQ(sOutcome.updates, sOutcome.demoLength);
}

// A replay deals the shuffles of the recording: the mini-games' generator
// starts from the seed the demo file carries, not from the clock.
TEST_F(PlaythroughReplayTest, ShufflesAreSeededFromTheDemoFile) {
  ASSERT_TRUE(sOutcome.started);
  std::vector<uint8_t> bytes;
  std::ifstream file(std::filesystem::path(SILVA_SOURCE_DIR) / "demo" / "playthrough.dmo", std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  DemoFileHeader header;
  Buffer stream;
  std::string error;
  ASSERT_TRUE(ParseDemoFile(bytes.data(), bytes.size(), kProductVersion, header, stream, error)) << error;
  EXPECT_EQ(sOutcome.frameworkSeed, header.mRandomSeed);
  EXPECT_EQ(sOutcome.shuffleSeed, header.mRandomSeed);
}

TEST_F(PlaythroughReplayTest, ProgressEndsInTheHallWithTheGemPlaced) {
  ASSERT_EQ(sLoad, ProgressLoadResult::kLoaded) << sOutcome.progressFile;
  EXPECT_EQ(sProgress.locationName, "intro_hall");
  EXPECT_EQ(sProgress.sceneName, "intro_hall");

  SceneStateManager state;
  ByteBuffer variables;
  OpenSection(sProgress.variables, variables);
  ASSERT_TRUE(state.ReadVariables(variables));
  int32_t placed = 0;
  EXPECT_TRUE(state.GetIntVar("intro_gem_placed", &placed));
  EXPECT_EQ(placed, 1);

  // The gem was used up on the pedestal: the inventory is empty again.
  InventoryCellList inventory;
  ByteBuffer cells;
  OpenSection(sProgress.inventory, cells);
  ASSERT_TRUE(inventory.Load(cells));
  EXPECT_EQ(inventory.FindCell("intro_gem"), nullptr);
  EXPECT_EQ(inventory.GetCount(), 0);
}

TEST_F(PlaythroughReplayTest, EveryTaskOfTheStoryIsComplete) {
  ASSERT_EQ(sLoad, ProgressLoadResult::kLoaded) << sOutcome.progressFile;
  const std::filesystem::path content = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
  TaskList tasks;
  ASSERT_TRUE(tasks.Load((content / "data" / "task.xml").string())) << tasks.GetLoadError();
  ByteBuffer states;
  OpenSection(sProgress.tasks, states);
  ASSERT_TRUE(tasks.LoadState(states));
  for (const char* id : {"intro_find", "intro_take_gem", "intro_pedestal"}) {
    ASSERT_NE(tasks.GetTask(id), nullptr) << id;
    EXPECT_EQ(tasks.GetTask(id)->state, Task::kComplete) << id;
  }
}

// The hall with the gem on its pedestal, under the panel. Drawing is in
// software and the same on every machine: compared exactly.
TEST_F(PlaythroughReplayTest, LastPictureMatchesTheStoredOne) {
  ASSERT_FALSE(sOutcome.screenshot.empty());
  std::unique_ptr<ImageLib::Image> shot = ImageLib::ReadImage(sOutcome.screenshot, false);
  ASSERT_NE(shot, nullptr) << sOutcome.screenshot;
  // Kept for a look when the comparison fails.
  const std::filesystem::path scratch = std::filesystem::path(SILVA_BINARY_DIR) / "test_scratch";
  std::filesystem::create_directories(scratch);
  std::filesystem::copy_file(sOutcome.screenshot, scratch / "playthrough_replay_end.png",
                             std::filesystem::copy_options::overwrite_existing);

  const std::string goldenPath = std::string(SILVA_TEST_DATA_DIR) + "/playthrough/replay_end.png";
  std::unique_ptr<ImageLib::Image> golden = ImageLib::ReadImage(goldenPath, false);
  ASSERT_NE(golden, nullptr) << goldenPath;
  ASSERT_EQ(shot->GetWidth(), golden->GetWidth());
  ASSERT_EQ(shot->GetHeight(), golden->GetHeight());
  const size_t count = static_cast<size_t>(shot->GetWidth()) * static_cast<size_t>(shot->GetHeight());
  size_t differing = 0;
  size_t first = count;
  for (size_t i = 0; i < count; ++i) {
    if (shot->GetBits()[i] != golden->GetBits()[i]) {
      if (first == count) first = i;
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0u) << "first at (" << first % static_cast<size_t>(shot->GetWidth()) << ", "
                           << first / static_cast<size_t>(shot->GetWidth()) << ")";
}

}  // namespace
}  // namespace Orvo
