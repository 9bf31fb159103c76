// The program's stand-in for the game: the title picture and a line of text
// from the demo content, on one widget that fills the window.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "app/settings/Registry.h"
#include "app/TitleScreenApp.h"
#include "app/widgets/WidgetManager.h"
#include "platform/window/WindowHeadless.h"
#include "render/display/DDImage.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"

// Helpers of its own, apart from those of the other start-up tests.
namespace Orvo::title_screen_test {
namespace {

platform::Window* MakeTitleScreenWindow() { return new platform::WindowHeadless(); }

// An exit would end the test process with success before the test checks
// anything.
void FailOnExit(int32_t exitCode) { ADD_FAILURE() << "the program exited with code " << exitCode; }

// Runs a test inside the demo content folder, as the program runs, with a
// private runtime folder for the single-instance lock and a home of its own:
// what one test stores (the hardware test's record) never reaches another.
class TitleScreenTest : public ::testing::Test {
 protected:
  TitleScreenTest() : mOldFolder(std::filesystem::current_path()) {
    std::filesystem::current_path(std::string(SILVA_SOURCE_DIR) + "/demo");
    std::string pattern = (std::filesystem::temp_directory_path() / "silva-title-XXXXXX").string();
    mRuntime = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    setenv("XDG_RUNTIME_DIR", mRuntime.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      const std::string folder = mRuntime + "/" + name;
      std::filesystem::create_directory(folder);
      setenv(name, folder.c_str(), 1);
    }
  }
  ~TitleScreenTest() override {
    SetExitHook(mOldExitHook);
    // The store opened under this test's home: saved there and closed, so
    // the next test's opens under its own and nothing writes here later.
    CloseRegistryStore();
    std::filesystem::current_path(mOldFolder);
    std::error_code ec;
    std::filesystem::remove_all(mRuntime, ec);
  }

  std::filesystem::path mOldFolder;
  std::string mRuntime;
  ScopedMainWindowFactory mWindowFactory{&MakeTitleScreenWindow};
  ExitHook mOldExitHook = SetExitHook(&FailOnExit);
};

struct ExitCalled {
  int32_t code;
};
void ThrowOnExit(int32_t code) { throw ExitCalled{code}; }

class ErrorTitleApp : public TitleScreenApp {
 public:
  void ShowError(const std::string& text) override { mErrors.push_back(text); }
  std::vector<std::string> mErrors;
};

TEST_F(TitleScreenTest, AnArchiveThatCannotBeOpenedIsNamedAndTheExitIsAFailure) {
  struct Case {
    const char* name;
    const char* reason;
    void (*make)();
  };
  const Case cases[] = {
      {"missing", "is missing", [] {}},
      {"a FIFO", "cannot be read", [] { ASSERT_EQ(mkfifo("main.pak", 0600), 0); }},
      {"not an archive", "cannot be read", [] { std::ofstream("main.pak") << "not an archive"; }},
  };
  SetExitHook(&ThrowOnExit);
  for (const Case& c : cases) {
    // A game folder without its content.
    const std::filesystem::path folder = std::filesystem::path(mRuntime) / "game";
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    c.make();
    int32_t code = -1;
    {
      ErrorTitleApp app;
      app.mSoundDisabled = true;
      app.mCommandLineParsed = true;
      try {
        app.InitGame(false);
      } catch (const ExitCalled& exit) {
        code = exit.code;
      }
      EXPECT_EQ(code, 1) << c.name;
      ASSERT_EQ(app.mErrors.size(), 1u) << c.name;
      EXPECT_NE(app.mErrors[0].find("The game archive main.pak " + std::string(c.reason)), std::string::npos)
          << c.name << ": " << app.mErrors[0];
    }
    std::filesystem::current_path(mOldFolder);
    std::filesystem::remove_all(folder);
  }
}

TEST_F(TitleScreenTest, ShowsTheTitlePictureAndALineOfText) {
  TitleScreenApp app;
  app.mSoundDisabled = true;
  app.mCommandLineParsed = true;  // the test runner's switches are not the program's
  app.InitGame(false);
  ASSERT_FALSE(app.mShutdown.load());
  ASSERT_NE(app.GetTitleWidget(), nullptr);
  EXPECT_EQ(app.GetTitleWidget()->mWidth, app.mWidth);
  EXPECT_EQ(app.GetTitleWidget()->mHeight, app.mHeight);
  EXPECT_TRUE(app.mWidgetManager->HasChild(app.GetTitleWidget()));
  // Pictures, and the strip of a strip font, load as display images of the
  // running display, not as bare memory images.
  EXPECT_NE(dynamic_cast<DDImage*>(app.GetTitleWidget()->GetTitle()), nullptr);
  ASSERT_TRUE(app.mResourceManager->LoadResources("Game")) << app.mResourceManager->GetErrorText();
  ASSERT_NE(app.mResourceManager->FindFont("FONT_GOLD"), nullptr);
  EXPECT_NE(dynamic_cast<DDImage*>(app.mResourceManager->FindFont("FONT_GOLD")->mImage.get()), nullptr);

  // Drawn into a picture of the screen's size: the picture fills the
  // middle; the line of text changes pixels near the bottom only.
  auto draw = [&](Widget* widget) {
    auto screen = std::make_unique<MemoryImage>();
    screen->Create(app.mWidth, app.mHeight);
    Graphics g(screen.get());
    widget->Draw(&g);
    return screen;
  };
  const auto withText = draw(app.GetTitleWidget());
  TitleWidget noText(app.GetTitleWidget()->GetTitle(), nullptr, L"");
  noText.Resize(0, 0, app.mWidth, app.mHeight);
  const auto withoutText = draw(&noText);
  const uint32_t* a = withText->GetBits();
  const uint32_t* b = withoutText->GetBits();
  EXPECT_NE(a[static_cast<size_t>(app.mHeight / 3) * app.mWidth + app.mWidth / 2] & 0xFFFFFFu, 0u)
      << "the picture is drawn";
  int changedTop = 0;
  int changedBottom = 0;
  for (int32_t y = 0; y < app.mHeight; ++y) {
    for (int32_t x = 0; x < app.mWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * app.mWidth + x;
      if (a[i] != b[i]) ++(y < app.mHeight - 60 ? changedTop : changedBottom);
    }
  }
  EXPECT_EQ(changedTop, 0);
  EXPECT_GT(changedBottom, 100) << "the line of text is drawn";
}

// The first start runs the hardware test and stores its result; the next
// start reads that record, with its empty failure text, and still takes the
// 3D path.
TEST_F(TitleScreenTest, SecondStartReadsTheStoredHardwareTest) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first start" : "second start");
    TitleScreenApp app;
    app.mSoundDisabled = true;
    app.mCommandLineParsed = true;
    app.InitGame(false);
    ASSERT_FALSE(app.mShutdown.load());
    EXPECT_TRUE(app.Is3DSupported());
    EXPECT_TRUE(app.Is3DAccelerated());
  }
}

// Closes its window, as a user would, after a few updates.
class ClosingTitleApp : public TitleScreenApp {
 public:
  void UpdateFrames() override {
    TitleScreenApp::UpdateFrames();
    if (mUpdateCount == 30) {
      platform::Message close;
      close.mWindow = platform::kMainWindowId;
      close.mMessage = platform::WM_CLOSE;
      mMainWindow->PostMessage(close);
    }
  }
};

TEST_F(TitleScreenTest, RealWindowRunsUntilItIsClosed) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ScopedMainWindowFactory realWindow(nullptr);
  ClosingTitleApp app;
  app.mCommandLineParsed = true;
  app.InitGame(false);
  ASSERT_FALSE(app.mShutdown.load());
  app.Run();
  EXPECT_TRUE(app.mShutdown.load());
  EXPECT_TRUE(app.mDemoClosed) << "the close came through the window";
  EXPECT_GE(app.mUpdateCount, 30);
  EXPECT_GE(app.mDrawCount.load(), 1);
  // The run's settings are saved when it returns: nothing is left for the
  // store to write later, when their folder may be gone.
  const std::filesystem::path settings = mRuntime + "/XDG_CONFIG_HOME/Hollowmere/Silvaquen";
  EXPECT_TRUE(std::filesystem::exists(settings / "settings.ini"));
  std::filesystem::remove_all(settings);
  CloseRegistryStore();
  EXPECT_FALSE(std::filesystem::exists(settings)) << "settings written after the run";
}

}  // namespace
}  // namespace Orvo::title_screen_test
