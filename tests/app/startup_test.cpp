// Start-up runs its steps in order and each failure ends the program with
// the right code; Run and the destructor wait for a started loading thread.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/AppBase.h"
#include "app/widgets/WidgetManager.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/WindowHeadless.h"

namespace Orvo {
namespace {

struct ExitCalled {
  int32_t code;
};

void ThrowOnExit(int32_t code) { throw ExitCalled{code}; }

platform::Window* MakeHeadlessWindow() { return new platform::WindowHeadless(); }

class RuntimeFolder {
 public:
  RuntimeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "silva-startup-XXXXXX").string();
    mPath = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    const char* old = getenv("XDG_RUNTIME_DIR");
    mHad = old != nullptr;
    if (mHad) mOld = old;
    setenv("XDG_RUNTIME_DIR", mPath.c_str(), 1);
  }
  ~RuntimeFolder() {
    if (mHad) {
      setenv("XDG_RUNTIME_DIR", mOld.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
  }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
  std::string mOld;
  bool mHad = false;
};

// Logs the steps of start-up that a derived class can see.
class StartUpApp : public OrvoAppBase {
 public:
  StartUpApp() { mProductName = "StartUpTest"; }
  void PreStartUp() override { mLog += "PreStartUp "; }
  void ReadSettings() override {
    mLog += "ReadSettings ";
    OrvoAppBase::ReadSettings();
  }
  void ParseCommandLine() override {
    mLog += "ParseCommandLine ";
    mScreenSaverMode = mAsScreenSaver;
    mPlayingDemo = mAsDemoPlayer;
    mCommandLineParsed = true;
  }
  void PreCreateWindow() override { mLog += "PreCreateWindow "; }
  void CreateMainWindow() override {
    mLog += "CreateMainWindow ";
    mWindowedAtCreate = mWindowed;
  }
  void PostStartUp() override { mLog += "PostStartUp"; }
  void ShowError(const std::string& text) override { mErrors.push_back(text); }

  platform::WindowHeadless& Window() { return *static_cast<platform::WindowHeadless*>(mMainWindow); }

  std::string mLog;
  std::vector<std::string> mErrors;
  bool mAsScreenSaver = false;
  bool mAsDemoPlayer = false;
  bool mWindowedAtCreate = false;
};

class StartUpTest : public ::testing::Test {
 protected:
  RuntimeFolder mRuntime;
  ScopedMainWindowFactory mWindowFactory{&MakeHeadlessWindow};
  ExitHook mPreviousExit = SetExitHook(&ThrowOnExit);
  ~StartUpTest() override { SetExitHook(mPreviousExit); }
};

TEST_F(StartUpTest, StepsRunInOrder) {
  StartUpApp app;
  app.StartUp(false);
  EXPECT_EQ(app.mLog, "PreStartUp ReadSettings ParseCommandLine PreCreateWindow CreateMainWindow PostStartUp");
  EXPECT_TRUE(app.mStartUpDone);
  EXPECT_EQ(app.mMainThreadId, std::this_thread::get_id());
  // Fourteen digits of the UTC time, then ".dmo".
  ASSERT_EQ(app.mDemoFileName.size(), 18u) << app.mDemoFileName;
  EXPECT_EQ(app.mDemoFileName.find_first_not_of("0123456789"), 14u) << app.mDemoFileName;
  EXPECT_EQ(app.mDemoFileName.substr(14), ".dmo");
  // A 1920 x 1080 desktop is wider than 4:3.
  EXPECT_EQ(app.mWidth, 1280);
  EXPECT_EQ(app.mHeight, 768);
  EXPECT_EQ(app.mWidgetManager->mScreenRect, IntRect(0, 0, 1280, 768));
  EXPECT_NE(app.GetSoundManager(), nullptr);
  EXPECT_NE(app.GetMusicInterface(), nullptr);
}

// Full screen shows the window's picture scaled to the desktop: the program
// draws at the same size as in a window.
TEST_F(StartUpTest, FullScreenDrawsTheWindowsPicture) {
  StartUpApp app;
  app.StartUp(true);
  EXPECT_EQ(app.mWidth, 1280);
  EXPECT_EQ(app.mHeight, 768);
}

// The window must fit in the work area with the frame the window manager
// puts around it: 1024 x 768 on a 4:3 desktop, 1280 x 768 on a wider one.
// A work area (less the frame) at most that large takes full screen.
TEST_F(StartUpTest, SmallWorkAreaRefusesTheWindow) {
  const struct {
    int32_t desktopWidth, desktopHeight;
    int32_t workWidth, workHeight;
    platform::FrameExtents frame;
    bool windowed;
  } cases[] = {
      {1280, 1024, 1024, 1000, {}, false},
      {1280, 1024, 1280, 768, {}, false},
      {1280, 1024, 1025, 769, {}, true},
      {1280, 1024, 1280, 800, {1, 21, 1, 5}, true},
      {1280, 1024, 1280, 790, {1, 21, 1, 5}, false},
      {1920, 1080, 1920, 1040, {}, true},
      {1920, 1080, 1920, 1040, {1, 21, 1, 5}, true},
      // 16:10 with a panel of 24: the 1280 x 768 window and its frame need
      // more than 1280 x 776.
      {1280, 800, 1280, 776, {1, 21, 1, 5}, false},
      {1280, 800, 1280, 800, {}, false},
      {1920, 1080, 1281, 769, {}, true},
      {1920, 1080, 1282, 794, {1, 21, 1, 5}, false},
  };
  for (const auto& c : cases) {
    StartUpApp app;
    app.mDesktopWidth = c.desktopWidth;
    app.mDesktopHeight = c.desktopHeight;
    app.Window().mWorkArea = platform::ScreenRect{0, 0, c.workWidth, c.workHeight};
    app.Window().mExtents = c.frame;
    app.StartUp(false);
    EXPECT_EQ(app.mWindowedAtCreate, c.windowed) << c.workWidth << " x " << c.workHeight << " of " << c.desktopWidth
                                                 << " x " << c.desktopHeight << ", frame top " << c.frame.mTop;
    EXPECT_EQ(app.mWindowedRefused, !c.windowed) << c.workWidth << " x " << c.workHeight;
  }
}

TEST_F(StartUpTest, DesktopModeChangeTakesTheRefusedPath) {
  StartUpApp app;
  app.mDesktopModeChange = true;
  app.StartUp(false);
  EXPECT_FALSE(app.mDesktopModeChange);
  EXPECT_FALSE(app.mWindowedAtCreate);
}

TEST_F(StartUpTest, SecondInstanceNotifiesTheFirstAndExitsBeforeAnyWindow) {
  platform::SingleInstance first;
  ASSERT_EQ(first.Acquire(mRuntime.Path(), "StartUpTest"), platform::SingleInstance::Outcome::kFirst);
  StartUpApp app;
  testing::internal::CaptureStderr();
  try {
    app.StartUp(false);
    ADD_FAILURE() << "start-up went on";
  } catch (const ExitCalled& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  // The copy says why it ends, in one line.
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, app.mProductName + " is already running: its window is brought to the front and this copy ends.\n");
  EXPECT_EQ(app.mLog, "PreStartUp ReadSettings ParseCommandLine ");
  EXPECT_EQ(first.PollNotifications(), 1);
}

TEST_F(StartUpTest, ScreenSaverRunsBesideAnotherInstance) {
  platform::SingleInstance first;
  ASSERT_EQ(first.Acquire(mRuntime.Path(), "StartUpTest"), platform::SingleInstance::Outcome::kFirst);
  StartUpApp app;
  app.mAsScreenSaver = true;
  app.StartUp(false);
  EXPECT_TRUE(app.mStartUpDone);
  EXPECT_EQ(first.PollNotifications(), 0);
  EXPECT_EQ(app.GetCursorKind(), 12) << "the screen saver hides the cursor";
}

TEST_F(StartUpTest, UnreadableDemoShowsTheErrorAndExits) {
  StartUpApp app;
  app.mAsDemoPlayer = true;
  app.mDemoFileName = (std::filesystem::path(mRuntime.Path()) / "missing.dmo").string();
  try {
    app.StartUp(false);
    FAIL() << "start-up went on";
  } catch (const ExitCalled& exit) {
    EXPECT_EQ(exit.code, 1) << "a fatal error";
  }
  EXPECT_FALSE(app.mPlayingDemo);
  EXPECT_EQ(app.mErrors.size(), 1u);
  EXPECT_EQ(app.mLog.find("CreateMainWindow"), std::string::npos);
}

TEST_F(StartUpTest, ShutDownObjectOnlyRecordsTheThread) {
  StartUpApp app;
  app.Shutdown();
  app.StartUp(false);
  EXPECT_EQ(app.mLog, "");
  EXPECT_EQ(app.mMainThreadId, std::this_thread::get_id());
  app.Run();
  EXPECT_FALSE(app.mStartUpDone);
}

platform::Window* MakeWideDesktopWindow() {
  auto* window = new platform::WindowHeadless();
  window->mDesktopWidth = 2560;
  window->mDesktopHeight = 1440;
  return window;
}

// Full screen scales the window's picture to the desktop and never changes
// the display's mode: a desktop of any size has it.
TEST(AppConstruction, LargeDesktopKeepsFullScreen) {
  ScopedMainWindowFactory factory(&MakeWideDesktopWindow);
  OrvoAppBase app;
  EXPECT_EQ(app.mDesktopWidth, 2560);
  EXPECT_FALSE(app.mFullScreenRefused);
}

TEST(AppConstruction, DefaultTextsAndTimesAreSet) {
  ScopedMainWindowFactory factory(&MakeHeadlessWindow);
  OrvoAppBase app;
  EXPECT_EQ(app.GetUiString("DIALOG_BUTTON_CANCEL", L"x"), L"CANCEL");
  EXPECT_EQ(app.GetUiString("UP_TO_DATE_TITLE", L"x"), L"Up to Date");
  EXPECT_EQ(app.mDemoFileName, "orvoapp.dmo");
  EXPECT_EQ(app.mNextDrawTick.load(), app.mTimeLoaded);
  EXPECT_EQ(gCrashApp, &app);
}

// ---- Threads ----

std::atomic<bool> gLoadingEntered{false};
std::atomic<bool> gLoadingFinished{false};

// Loading that takes a while and uses the application's managers at the end.
class SlowLoadingApp : public OrvoAppBase {
 public:
  void LoadingThreadProc() override {
    gLoadingEntered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    mWidgetManager->MarkAllDirty();
    mLoadingTasksDone = mLoadingTaskCount.load();
    gLoadingFinished = true;
  }
};

TEST(AppThreads, RunOnAShutDownObjectWaitsForTheLoadingThread) {
  ScopedMainWindowFactory factory(&MakeHeadlessWindow);
  gLoadingFinished = false;
  SlowLoadingApp app;
  app.StartLoadingThread();
  app.Shutdown();
  app.Run();
  EXPECT_TRUE(gLoadingFinished.load()) << "Run returned while loading went on";
}

TEST(AppThreads, DestructionWaitsForTheLoadingThreadFirst) {
  ScopedMainWindowFactory factory(&MakeHeadlessWindow);
  gLoadingEntered = false;
  gLoadingFinished = false;
  {
    auto app = std::make_unique<SlowLoadingApp>();
    app->StartLoadingThread();
    // The loading work has begun (and uses the widget manager at its end)
    // when the object is deleted.
    while (!gLoadingEntered.load()) std::this_thread::yield();
  }
  EXPECT_TRUE(gLoadingFinished.load());
}

// Runs a few real updates, then shuts down from the loading thread.
class RunningApp : public OrvoAppBase {
 public:
  void LoadingThreadProc() override {
    mLoadingTaskCount = 3;
    for (int i = 0; i < 3; ++i) ++mLoadingTasksDone;
  }
  void LoadingThreadCompleted() override {
    mCompletedOnThread = std::this_thread::get_id();
    ++mCompletedCalls;
  }
  void UpdateFrames() override {
    OrvoAppBase::UpdateFrames();
    if (mUpdateCount == 20) {
      std::thread other([this] { Shutdown(); });
      other.join();
    }
  }
  void PostRun() override { ++mPostRunCalls; }

  std::thread::id mCompletedOnThread;
  int mCompletedCalls = 0;
  int mPostRunCalls = 0;
};

TEST(AppThreads, RunStartsTheThreadsAndEndsOnAShutDownFromElsewhere) {
  ScopedMainWindowFactory factory(&MakeHeadlessWindow);
  RunningApp app;
  app.mMainThreadId = std::this_thread::get_id();
  app.mStartLoadingOnRun = true;
  app.Run();
  EXPECT_TRUE(app.mShutdown.load());
  EXPECT_GE(app.mUpdateCount, 20);
  EXPECT_TRUE(app.mLoadingDone.load());
  EXPECT_TRUE(app.mLoadingCompleted.load());
  EXPECT_EQ(app.mCompletedCalls, 1);
  EXPECT_EQ(app.mCompletedOnThread, std::this_thread::get_id()) << "completion is heard on the main thread";
  EXPECT_FALSE(app.mCursorThreadRunning.load()) << "shut-down waited for the cursor thread";
  EXPECT_FALSE(app.mYieldToLoading);
  EXPECT_EQ(app.mPostRunCalls, 1);
}

}  // namespace
}  // namespace Orvo
