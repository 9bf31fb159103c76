// -playlocation and the player's saved game: the switch resumes a save that
// stands where it asks to go and otherwise leaves the file byte for byte as
// it was, whatever the run does (a start at another location, a recorded
// play-through replayed to its end); the credits started on their own end
// the run at their click, and MENU and Escape save and end it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "program/PlayLocationApp.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/progress/ProgressRecord.h"
#include "gameplay/screen/Game.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/ByteBuffer.h"
#include "tests/playthrough/LiveRun.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tests/playthrough/ScriptedDemo.h"

namespace Orvo {
namespace {

TEST(PlayLocationStart, ResumesOnlyASaveWhereTheSwitchGoes) {
  ProgressRecord hall;
  hall.locationName = "intro_hall";
  const struct {
    bool exists;
    const ProgressRecord* saved;
    const char* location;
    bool demo;
    bool resume, keep;
  } cases[] = {
      {false, nullptr, "", false, false, false},            // no save: a new game, saved as usual
      {true, &hall, "", false, true, false},                // unnamed: the save, wherever it is
      {true, &hall, "intro_hall", false, true, false},      // named where the save is
      {true, &hall, "intro_main", false, false, true},      // elsewhere: the save stays as it is
      {true, &hall, "intro_hall", true, false, true},       // a demo plays from a new game
      {true, nullptr, "", false, false, true},              // unreadable or another version: kept
  };
  for (const auto& c : cases) {
    const PlayLocationStart start = ChoosePlayLocationStart(c.exists, c.saved, c.location, c.demo);
    EXPECT_EQ(start.resume, c.resume) << c.exists << " '" << c.location << "' " << c.demo;
    EXPECT_EQ(start.keepSaveAsIs, c.keep) << c.exists << " '" << c.location << "' " << c.demo;
  }
}

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The demo content with a saved game of the anonymous player in the hall.
class SaveSurvivesPlayLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    mContent = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
    mHome = std::filesystem::path(testing::TempDir()) / ("silva_save_survives_" + std::to_string(getpid()));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(mHome, ignored);
  }

  // The save the first replay left: the story played to its end in the hall.
  void KeepSave(const std::string& path) {
    mSaved = ReadBytes(path);
    ASSERT_FALSE(mSaved.empty()) << path;
  }

  std::filesystem::path mContent;
  std::filesystem::path mHome;
  std::vector<char> mSaved;
};

TEST_F(SaveSurvivesPlayLocation, ReplayedDemoLeavesTheSaveAndAMatchingStartResumesIt) {
  // A first replay sets up the folders and says where the save lives.
  const playthrough::ReplayOutcome first = playthrough::ReplayIntroWalk(mContent, mHome);
  ASSERT_TRUE(first.started);
  ASSERT_FALSE(first.progressFile.empty());
  KeepSave(first.progressFile);

  // The same play-through again, now over a save: a new game is played to
  // its end and the save is not touched.
  const playthrough::ReplayOutcome again = playthrough::ReplayIntroWalk(mContent, mHome, /*keepHome=*/true);
  ASSERT_TRUE(again.started);
  EXPECT_EQ(again.updates, again.demoLength);
  EXPECT_EQ(ReadBytes(first.progressFile), mSaved) << "the replay wrote over the save";

  // Started elsewhere without a demo: a new game there; closing it keeps the save.
  {
    playthrough::ScopedReplayFolders folders(mContent, mHome, /*keepHome=*/true);
    auto app = std::make_unique<playthrough::ReplayApp>("-playlocation=intro_main");
    app->InitGame(false);
    app->StartPlayLocation();
    ASSERT_NE(app->GetGame(), nullptr);
    EXPECT_EQ(app->GetGame()->GetLocationName(), "intro_main");
    app.reset();
    EXPECT_EQ(ReadBytes(first.progressFile), mSaved) << "a start elsewhere wrote over the save";
  }

  // Started where the save stands: the saved game goes on, gem in place.
  for (const char* line : {"-playlocation=intro_hall", "-playlocation"}) {
    playthrough::ScopedReplayFolders folders(mContent, mHome, /*keepHome=*/true);
    auto app = std::make_unique<playthrough::ReplayApp>(line);
    app->InitGame(false);
    app->StartPlayLocation();
    ASSERT_NE(app->GetGame(), nullptr) << line;
    EXPECT_EQ(app->GetGame()->GetLocationName(), "intro_hall") << line;
    int32_t placed = 0;
    ASSERT_NE(gSceneStateManager, nullptr);
    EXPECT_TRUE(gSceneStateManager->GetIntVar("intro_gem_placed", &placed)) << line;
    EXPECT_EQ(placed, 1) << line;
  }
}

// The credits started on their own: their click ends the game and asks for
// the main menu, which the developers' start does not have, so the run ends
// there rather than rolling on deaf to every click.
TEST_F(SaveSurvivesPlayLocation, ClickingTheCreditsEndsTheDevelopersRun) {
  playthrough::ScriptedDemo script;
  script.Wait(200).Click(demo::Placement{512, 384, 10, 10}).Wait(300);
  const std::filesystem::path file = mHome.parent_path() / ("silva_credits_" + std::to_string(getpid()) + ".dmo");
  script.Write(file);
  playthrough::ReplayOptions options;
  options.switches = "-playlocation=credits";
  std::string location;
  const playthrough::ReplayOutcome outcome = playthrough::ReplayDemo(
      mContent, mHome, file, /*keepHome=*/false,
      [&](PlayLocationApp& app) { location = app.GetGame()->GetLocationName(); }, options);
  std::filesystem::remove(file);
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(location, "credits");
  EXPECT_GT(outcome.updates, 200);
  EXPECT_LT(outcome.updates, outcome.demoLength) << "the run went on after the credits' click";
}

// A game variable as a save holds it, or -1.
int32_t SavedIntVar(const ProgressRecord& record, const std::string& name) {
  ByteBuffer buffer;
  buffer.InitForReading(record.variables.data(), static_cast<int32_t>(record.variables.size()), false);
  int32_t count = 0;
  if (!buffer.ReadInt32(&count)) return -1;
  for (int32_t i = 0; i < count; ++i) {
    std::string key;
    int32_t value = 0;
    if (!buffer.ReadString(&key) || !buffer.ReadInt32(&value)) return -1;
    if (key == name) return value;
  }
  return -1;
}

// MENU and Escape in the developers' start: there is no pause menu to
// open, so they save the game and end the run as the pause menu's "save
// and leave" would, instead of pausing the screen for good. The save is
// written at the press: what was done in the location since it was entered
// is on disk when the run ends, before the program's objects go (a kill
// there loses nothing).
TEST_F(SaveSurvivesPlayLocation, MenuAndEscapeSaveAndEndTheDevelopersRun) {
  constexpr const char* kDoneInTheHall = "test_done_in_the_hall";
  using Run = playthrough::LiveRunApp<PlayLocationApp>;
  const struct {
    const char* way;
    std::function<void(Run&)> press;
  } ways[] = {
      {"MENU", [](Run& app) { app.ClickOnScreen("btnMenu"); }},
      {"Escape",
       [](Run& app) {
         app.Post(platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
         app.Wait(5);
         app.Post(platform::WM_KEYUP, platform::VK_ESCAPE, 0);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    playthrough::ScopedReplayFolders folders(mContent, mHome, /*keepHome=*/false);
    bool arrived = false, ended = false;
    auto app = std::make_unique<Run>("-playlocation=intro_hall", [&](Run& run) {
      try {
        run.WaitForLocation("intro_hall", 3000);
        run.Wait(100);
        arrived = true;
        // Progress since the save the location's entry wrote.
        gSceneStateManager->SetIntVar(kDoneInTheHall, 1);
        way.press(run);
        run.Wait(300);
      } catch (const playthrough::LiveRunError&) {
        ended = true;
        return;
      }
      run.Close();
    });
    app->InitGame(false);
    app->StartPlayLocation();
    ASSERT_NE(app->GetGame(), nullptr);
    app->Run();
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(ended) << "the run went on after " << way.way;
    // Saved at the press, in the hall, with what was done there.
    ProgressRecord saved;
    ASSERT_EQ(ReadProgressFile(ProgressFilePath(std::string()), &saved), ProgressLoadResult::kLoaded);
    EXPECT_EQ(saved.locationName, "intro_hall");
    EXPECT_EQ(SavedIntVar(saved, kDoneInTheHall), 1) << "the save is the one from the hall's entry";
    app.reset();
  }
}

}  // namespace
}  // namespace Orvo
