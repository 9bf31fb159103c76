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
#include <sys/wait.h>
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
#include "tests/playthrough/WholeGameChecks.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;
using namespace whole_game;

constexpr const char* kCompletedHomeVariable = "SILVA_COMPLETED_HOME";
// Real time the child may take in all, inside the test's own timeout with
// the replays around it. It takes well under a minute, even sanitized; a
// wait of its own that never ends gives up after one to two minutes.
constexpr int kCompletedRunSeconds = 150;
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
  // The child bounds each of its waits; this bounds the whole of it, so a
  // child stuck anywhere fails here rather than at the test's timeout.
  command += "timeout -k 10 " + std::to_string(kCompletedRunSeconds) + " ";
  command += "'" SILVA_BINARY_DIR "/" SILVA_TEST_PROGRAM "' --gtest_filter=LiveRunChild.PlaysOnTheCompletedPlayer";
  command += " > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const bool timedOut = WIFEXITED(status) && WEXITSTATUS(status) == 124;
  EXPECT_FALSE(timedOut) << "the run on the completed player did not end in " << kCompletedRunSeconds << " s:\n"
                         << ReadText(log);
  EXPECT_EQ(status, 0) << ReadText(log);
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
  TheWholeGameWasPlayed();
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
