// The screen drawn over its changed rows against the screen drawn whole, in
// the running game: the play-through from its start (splash, loading, the
// main menu and its dialogs, the opening, the glade with its glow, the walk
// into the hall) replayed twice in this process, drawing a frame every few
// updates, once each way. The drawn cursor moves, dialogs open and close,
// the location changes; every frame both runs present is the same, byte for
// byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "core/util/BitBuffer.h"
#include "core/util/ProductInfo.h"
#include "frontend/app/GameApp.h"
#include "minigames/RegisterMiniGames.h"
#include "platform/system/Clock.h"
#include "platform/window/DisplaySurface.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "tests/playthrough/PlaythroughReplay.h"
#include "tools/makedemo/GameData.h"

namespace Orvo {
namespace changed_rows_replay_test {

namespace fs = std::filesystem;

// A frame is drawn after every kEvery-th update.
constexpr int32_t kEvery = 3;

// The game drawing a frame after every kEvery-th update, keeping a hash of
// each presented screen by the update it shows.
class FrameHashingApp : public GameApp {
 public:
  FrameHashingApp(std::string commandLine, bool changedRows, std::map<int32_t, uint64_t>* frames)
      : mLine(std::move(commandLine)), mFrames(frames) {
    mDrawChangedRows = changedRows;
  }
  void ParseCommandLine() override {
    SplitCommandLine(mLine);
    mCommandLineParsed = true;
  }
  void UpdateFrames() override {
    GameApp::UpdateFrames();
    if (mUpdateCount % kEvery == 0) mDemoStepDraw = true;
    // No draws by the clock: both runs draw after the same updates.
    mJumpDrawTick = platform::TickMs();
  }
  void PresentScreen(const IntRect* rect) override {
    GameApp::PresentScreen(rect);
    DDImage* screen = mDisplay ? mDisplay->GetScreenImage() : nullptr;
    const platform::DisplaySurface* surface = screen != nullptr ? screen->PeekSurface() : nullptr;
    if (surface == nullptr) return;
    const size_t rowBytes = static_cast<size_t>(surface->GetWidth()) * surface->GetFormat().mBitCount / 8;
    uint64_t hash = 14695981039346656037ull;
    for (int32_t y = 0; y < surface->GetHeight(); ++y) {
      const uint8_t* row = surface->Row(y);
      for (size_t i = 0; i < rowBytes; ++i) hash = (hash ^ row[i]) * 1099511628211ull;
    }
    (*mFrames)[mUpdateCount] = hash;
  }

  int64_t ChangedRowFrames() const { return mChangedRowFrames; }
  int64_t ChangedRowsDrawn() const { return mChangedRowsDrawn; }

 private:
  std::string mLine;
  std::map<int32_t, uint64_t>* mFrames;
};

struct ReplayRun {
  std::map<int32_t, uint64_t> frames;
  int32_t updates = 0;
  int64_t changedRowFrames = 0;
  int64_t changedRowsDrawn = 0;
  int32_t height = 0;
};

ReplayRun Replay(const fs::path& content, const fs::path& home, const fs::path& demoFile, bool changedRows) {
  playthrough::ScopedReplayFolders folders(content, home, /*keepHome=*/false);
  ReplayRun run;
  playthrough::gReplayExitCode = -1;
  const ExitHook previousHook = SetExitHook(&playthrough::RememberReplayExit);
  auto app = std::make_unique<FrameHashingApp>("-play=\"" + fs::absolute(demoFile).string() + "\"", changedRows,
                                               &run.frames);
  app->mDemoFastForward = true;
  app->InitGame();
  RegisterMiniGames();
  SeedMiniGameRandom(app->mRandomSeed);
  if (!app->mShutdown.load() && playthrough::gReplayExitCode < 0) {
    app->Run();
    run.updates = app->mUpdateCount;
    run.changedRowFrames = app->ChangedRowFrames();
    run.changedRowsDrawn = app->ChangedRowsDrawn();
    run.height = app->mHeight;
  }
  app.reset();
  SetExitHook(previousHook);
  return run;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Inside(const demo::Placement& at, int32_t x, int32_t y) {
  return x >= at.x - at.w / 2 && x < at.x + at.w / 2 && y >= at.y - at.h / 2 && y < at.y + at.h / 2;
}

TEST(ChangedRowsReplay, FramesDrawnOverChangedRowsMatchFramesDrawnWhole) {
  const fs::path content = fs::path(SILVA_SOURCE_DIR) / "demo";
  const std::vector<uint8_t> bytes = ReadBytes(content / "playthrough.dmo");
  DemoFileHeader header;
  Buffer stream;
  std::string error;
  ASSERT_TRUE(ParseDemoFile(bytes.data(), bytes.size(), kProductVersion, header, stream, error)) << error;

  // The events up to the click on the arch into the hall (after the gem was
  // taken), then a second in the hall and the end.
  struct Timed {
    int32_t update;
    DemoEvent event;
  };
  std::vector<Timed> events;
  int32_t update = 0;
  int32_t px = 0, py = 0;
  bool gemTaken = false, archPressed = false;
  while (DemoHeaderFits(stream)) {
    DemoEvent e;
    ReadDemoEventStart(stream, update, e);
    if (!ReadDemoEventPayload(stream, e)) break;
    if (e.Is(DemoCommand::Filler)) continue;
    events.push_back({update, e});
    if (e.Is(DemoCommand::MousePosition)) {
      px = e.mX;
      py = e.mY;
    } else if (e.Is(DemoMessage::MouseMove)) {
      px += e.mX;
      py += e.mY;
    }
    const bool press = e.Is(DemoMessage::MouseButton) && e.mFlag;
    if (press && Inside(demo::place::kGem, px, py)) gemTaken = true;
    if (press && gemTaken && Inside(demo::place::kArchToHall, px, py)) archPressed = true;
    if (archPressed && e.Is(DemoMessage::MouseButton) && !e.mFlag) break;
  }
  ASSERT_TRUE(archPressed) << "the play-through never walks from the gem through the arch";
  events.push_back({events.back().update + 100, DemoEvent::Command(DemoCommand::Close)});

  Buffer cut;
  int32_t last = 0, count = 0;
  for (const Timed& t : events) {
    WriteDemoTimeField(cut, t.update, last, count);
    WriteDemoEventBody(cut, t.event);
  }
  header.mDemoLength = events.back().update;
  std::erase_if(header.mMarkers, [&](const DemoMarker& m) { return m.second > header.mDemoLength; });
  const fs::path scratch = fs::path(testing::TempDir()) / ("silva_changed_rows_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path demoFile = scratch / "cut.dmo";
  {
    const std::vector<uint8_t> file = BuildDemoFile(header, cut);
    std::ofstream(demoFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }

  const ReplayRun whole = Replay(content, scratch / "home", demoFile, false);
  const ReplayRun rows = Replay(content, scratch / "home", demoFile, true);
  ASSERT_EQ(whole.updates, header.mDemoLength);
  ASSERT_EQ(rows.updates, whole.updates) << "drawing the changed rows changed the game";
  EXPECT_EQ(whole.changedRowFrames, 0) << "the reference drew changed rows";
  ASSERT_GT(rows.changedRowFrames, 0) << "no frame was drawn over its changed rows";

  int32_t compared = 0;
  int32_t firstDiffering = -1;
  for (const auto& [at, hash] : rows.frames) {
    const auto other = whole.frames.find(at);
    if (other == whole.frames.end()) continue;
    ++compared;
    if (other->second != hash && firstDiffering < 0) firstDiffering = at;
  }
  EXPECT_EQ(firstDiffering, -1) << "the frames first differ at update " << firstDiffering;
  EXPECT_GT(compared, whole.updates / kEvery / 2) << "too few frames drawn by both runs";
  EXPECT_LT(rows.changedRowsDrawn, rows.changedRowFrames * rows.height)
      << "drawing the changed rows drew as many rows as whole frames";
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
}

}  // namespace changed_rows_replay_test
}  // namespace Orvo
