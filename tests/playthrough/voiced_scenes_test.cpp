// Test labels: sound
// The story's voiced scene at the pace a player hears it: the recorded
// play-through runs at fast forward up to the library, where the hero's
// balloon speaks its lines, and in real time from there until the player
// first leaves the library (to the main menu, through the pause menu, while
// the balloon still speaks). Only real time lets a voice end while its line
// still shows and another sound (the pause menu's) take its place in the
// sound manager's pool; a fast-forward replay never gets there. Under the
// sanitizers any use of a sound instance the manager freed fails the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "gameplay/screen/Game.h"
#include "sceneobjects/balloons/SceneDialogBaloon.h"
#include "tests/playthrough/GameReplay.h"

namespace Orvo {
namespace voiced_scenes {
namespace {

namespace fs = std::filesystem;

fs::path Content() { return fs::path(SILVA_SOURCE_DIR) / "demo"; }

constexpr char kLibrary[] = "story_library";
constexpr char kBalloon[] = "hero_lines";

// What the real-time stretch saw.
struct Stretch {
  int32_t from = -1;  // the update the library came up at
  int32_t to = -1;    // the update the library was left at
  std::chrono::steady_clock::time_point started;
  double seconds = 0;           // wall time of the stretch
  int32_t spokenUpdates = 0;    // updates the balloon showed
  std::set<int32_t> lines;      // the lines it showed
  size_t widgets = 0;           // the widgets on top of the screen at the last update
  int32_t dialogsClosed = 0;    // dialogs closed over the balloon while it showed
};

TEST(VoicedScenes, TheLibrarysLinesPlayInRealTimeWithTheOtherSounds) {
  const fs::path home = fs::path(testing::TempDir()) / ("silva_voiced_" + std::to_string(getpid()));
  Stretch stretch;
  const auto afterUpdate = [&](GameApp& app) {
    const bool inLibrary = gGame != nullptr && gGame->GetLocationName() == kLibrary;
    if (stretch.from < 0) {
      if (!inLibrary) return;
      // From here on the main loop paces the updates as it does for a player.
      app.mDemoFastForward = false;
      stretch.from = app.mUpdateCount;
      stretch.started = std::chrono::steady_clock::now();
    }
    if (stretch.to >= 0) return;
    if (!inLibrary) {
      stretch.to = app.mUpdateCount;
      stretch.seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - stretch.started).count();
      app.mShutdownRequested = true;
      return;
    }
    SceneObject* root = gGame->GetLocationRoot();
    auto* balloon = root != nullptr ? dynamic_cast<SceneDialogBaloon*>(root->FindObject(kBalloon)) : nullptr;
    const size_t widgets = app.mWidgetManager->mWidgets.size();
    if (balloon != nullptr && balloon->mEffectiveVisible) {
      ++stretch.spokenUpdates;
      stretch.lines.insert(balloon->mIndex);
      if (stretch.widgets > widgets) ++stretch.dialogsClosed;
    }
    stretch.widgets = widgets;
  };
  const playthrough::GameReplayOutcome outcome =
      playthrough::ReplayGame(Content(), home, Content() / "playthrough.dmo", false, afterUpdate);
  std::error_code ignored;
  fs::remove_all(home, ignored);

  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitCode, -1) << "the program ended the process";
  ASSERT_GE(stretch.from, 0) << "the replay never reached the library";
  ASSERT_GE(stretch.to, 0) << "the replay never left the library";
  EXPECT_EQ(outcome.updates, stretch.to) << "the program ended where the library was left";
  // The balloon spoke on after its first voice, a dialog's sounds came and
  // went over it, and the updates kept a player's pace.
  EXPECT_GE(stretch.lines.size(), 2u);
  EXPECT_GE(stretch.spokenUpdates, 300);
  EXPECT_GE(stretch.dialogsClosed, 1);
  EXPECT_GE(stretch.seconds, 0.9 * (stretch.to - stretch.from) / 100.0) << "updates of 10 ms ran unpaced";
}

}  // namespace
}  // namespace voiced_scenes
}  // namespace Orvo
