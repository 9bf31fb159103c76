// Replays the recorded play-through of the whole game headless at fast
// forward, as the program starts it: a new player typed into a fresh
// per-user folder, normal difficulty, the opening, the glade and the hall,
// the garden with the map and the journal, the library with the pause menu,
// a save and leave to the menu and "play" again, the workshop, every room
// of the hub won or skipped, the gate, the credits clicked, the window
// closed. The profile and progress files the game leaves must hold the
// story's outcome, and every milestone screenshot must match its golden; a
// second play in the same process must run to its end and leave the same
// progress file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <system_error>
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
#include "tests/playthrough/LiveRun.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;

// The player the demo types in, and its milestones in the order the demo
// presses the screenshot key.
constexpr char16_t kPlayer[] = u"Robin";
constexpr char kPlayerNarrow[] = "Robin";
const char* const kMilestones[] = {"menu_greeting", "first_location", "map", "journal",
                                   "hub",           "won_puzzle",     "credits"};

fs::path Content() { return fs::path(SILVA_SOURCE_DIR) / "demo"; }

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Open(const std::vector<uint8_t>& bytes, ByteBuffer& reader) {
  reader.InitForReading(bytes.data(), static_cast<int32_t>(bytes.size()), false);
}

// What the replay left: read once, checked by behaviour below. The replay
// plays the whole game, so one test runs it once and checks everything.
playthrough::GameReplayOutcome sOutcome;
std::string sProgressPath;
ProgressRecord sProgress;
ProgressLoadResult sLoad = ProgressLoadResult::kMissing;

void EveryUpdateRunsAndTheDemoEndsTheProgram() {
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

void TheNewPlayerIsCurrentWithTheGameCompleted() {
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
const StoryOutcome kStoryOutcomes[] = {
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
const PageOutcome kPages[] = {
    {"page_glade", "glade_found"},          {"page_hall", "hall_gem"},
    {"page_story_garden", "garden_masks"},  {"page_story_library", "library_pairs"},
    {"page_story_workshop", "workshop_chest"}, {"page_story_gate", "gate_open"},
};

void ProgressEndsAtTheCreditsWithTheStoryDone() {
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
void EveryHubPuzzleIsFinished() {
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
// exactly with the pictures the recording took.
void MilestoneScreenshotsMatchTheirGoldens() {
  const fs::path scratch = fs::path(SILVA_BINARY_DIR) / "test_scratch" / "playthrough";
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

constexpr const char* kCompletedHomeVariable = "SILVA_COMPLETED_HOME";
constexpr const char* kCompletedEnteredVariable = "SILVA_COMPLETED_ENTERED";

// Not a test of its own: the body of the process that plays on the player
// the replay left (a game application runs live only in a process of its
// own). "play" on the player who completed the game, as a new user tries
// it: the saved game at the credits resumes, and the credits roll and
// stay, with no hint button over them, until a click ends them once more
// and the menu returns.
TEST(LiveRunChild, PlaysOnTheCompletedPlayer) {
  const char* homeText = std::getenv(kCompletedHomeVariable);
  const char* enteredText = std::getenv(kCompletedEnteredVariable);
  if (homeText == nullptr || enteredText == nullptr) GTEST_SKIP() << "runs only as the whole-game replay's child";
  using Run = playthrough::LiveRunApp<GameApp>;
  bool rolled = false, stayed = false, hintShown = true, menuAgain = false;
  int32_t entered = 0;
  auto script = [&](Run& app) {
    app.WaitUntil([&] { return app.mLoadingCompleted.load(); }, 60000, "the loading to complete");
    app.Wait(100);
    app.Click(512, 384);
    app.WaitUntil([&] { return gCurrentScreenIndex == kScreenMainMenu; }, 30000, "the main menu");
    app.Wait(100);
    app.ClickOnScreen("play");
    app.WaitForLocation("credits", 3000);
    rolled = true;
    // Six seconds of credits, as long as the player who saw nothing waited.
    app.Wait(600);
    stayed = gCurrentScreenIndex == kScreenGame && gGame != nullptr && gGame->GetLocationName() == "credits" &&
             gGame->mFadeState == 0 && gGameApp->GetFade()->mState == kFadeDone;
    if (stayed) {
      hintShown = gGame->FindObject("hint")->IsEffectivelyVisible();
      gSceneStateManager->GetIntVar("credits_ENTER_CNT", &entered);
    }
    app.Click(512, 384);
    app.WaitUntil(
        [&] { return gCurrentScreenIndex == kScreenMainMenu && gGameApp->GetFade()->mState == kFadeDone; }, 3000,
        "the menu after the credits' click");
    menuAgain = true;
    app.Close();
  };
  playthrough::ScopedReplayFolders folders(Content(), homeText, /*keepHome=*/true);
  const ExitHook previousHook = SetExitHook(&playthrough::RememberReplayExit);
  auto app = std::make_unique<Run>("", script);
  app->InitGame();
  RegisterMiniGames();
  SeedMiniGameRandom(app->mRandomSeed);
  try {
    app->Run();
  } catch (const playthrough::LiveRunError& error) {
    ADD_FAILURE() << error.what();
  }
  app.reset();
  SetExitHook(previousHook);
  EXPECT_TRUE(rolled) << "\"play\" never showed the credits";
  EXPECT_TRUE(stayed) << "the credits did not stay";
  EXPECT_FALSE(hintShown) << "the hint button stands over the credits";
  EXPECT_EQ(entered, std::atoi(enteredText) + 1);
  EXPECT_TRUE(menuAgain);
}

std::string ReadText(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The child above on the folders the replay left; then the credits were
// entered once more, left at the click, and the player still completed
// the game.
void PlayOnTheCompletedPlayerShowsTheCreditsUntilAClick(const fs::path& home) {
  int32_t enteredBefore = 0;
  {
    SceneStateManager state;
    ByteBuffer variables;
    Open(sProgress.variables, variables);
    ASSERT_TRUE(state.ReadVariables(variables));
    ASSERT_TRUE(state.GetIntVar("credits_ENTER_CNT", &enteredBefore));
  }
  const fs::path log = home.string() + "_child.txt";
  std::string command = std::string(kCompletedHomeVariable) + "='" + home.string() + "' ";
  command += std::string(kCompletedEnteredVariable) + "=" + std::to_string(enteredBefore) + " ";
  command += "'" SILVA_BINARY_DIR "/" SILVA_TEST_PROGRAM "' --gtest_filter=LiveRunChild.PlaysOnTheCompletedPlayer";
  command += " > '" + log.string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(log);
  std::error_code ignored;
  fs::remove(log, ignored);

  ProgressRecord after;
  ASSERT_EQ(ReadProgressFile(sProgressPath, &after), ProgressLoadResult::kLoaded);
  EXPECT_EQ(after.locationName, "credits");
  SceneStateManager state;
  ByteBuffer variables;
  Open(after.variables, variables);
  ASSERT_TRUE(state.ReadVariables(variables));
  int32_t enteredAfter = 0;
  EXPECT_TRUE(state.GetIntVar("credits_ENTER_CNT", &enteredAfter));
  EXPECT_EQ(enteredAfter, enteredBefore + 1);
  TheNewPlayerIsCurrentWithTheGameCompleted();
}

TEST(WholeGameReplay, PlaysFromANewPlayerToTheCredits) {
  const fs::path home = fs::path(testing::TempDir()) / ("silva_whole_game_" + std::to_string(getpid()));
  sOutcome = playthrough::ReplayGame(Content(), home, Content() / "playthrough.dmo");
  sProgressPath = ProgressFilePath(kPlayerNarrow);
  sLoad = ReadProgressFile(sProgressPath, &sProgress);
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
    MilestoneScreenshotsMatchTheirGoldens();
  }
  const std::vector<uint8_t> firstBytes = ReadBytes(sProgressPath);
  {
    SCOPED_TRACE("PlayOnTheCompletedPlayerShowsTheCreditsUntilAClick");
    PlayOnTheCompletedPlayerShowsTheCreditsUntilAClick(home);
  }
  std::error_code ignored;
  fs::remove_all(home, ignored);

  // Played again in the same process, as a tool or a benchmark does: what
  // the first application registered process-wide (presets holding the
  // pictures of its freed caches) must have gone with it. Under the
  // sanitizers a stale picture is a fault; the second play runs to its end.
  // Nothing the first game left behind may steer the second: it ends where
  // the first one did, with the same progress file.
  const fs::path again = home.string() + "_again";
  const playthrough::GameReplayOutcome second = playthrough::ReplayGame(Content(), again, Content() / "playthrough.dmo");
  EXPECT_TRUE(second.started);
  EXPECT_EQ(second.exitCode, -1);
  EXPECT_EQ(second.updates, second.demoLength);
  const std::string secondPath = ProgressFilePath(kPlayerNarrow);
  ProgressRecord secondProgress;
  ASSERT_EQ(ReadProgressFile(secondPath, &secondProgress), ProgressLoadResult::kLoaded) << secondPath;
  EXPECT_EQ(secondProgress.locationName, sProgress.locationName);
  EXPECT_FALSE(firstBytes.empty());
  EXPECT_TRUE(ReadBytes(secondPath) == firstBytes) << "the second play's progress file differs from the first's";
  fs::remove_all(again, ignored);
}

}  // namespace
}  // namespace Orvo
