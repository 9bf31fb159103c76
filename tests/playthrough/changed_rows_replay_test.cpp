// The screen drawn over its changed rows against the screen drawn whole, in
// the running game on the 2D path: the developers' walk (the glade with its
// glow and the found things flying to the list, then the walk into the hall)
// replayed twice in this process, drawing a frame every few updates, once
// each way. Every frame both runs present is the same, row for row.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/screens/Fade.h"
#include "minigames/RegisterMiniGames.h"
#include "minigames/common/RandomSources.h"
#include "platform/system/Clock.h"
#include "platform/window/DisplaySurface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "tests/playthrough/PlaythroughReplay.h"

namespace Orvo {
namespace changed_rows_replay_test {

namespace fs = std::filesystem;

// A frame is drawn after every kEvery-th update.
constexpr int32_t kEvery = 3;

using RowHashes = std::vector<uint64_t>;

// The developers' start on the 2D path, drawing a frame after every
// kEvery-th update and keeping a hash of each row of each presented screen
// by the update it shows.
class RowHashingApp : public playthrough::ReplayApp {
 public:
  RowHashingApp(std::string commandLine, bool changedRows, std::map<int32_t, RowHashes>* frames)
      : ReplayApp(std::move(commandLine)), mFrames(frames) {
    mDrawChangedRows = changedRows;
    mAutoEnable3D = false;
  }
  // The 2D path whatever the start asks for.
  void SwitchScreenMode(bool windowed, bool, bool force) override {
    ReplayApp::SwitchScreenMode(windowed, false, force);
  }
  void UpdateFrames() override {
    ReplayApp::UpdateFrames();
    if (mUpdateCount % kEvery == 0) mDemoStepDraw = true;
    // No draws by the clock: both runs draw after the same updates.
    mJumpDrawTick = platform::TickMs();
  }
  void PresentScreen(const IntRect* rect) override {
    ReplayApp::PresentScreen(rect);
    DDImage* screen = mDisplay ? mDisplay->GetScreenImage() : nullptr;
    const platform::DisplaySurface* surface = screen != nullptr ? screen->PeekSurface() : nullptr;
    if (surface == nullptr) return;
    const size_t rowBytes = static_cast<size_t>(surface->GetWidth()) * surface->GetFormat().mBitCount / 8;
    // The fourth byte of a 32-bit pixel is unused and may differ by route.
    const bool fourBytes = surface->GetFormat().mBitCount == 32;
    RowHashes rows(static_cast<size_t>(surface->GetHeight()));
    for (int32_t y = 0; y < surface->GetHeight(); ++y) {
      const uint8_t* row = surface->Row(y);
      uint64_t hash = 14695981039346656037ull;
      for (size_t i = 0; i < rowBytes; ++i) {
        if (fourBytes && i % 4 == 3) continue;
        hash = (hash ^ row[i]) * 1099511628211ull;
      }
      rows[static_cast<size_t>(y)] = hash;
    }
    (*mFrames)[mUpdateCount] = std::move(rows);
  }

  int64_t ChangedRowFrames() const { return mChangedRowFrames; }
  bool TwoD() const { return mDisplay != nullptr && !mDisplay->Is3DPath(); }

 private:
  std::map<int32_t, RowHashes>* mFrames;
};

struct ReplayRun {
  std::map<int32_t, RowHashes> frames;
  bool started = false;
  bool twoD = false;
  int32_t updates = 0;
  int32_t demoLength = 0;
  int64_t changedRowFrames = 0;
};

ReplayRun Replay(const fs::path& content, const fs::path& home, bool changedRows, const MiniGameSeeds& seeds) {
  playthrough::ScopedReplayFolders folders(content, home, /*keepHome=*/false);
  ReplayRun run;
  // The screen fade's level and the random seeds outlive a game: each run
  // starts from black and from the seeds the process started with.
  gFadeAlpha = 255;
  SetMiniGameSeeds(seeds);
  playthrough::gReplayExitCode = -1;
  const ExitHook previousHook = SetExitHook(&playthrough::RememberReplayExit);
  const fs::path demoFile = fs::absolute(content) / "intro_walk.dmo";
  auto app = std::make_unique<RowHashingApp>("-playlocation -play=\"" + demoFile.string() + "\"", changedRows,
                                             &run.frames);
  app->mDemoFastForward = true;
  app->InitGame(false);
  app->StartPlayLocation();
  run.started = app->GetGame() != nullptr && !app->mShutdown.load() && playthrough::gReplayExitCode < 0;
  if (run.started) {
    app->Run();
    run.twoD = app->TwoD();
    run.updates = app->mUpdateCount;
    run.demoLength = app->mDemoLength;
    run.changedRowFrames = app->ChangedRowFrames();
  }
  app.reset();
  SetExitHook(previousHook);
  return run;
}

TEST(ChangedRowsReplay, FramesDrawnOverChangedRowsMatchFramesDrawnWhole) {
  const fs::path content = fs::path(SILVA_SOURCE_DIR) / "demo";
  const fs::path home = fs::path(testing::TempDir()) / ("silva_changed_rows_" + std::to_string(getpid()));
  const MiniGameSeeds seeds = GetMiniGameSeeds();
  const ReplayRun whole = Replay(content, home, false, seeds);
  const ReplayRun rows = Replay(content, home, true, seeds);
  ASSERT_TRUE(whole.started && rows.started) << "the game screen never came up";
  ASSERT_TRUE(whole.twoD && rows.twoD) << "the replays did not draw on the 2D path";
  ASSERT_EQ(whole.updates, whole.demoLength);
  ASSERT_EQ(rows.updates, whole.updates) << "drawing the changed rows changed the game";
  EXPECT_EQ(whole.changedRowFrames, 0) << "the reference drew changed rows";
  ASSERT_GT(rows.changedRowFrames, 0) << "no frame was drawn over its changed rows";

  int32_t compared = 0;
  int32_t firstDiffering = -1;
  std::string differingRows;
  for (const auto& [at, hashes] : rows.frames) {
    const auto other = whole.frames.find(at);
    if (other == whole.frames.end()) continue;
    ++compared;
    if (firstDiffering >= 0 || other->second == hashes) continue;
    firstDiffering = at;
    for (size_t y = 0; y < hashes.size() && y < other->second.size(); ++y) {
      if (hashes[y] != other->second[y]) differingRows += " " + std::to_string(y);
    }
  }
  EXPECT_EQ(firstDiffering, -1) << "the frames first differ at update " << firstDiffering << ", rows"
                                << differingRows;
  EXPECT_GT(compared, whole.updates / kEvery / 2) << "too few frames drawn by both runs";
  std::error_code ignored;
  fs::remove_all(home, ignored);
}

}  // namespace changed_rows_replay_test
}  // namespace Orvo
