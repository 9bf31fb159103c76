// The program's own run, recorded and played back: the title screen app on a
// real window of the dummy video driver, started with "-record", given
// pointer and key input through its window, closed; then started with
// "-play=<file>" and left alone. Both runs end in the same state.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/TitleScreenApp.h"
#include "app/widgets/WidgetManager.h"
#include "platform/window/Window.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;

platform::Message At(uint32_t id, int32_t x, int32_t y, uint64_t wParam = 0) {
  platform::Message m;
  m.mWindow = platform::kMainWindowId;
  m.mMessage = id;
  m.mWParam = wParam;
  m.mLParam = platform::MakePointLParam(x, y);
  return m;
}

// The program with a given command line; while recording, a user's input
// arrives through the window at fixed updates.
class CommandLineApp : public TitleScreenApp {
 public:
  void ParseCommandLine() override {
    for (const auto& [key, value] : mArguments) HandleCommandLineParam(key, value);
    if (mRecordingDemo) mDemoFileName = mRecordTo;
    mCommandLineParsed = true;
  }
  void UpdateFrames() override {
    TitleScreenApp::UpdateFrames();
    if (!mRecordingDemo) return;
    const std::vector<std::pair<int32_t, platform::Message>> input = {
        {5, At(platform::WM_MOUSEMOVE, 300, 200)},
        {8, At(platform::WM_LBUTTONDOWN, 310, 205)},
        {9, At(platform::WM_MOUSEMOVE, 200, 100)},
        {10, At(platform::WM_LBUTTONUP, 200, 100)},
        {12, At(platform::WM_KEYDOWN, 0, 0, 'A')},
        {12, At(platform::WM_CHAR, 0, 0, 'a')},
        {40, At(platform::WM_CLOSE, 0, 0)},
    };
    for (const auto& [update, message] : input) {
      if (update == mUpdateCount) mMainWindow->PostMessage(message);
    }
  }
  std::vector<std::pair<std::string, std::string>> mArguments;
  std::string mRecordTo;
};

struct FinalState {
  int32_t mUpdateCount = 0;
  int32_t mMouseX = 0, mMouseY = 0;
  uint32_t mDownButtons = 0;
  bool mKeyA = false;
  bool mShutdown = false;
  bool operator==(const FinalState&) const = default;
};

FinalState RunProgram(const std::vector<std::pair<std::string, std::string>>& arguments, const std::string& recordTo,
                      bool* closedByWindow) {
  CommandLineApp app;
  app.mSoundDisabled = true;
  app.mArguments = arguments;
  app.mRecordTo = recordTo;
  app.InitGame(false);
  EXPECT_FALSE(app.mShutdown.load());
  app.Run();
  *closedByWindow = app.mDemoClosed;
  FinalState s;
  s.mUpdateCount = app.mUpdateCount;
  s.mMouseX = app.mWidgetManager->mLastMouseX;
  s.mMouseY = app.mWidgetManager->mLastMouseY;
  s.mDownButtons = app.mWidgetManager->mDownButtons;
  s.mKeyA = app.mWidgetManager->IsKeyDown('A');
  s.mShutdown = app.mShutdown.load();
  return s;
}

TEST(DemoProgram, RecordThenPlayEndsInTheSameState) {
  const fs::path oldFolder = fs::current_path();
  fs::current_path(std::string(SILVA_SOURCE_DIR) + "/demo");
  std::string pattern = (fs::temp_directory_path() / "silva-demo-e2e-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  // Settings and data of these runs stay in the test's own folder.
  setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
  setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
  setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string demoFile = (fs::path(pattern) / "session.dmo").string();

  bool closedByWindow = false;
  const FinalState recorded = RunProgram({{"-record", ""}}, demoFile, &closedByWindow);
  EXPECT_TRUE(closedByWindow);
  EXPECT_GE(recorded.mUpdateCount, 40);
  EXPECT_EQ(recorded.mMouseX, 200);
  EXPECT_TRUE(recorded.mKeyA);
  ASSERT_TRUE(fs::exists(demoFile));

  const FinalState played = RunProgram({{"-play", demoFile}}, "", &closedByWindow);
  EXPECT_FALSE(closedByWindow) << "the close came from the demo";
  EXPECT_EQ(played, recorded);
  EXPECT_EQ(played.mUpdateCount, recorded.mUpdateCount);
  EXPECT_EQ(played.mMouseX, recorded.mMouseX);

  fs::current_path(oldFolder);
  std::error_code ec;
  fs::remove_all(pattern, ec);
}

}  // namespace
}  // namespace Orvo
