#pragma once

// The outcome of the recorded play-through of the whole game, replayed
// headless or in a real window: the files the game leaves must hold the
// story's end, and every milestone screenshot must match its golden. A
// test replays once into sOutcome (and reads the progress), then calls the
// checks.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/demo/DemoFile.h"
#include "core/util/BitBuffer.h"
#include "core/util/ProductInfo.h"
#include "frontend/profiles/ProfileStore.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/tasks/Task.h"
#include "gameplay/tasks/TaskList.h"
#include "render/image/files/ImageLib.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/ByteBuffer.h"
#include "tests/playthrough/GameReplay.h"

namespace Orvo::whole_game {

namespace fs = std::filesystem;

// The player the demo types in, and its milestones in the order the demo
// presses the screenshot key.
inline constexpr char16_t kPlayer[] = u"Robin";
inline constexpr char kPlayerNarrow[] = "Robin";
inline const char* const kMilestones[] = {"menu_greeting", "first_location", "map", "journal",
                                   "hub",           "won_puzzle",     "credits"};

inline fs::path Content() { return fs::path(SILVA_SOURCE_DIR) / "demo"; }

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Open(const std::vector<uint8_t>& bytes, ByteBuffer& reader) {
  reader.InitForReading(bytes.data(), static_cast<int32_t>(bytes.size()), false);
}

// What the replay left: read once, checked by behaviour below. The replay
// plays the whole game, so one test runs it once and checks everything.
inline playthrough::GameReplayOutcome sOutcome;
inline std::string sProgressPath;
inline ProgressRecord sProgress;
inline ProgressLoadResult sLoad = ProgressLoadResult::kMissing;

inline void EveryUpdateRunsAndTheDemoEndsTheProgram() {
  ASSERT_TRUE(sOutcome.started);
  EXPECT_EQ(sOutcome.exitCode, -1) << "the program ended the process";
  // The clicks are aimed at a 1024 x 768 window.
  EXPECT_EQ(sOutcome.width, 1024);
  EXPECT_EQ(sOutcome.height, 768);
  EXPECT_GT(sOutcome.demoLength, 10000);
  EXPECT_EQ(sOutcome.updates, sOutcome.demoLength);

  // The deals come from the seed the demo file carries, not from the clock.
  const std::vector<uint8_t> bytes = ReadBytes(Content() / "playthrough.dmo");
  DemoFileHeader header;
  Buffer stream;
  std::string error;
  ASSERT_TRUE(ParseDemoFile(bytes.data(), bytes.size(), kProductVersion, header, stream, error)) << error;
  EXPECT_EQ(sOutcome.frameworkSeed, header.mRandomSeed);
}

inline void TheNewPlayerIsCurrentWithTheGameCompleted() {
  const std::vector<uint8_t> bytes = ReadBytes(fs::path(sOutcome.dataFolder) / ProfileStore::kFileName);
  ProfileStore store;
  ASSERT_TRUE(store.LoadBytes(bytes.data(), bytes.size())) << sOutcome.dataFolder;
  ASSERT_EQ(store.GetCount(), 1u);
  ASSERT_NE(store.GetCurrent(), nullptr);
  EXPECT_EQ(store.GetCurrent()->GetName(), kPlayer);
  EXPECT_EQ(store.GetCurrent()->gameCompleted, 1);
}

// What each location of the story leaves in the variables once its puzzle is
// done, in story order.
struct StoryOutcome {
  const char* location;
  const char* variable;
  int32_t value;
};
inline const StoryOutcome kStoryOutcomes[] = {
    {"story_opening", "story_opening_seen", 1},        // the cut-scene ran to its end
    {"intro_main", "intro_main_ISPY_WIN_p1", 1},       // the glade's list
    {"intro_hall", "intro_gem_placed", 1},             // the gem on the pedestal
    {"story_garden", "story_garden_ISPY_WIN_p2", 1},   // the masks, after the pairs
    {"story_library", "story_library_ISPY_WIN_p2", 1}, // the pairs, after the quills
    {"story_workshop", "story_chest_open", 1},         // the made key opened the chest
    {"credits", "credits_skip_var", 1},                // the credits clicked away
};

// The journal's pages in the order they were written, with the phase each
// ends on.
struct PageOutcome {
  const char* page;
  const char* lastPhase;
};
inline const PageOutcome kPages[] = {
    {"page_glade", "glade_found"},          {"page_hall", "hall_gem"},
    {"page_story_garden", "garden_masks"},  {"page_story_library", "library_pairs"},
    {"page_story_workshop", "workshop_chest"}, {"page_story_gate", "gate_open"},
};

inline void ProgressEndsAtTheCreditsWithTheStoryDone() {
  ASSERT_EQ(sLoad, ProgressLoadResult::kLoaded) << sProgressPath;
  EXPECT_EQ(sProgress.locationName, "credits");

  SceneStateManager state;
  ByteBuffer variables;
  Open(sProgress.variables, variables);
  ASSERT_TRUE(state.ReadVariables(variables));
  for (const StoryOutcome& outcome : kStoryOutcomes) {
    int32_t value = 0;
    EXPECT_TRUE(state.GetIntVar(outcome.variable, &value)) << outcome.location << ": " << outcome.variable;
    EXPECT_EQ(value, outcome.value) << outcome.location << ": " << outcome.variable;
  }

  std::set<std::string> visited;
  for (const VisitedLocationRecord& location : sProgress.visited) visited.insert(location.name);
  for (const char* location : {"story_opening", "intro_main", "intro_hall", "story_garden", "story_library",
                               "story_workshop", "mg_hub", "story_gate", "credits"})
    EXPECT_TRUE(visited.count(location)) << location;

  // Every page written, numbered in story order and ending on its last
  // phase; the garden's shows what the journal was opened on there (its
  // title and arrival, before the searches).
  ASSERT_EQ(sProgress.pages.size(), std::size(kPages));
  for (size_t i = 0; i < std::size(kPages); ++i) {
    const JournalPageRecord& page = sProgress.pages[i];
    EXPECT_EQ(page.pageName, kPages[i].page);
    EXPECT_EQ(page.number, static_cast<int32_t>(i) + 1) << page.pageName;
    const std::string phases = page.phases;
    const std::string last = kPages[i].lastPhase;
    EXPECT_TRUE(phases.size() >= last.size() && phases.compare(phases.size() - last.size(), last.size(), last) == 0)
        << page.pageName << ": " << phases;
    if (page.pageName == "page_story_garden") {
      EXPECT_EQ(page.revealedPhases, "garden_title garden_arrive");
    }
  }

  TaskList tasks;
  ASSERT_TRUE(tasks.Load((Content() / "data" / "task.xml").string())) << tasks.GetLoadError();
  ByteBuffer taskStates;
  Open(sProgress.tasks, taskStates);
  ASSERT_TRUE(tasks.LoadState(taskStates));
  for (const char* id : {"game", "intro", "intro_find", "intro_take_gem", "intro_pedestal", "story", "story_to_garden",
                         "story_garden_pairs", "story_garden_masks", "story_library_quills", "story_library_pairs",
                         "story_workshop_parts", "story_workshop_key", "story_workshop_chest", "story_hub",
                         "story_to_gate", "story_through_gate"}) {
    ASSERT_NE(tasks.GetTask(id), nullptr) << id;
    EXPECT_EQ(tasks.GetTask(id)->state, Task::kComplete) << id;
  }
}

// Every puzzle room of the hub ("mg_*"; the effect scenes and the credits
// are rooms of their own names) was won or skipped: its game object's saved
// status is "finish".
inline void EveryHubPuzzleIsFinished() {
  ASSERT_EQ(sLoad, ProgressLoadResult::kLoaded) << sProgressPath;
  SceneStateManager state;
  ByteBuffer objects;
  Open(sProgress.objectStates, objects);
  ASSERT_TRUE(state.ReadObjectStates(objects));
  const std::regex game(R"re(<object[^>]* type="minigame"[^>]*>)re");
  const std::regex id(R"re( id="([A-Za-z_0-9]+)")re");
  int32_t puzzles = 0;
  for (const auto& entry : fs::directory_iterator(Content() / "data")) {
    const std::string name = entry.path().stem().string();
    if (name.rfind("mg_", 0) != 0 || name == "mg_hub") continue;
    const std::vector<uint8_t> bytes = ReadBytes(entry.path());
    const std::string text(bytes.begin(), bytes.end());
    std::smatch element;
    ASSERT_TRUE(std::regex_search(text, element, game)) << name;
    const std::string object = element.str();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(object, match, id)) << name;
    ++puzzles;
    const SceneStateManager::PropertyMap* saved = state.GetSavedState(name + "." + match[1].str());
    ASSERT_NE(saved, nullptr) << name;
    const auto status = saved->find("GameStatus");
    ASSERT_NE(status, saved->end()) << name;
    EXPECT_EQ(status->second, "finish") << name;
  }
  EXPECT_GT(puzzles, 30);
  // Each room's first win or skip counted towards the gate.
  SceneStateManager variables;
  ByteBuffer bytes;
  Open(sProgress.variables, bytes);
  ASSERT_TRUE(variables.ReadVariables(bytes));
  int32_t counted = 0;
  EXPECT_TRUE(variables.GetIntVar("story_hub_won", &counted));
  EXPECT_EQ(counted, puzzles);
}

// The milestones drawn in software, the same on every machine: compared
// exactly with the pictures the recording took. The pictures are kept below
// the build's scratch folder, in one of the name given, for a look when the
// comparison fails.
inline void MilestoneScreenshotsMatchTheirGoldens(const std::string& scratchName = "playthrough") {
  const fs::path scratch = fs::path(SILVA_BINARY_DIR) / "test_scratch" / scratchName;
  fs::create_directories(scratch);
  int index = 1;
  for (const char* milestone : kMilestones) {
    const fs::path shot = fs::path(sOutcome.dataFolder) / "_screenshots" / ("image" + std::to_string(index++) + ".png");
    std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage(shot.string(), false);
    ASSERT_NE(image, nullptr) << milestone << ": " << shot;
    // Kept for a look when the comparison fails.
    fs::copy_file(shot, scratch / (std::string(milestone) + ".png"), fs::copy_options::overwrite_existing);
    const std::string goldenPath = std::string(SILVA_TEST_DATA_DIR) + "/playthrough/" + milestone + ".png";
    std::unique_ptr<ImageLib::Image> golden = ImageLib::ReadImage(goldenPath, false);
    ASSERT_NE(golden, nullptr) << goldenPath;
    ASSERT_EQ(image->GetWidth(), golden->GetWidth()) << milestone;
    ASSERT_EQ(image->GetHeight(), golden->GetHeight()) << milestone;
    const size_t count = static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight());
    size_t differing = 0;
    size_t first = count;
    for (size_t i = 0; i < count; ++i) {
      if (image->GetBits()[i] != golden->GetBits()[i]) {
        if (first == count) first = i;
        ++differing;
      }
    }
    EXPECT_EQ(differing, 0u) << milestone << ": first at (" << first % static_cast<size_t>(image->GetWidth())
                             << ", " << first / static_cast<size_t>(image->GetWidth()) << ")";
  }
}

// Everything a replay of the shipped play-through leaves, each check traced
// by its name: the run, the player, the story, the rooms and the pictures.
inline void TheWholeGameWasPlayed(const std::string& scratchName = "playthrough") {
  {
    SCOPED_TRACE("EveryUpdateRunsAndTheDemoEndsTheProgram");
    EveryUpdateRunsAndTheDemoEndsTheProgram();
  }
  {
    SCOPED_TRACE("TheNewPlayerIsCurrentWithTheGameCompleted");
    TheNewPlayerIsCurrentWithTheGameCompleted();
  }
  {
    SCOPED_TRACE("ProgressEndsAtTheCreditsWithTheStoryDone");
    ProgressEndsAtTheCreditsWithTheStoryDone();
  }
  {
    SCOPED_TRACE("EveryHubPuzzleIsFinished");
    EveryHubPuzzleIsFinished();
  }
  {
    SCOPED_TRACE("MilestoneScreenshotsMatchTheirGoldens");
    MilestoneScreenshotsMatchTheirGoldens(scratchName);
  }
}

}  // namespace Orvo::whole_game
