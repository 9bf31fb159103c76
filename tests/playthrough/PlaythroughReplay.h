#pragma once

// Replays the recorded play-through of the demo content in this process: the
// program's own start into the game screen, fed by the demo file at fast
// forward (updates of 10 ms run back to back) on the dummy display and sound
// drivers, with the per-user folders in a private place. The replay test and
// the play-through benchmark share it.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/devaids/Screenshot.h"
#include "app/settings/Registry.h"
#include "app/widgets/WidgetManager.h"
#include "core/util/StringUtils.h"
#include "gameplay/progress/ProgressFile.h"
#include "minigames/common/RandomSources.h"
#include "program/PlayLocationApp.h"
#include "render/display/DDInterface.h"

namespace Orvo::playthrough {

// The program with its command line given here instead of the process's,
// and, when width is not 0, a window that wide whatever the desktop.
class ReplayApp : public PlayLocationApp {
 public:
  explicit ReplayApp(std::string commandLine, int32_t width = 0,
                     std::function<void(PlayLocationApp&)> afterUpdate = {})
      : mLine(std::move(commandLine)), mForcedWidth(width), mAfterUpdate(std::move(afterUpdate)) {}
  void ParseCommandLine() override {
    SplitCommandLine(mLine);
    mCommandLineParsed = true;
  }
  void CreateMainWindow() override {
    if (mForcedWidth > 0) mWidth = mForcedWidth;
    PlayLocationApp::CreateMainWindow();
  }
  void UpdateFrames() override {
    PlayLocationApp::UpdateFrames();
    if (mAfterUpdate) mAfterUpdate(*this);
  }

 private:
  std::string mLine;
  int32_t mForcedWidth;
  std::function<void(PlayLocationApp&)> mAfterUpdate;
};

// How a replay runs: at fast forward (updates back to back, a frame a
// second) or in real time as a player sees it; on SDL's dummy drivers or
// on the display the process has; with more switches (say "-device3d=opengl")
// and a window of a given width (0: as the desktop decides).
struct ReplayOptions {
  bool fastForward = true;
  bool dummyVideo = true;
  std::string switches;
  int32_t width = 0;
  // Sees the program after every update, its window still up.
  std::function<void(PlayLocationApp&)> afterUpdate;
};

struct ReplayOutcome {
  bool started = false;   // the game screen was up before the replay ran
  int32_t exitCode = -1;  // the program asked to end the process (-1: it did not)
  int32_t width = 0;      // the window the demo was played into
  int32_t height = 0;
  int32_t demoLength = 0;     // updates the demo file says it lasts
  int32_t updates = 0;        // updates the replay ran
  int32_t frames = 0;         // frames the replay drew
  double cpuSeconds = 0;      // process CPU time spent in the replay's main loop (all threads)
  double wallSeconds = 0;     // time the main loop took
  bool threeD = false;        // drawn on the 3D path
  std::string system3D;       // the 3D system's kind ("software", "opengl"; "" when none)
  std::string screenshot;     // PNG of the screen after the last update ("" when none)
  std::string progressFile;   // where the game screen saved the progress
  uint32_t frameworkSeed = 0;  // the seed the framework took, from the demo file
  uint32_t shuffleSeed = 0;    // our shuffle generator's seed once the game screen was up
};

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Peak resident memory of the process so far, in kilobytes.
inline long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The code of an exit the program asked for during the replay. The hook
// keeps the process (and the test's report) alive.
inline int32_t gReplayExitCode = -1;
inline void RememberReplayExit(int32_t code) { gReplayExitCode = code; }

// The per-user folders below home (emptied first unless kept; one per
// process, as two programs sharing them would take one for a second instance
// and leave) and the content folder as the working folder, for one scope.
class ScopedReplayFolders {
 public:
  ScopedReplayFolders(const std::filesystem::path& content, const std::filesystem::path& home, bool keepHome,
                      bool dummyVideo = true)
      : mSaved(std::filesystem::current_path()) {
    std::error_code ignored;
    if (!keepHome) std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    // The demo's clicks are window pixels of the desktop the dummy driver reports.
    if (dummyVideo) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::current_path(std::filesystem::absolute(content));
    // The settings store opens under the XDG folders of its first use: this
    // run's opens below home, and is saved and closed before home may go.
    CloseRegistryStore();
  }
  ~ScopedReplayFolders() {
    CloseRegistryStore();
    std::filesystem::current_path(mSaved);
  }
  ScopedReplayFolders(const ScopedReplayFolders&) = delete;
  ScopedReplayFolders& operator=(const ScopedReplayFolders&) = delete;

 private:
  std::filesystem::path mSaved;
};

// Plays a demo file of the game screen on the demo content in the folder
// content (the working folder while it runs); home receives the per-user
// folders. atEnd, when given, sees the program after the last update, its
// game screen still up.
inline ReplayOutcome ReplayDemo(const std::filesystem::path& contentFolder, const std::filesystem::path& home,
                                const std::filesystem::path& demoFile, bool keepHome = false,
                                const std::function<void(PlayLocationApp&)>& atEnd = {},
                                const ReplayOptions& options = {}) {
  const std::filesystem::path content = std::filesystem::absolute(contentFolder);
  ScopedReplayFolders folders(content, home, keepHome, options.dummyVideo);

  ReplayOutcome outcome;
  gReplayExitCode = -1;
  const ExitHook previousHook = SetExitHook(&RememberReplayExit);
  std::string line = "-playlocation -play=\"" + std::filesystem::absolute(demoFile).string() + "\"";
  if (!options.switches.empty()) line += " " + options.switches;
  auto app = std::make_unique<ReplayApp>(line, options.width, options.afterUpdate);
  app->mDemoFastForward = options.fastForward;
  app->InitGame(false);
  app->StartPlayLocation();
  outcome.started = app->GetGame() != nullptr && !app->mShutdown.load() && gReplayExitCode < 0;
  outcome.width = app->mWidth;
  outcome.height = app->mHeight;
  outcome.demoLength = app->mDemoLength;
  outcome.progressFile = ProgressFilePath(std::string());
  outcome.frameworkSeed = app->mRandomSeed;
  outcome.shuffleSeed = gCrtRandomSeed;
  if (outcome.started) {
    const int32_t drawnBefore = app->mDrawCount.load();
    const double cpuBefore = ProcessCpuSeconds();
    timespec wallBefore{};
    clock_gettime(CLOCK_MONOTONIC, &wallBefore);
    app->Run();
    outcome.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    timespec wallAfter{};
    clock_gettime(CLOCK_MONOTONIC, &wallAfter);
    outcome.wallSeconds = static_cast<double>(wallAfter.tv_sec - wallBefore.tv_sec) +
                          static_cast<double>(wallAfter.tv_nsec - wallBefore.tv_nsec) * 1e-9;
    outcome.frames = app->mDrawCount.load() - drawnBefore;
    outcome.threeD = app->mDisplay != nullptr && app->mDisplay->Is3DPath();
    if (app->mDisplay != nullptr && app->mDisplay->Get3DSystem() != nullptr)
      outcome.system3D = app->mDisplay->Get3DSystem()->GetKind();
    outcome.updates = app->mUpdateCount;
    // Fast forward draws once a second: draw the last state, then keep it.
    app->mWidgetManager->MarkAllDirty();
    app->DrawFrame();
    outcome.screenshot = WriteScreenshot(app->mDisplay.get(), GetAppDataFolder());
    if (atEnd) atEnd(*app);
  }
  // Closing the game screen saves the progress.
  app.reset();
  SetExitHook(previousHook);
  outcome.exitCode = gReplayExitCode;
  return outcome;
}

// The developers' walk through the first two locations (-playlocation).
inline ReplayOutcome ReplayIntroWalk(const std::filesystem::path& contentFolder, const std::filesystem::path& home,
                                     bool keepHome = false) {
  return ReplayDemo(contentFolder, home, std::filesystem::absolute(contentFolder) / "intro_walk.dmo", keepHome);
}

}  // namespace Orvo::playthrough
