#pragma once

// Replays a demo of the whole game in this process: the program's own
// application object started as program/main.cpp starts it (no developer
// switch), fed by the demo file at fast forward on the dummy drivers, with
// the per-user folders in a private place. The replay test and the
// play-through benchmark share it; tools/recordplaythrough records the demo
// the same way.

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/util/StringUtils.h"
#include "frontend/app/GameApp.h"
#include "minigames/RegisterMiniGames.h"
#include "tests/playthrough/PlaythroughReplay.h"

namespace Orvo::playthrough {

// Sees the program after each update of a replay (a test looking at what runs).
using AfterUpdate = std::function<void(GameApp&)>;

// The game with its command line given here instead of the process's; with
// timing on, the process CPU time spent from one update to the next (the
// update, and the drawing and loading between) is kept per update.
class GameReplayApp : public GameApp {
 public:
  GameReplayApp(std::string commandLine, std::vector<double>* updateCpu, AfterUpdate afterUpdate = {})
      : mLine(std::move(commandLine)), mUpdateCpu(updateCpu), mAfterUpdate(std::move(afterUpdate)) {}
  void ParseCommandLine() override {
    SplitCommandLine(mLine);
    mCommandLineParsed = true;
  }
  void UpdateFrames() override {
    GameApp::UpdateFrames();
    if (mAfterUpdate) mAfterUpdate(*this);
    if (mUpdateCpu == nullptr) return;
    const double now = ProcessCpuSeconds();
    if (mLastCpu >= 0) mUpdateCpu->push_back(now - mLastCpu);
    mLastCpu = now;
  }

 private:
  std::string mLine;
  std::vector<double>* mUpdateCpu;
  AfterUpdate mAfterUpdate;
  double mLastCpu = -1;
};

struct GameReplayOutcome {
  bool started = false;       // the program was up before the replay ran
  int32_t exitCode = -1;      // the program asked to end the process (-1: it did not)
  int32_t width = 0;          // the window the demo was played into
  int32_t height = 0;
  int32_t demoLength = 0;     // updates the demo file says it lasts
  int32_t updates = 0;        // updates the replay ran
  double cpuSeconds = 0;      // process CPU time of the main loop (all threads)
  std::vector<double> updateCpu;  // per update, when timed
  int32_t desktopWidth = 0;   // the desktop the program found
  int32_t desktopHeight = 0;
  std::string dataFolder;     // the per-user data folder (ends with a separator)
  uint32_t frameworkSeed = 0;  // the seed the framework took, from the demo file
};

// Plays the demo file on the content folder (the working folder while it
// runs); home receives the per-user folders, emptied first and kept after,
// so the caller reads the profiles, the progress file and the screenshots.
// afterUpdate, when given, sees the program after every update. Without
// dummyVideo the program opens its window on the display the process has.
inline GameReplayOutcome ReplayGame(const std::filesystem::path& contentFolder, const std::filesystem::path& home,
                                    const std::filesystem::path& demoFile, bool timeUpdates = false,
                                    AfterUpdate afterUpdate = {}, bool dummyVideo = true) {
  const std::filesystem::path content = std::filesystem::absolute(contentFolder);
  const std::filesystem::path demo = std::filesystem::absolute(demoFile);
  ScopedReplayFolders folders(content, home, /*keepHome=*/false, dummyVideo);

  GameReplayOutcome outcome;
  gReplayExitCode = -1;
  const ExitHook previousHook = SetExitHook(&RememberReplayExit);
  auto app = std::make_unique<GameReplayApp>("-play=\"" + demo.string() + "\"",
                                             timeUpdates ? &outcome.updateCpu : nullptr, std::move(afterUpdate));
  app->mDemoFastForward = true;
  // As the program starts the game.
  app->InitGame();
  RegisterMiniGames();
  SeedMiniGameRandom(app->mRandomSeed);
  outcome.started = !app->mShutdown.load() && gReplayExitCode < 0;
  outcome.width = app->mWidth;
  outcome.height = app->mHeight;
  outcome.desktopWidth = app->mDesktopWidth;
  outcome.desktopHeight = app->mDesktopHeight;
  outcome.demoLength = app->mDemoLength;
  outcome.frameworkSeed = app->mRandomSeed;
  outcome.dataFolder = GetAppDataFolder();
  if (outcome.started) {
    const double cpuBefore = ProcessCpuSeconds();
    app->Run();
    outcome.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    outcome.updates = app->mUpdateCount;
  }
  app.reset();
  SetExitHook(previousHook);
  outcome.exitCode = gReplayExitCode;
  return outcome;
}

}  // namespace Orvo::playthrough
