// The screensaver's input state lives as long as the process, as the
// screensaver does: each case needs a process of its own.
// Test each case alone
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "platform/system/FakeClock.h"
#include "platform/window/MessageBox.h"
#include "tests/app/ScrErrorLines.h"
#include "tests/app/widgets/DialogFakes.h"
#include "tests/platform/TempFolder.h"

namespace Orvo::test {
namespace {

using platform_test::TempFolder;
namespace fs = std::filesystem;

// Records every box instead of showing it.
class BoxRecorder {
 public:
  // Installs a handler for the whole process that points back to this recorder and gives the same
  // answer to each box.
  explicit BoxRecorder(int32_t answer = platform::IDOK) {
    platform::SetMessageBoxHandler([this, answer](const platform::MessageBoxRequest& request) {
      mBoxes.push_back(request);
      return answer;
    });
  }
  // The handler holds this object's address, so it has to be taken out before the object goes.
  ~BoxRecorder() { platform::SetMessageBoxHandler({}); }
  std::vector<platform::MessageBoxRequest> mBoxes;
};

TEST(AppPopups, FatalErrorsUseTheirUiStringAsCaption) {
  BoxRecorder boxes;
  OrvoAppBase app;
  // No caption has been set yet, so this box shows the default one; the next box shows the
  // replacement.
  app.ShowError("Disk full");
  app.SetUiString("FATAL_ERROR", L"Schwerer Fehler");
  app.ShowErrorWide(L"Plattenplatz \u00fcberschritten");
  ASSERT_EQ(boxes.mBoxes.size(), 2u);
  EXPECT_EQ(boxes.mBoxes[0].caption, "FATAL ERROR");
  EXPECT_EQ(boxes.mBoxes[0].text, "Disk full");
  EXPECT_EQ(boxes.mBoxes[0].flags, platform::MB_OK | platform::MB_ICONERROR);
  EXPECT_EQ(boxes.mBoxes[1].caption, "Schwerer Fehler");
  // The literal is split because the letters b and e after \xbc are hex digits and would be read
  // as part of the escape.
  EXPECT_EQ(boxes.mBoxes[1].text,
            "Plattenplatz \xc3\xbc"
            "berschritten");
  app.Shutdown();
  app.ShowError("too late");
  EXPECT_EQ(boxes.mBoxes.size(), 2u);  // no boxes once shutting down
}

TEST(AppPopups, MessageBoxesPassTheirAnswerAndNarrowTextIsWindows1252) {
  BoxRecorder boxes(platform::IDNO);
  OrvoAppBase app;
  // Byte E9 is an e with acute accent in Windows-1252, which is C3 A9 in the UTF-8 text that the
  // box receives.
  EXPECT_EQ(app.MessageBoxNarrow("Caf\xe9?", "Q", platform::MB_YESNO), platform::IDNO);
  ASSERT_EQ(boxes.mBoxes.size(), 1u);
  EXPECT_EQ(boxes.mBoxes[0].text, "Caf\xc3\xa9?");
  EXPECT_EQ(app.MessageBoxWide(L"x", L"y", platform::MB_YESNO), platform::IDNO);
}

TEST(AppPopups, AManifestThatCannotBeReadEndsTheProgramWithItsError) {
  platform_test::ScopedEnv headless("SDL_VIDEODRIVER", "dummy");
  OrvoAppBase app;
  // The check runs in a child process, which must exit with code 1 and write an error that
  // mentions the manifest.
  EXPECT_EXIT(app.LoadResourceManifest("no/such/manifest.xml"), testing::ExitedWithCode(1), "FATAL ERROR: .*manifest");
}

TEST(AppPopups, UiStringsStartWithTheEnglishDefaults) {
  OrvoAppBase app;
  // The second argument is a fallback for unknown keys; a question mark in the result would mean
  // that the default is missing.
  EXPECT_EQ(app.GetUiString("DIALOG_BUTTON_OK", L"?"), L"OK");
  EXPECT_EQ(app.GetUiString("UP_TO_DATE_BODY", L"?"), L"There are no updates available for this product at this time.");
  EXPECT_EQ(app.GetUiString("NEVER_SET", L"the caller's default"), L"the caller's default");
  app.SetUiString("DIALOG_BUTTON_OK", L"Ja");
  EXPECT_EQ(app.GetUiString("DIALOG_BUTTON_OK", L"?"), L"Ja");
}

// Puts the application into screensaver mode inside a temporary folder, where its error file then
// lands. The destructor goes back to the old folder before the temporary one is destroyed.
class ScreensaverApp : public ::testing::Test {
 protected:
  ScreensaverApp() : mOldDir(fs::current_path()) {
    fs::current_path(mWork.Path());
    mApp.mScreenSaverMode = true;
  }
  ~ScreensaverApp() override { fs::current_path(mOldDir); }
  // A file that does not exist reads as empty text.
  std::string Log() const {
    std::ifstream in(mWork / "ScrError.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path mOldDir;
  TempFolder mWork;
  OrvoAppBase mApp;
};

TEST_F(ScreensaverApp, ErrorsBecomeLinesOfScrErrorTxt) {
  BoxRecorder boxes;
  // Old content that the first error must replace, while the later errors are appended: three
  // lines are expected, not four.
  std::ofstream(mWork / "ScrError.txt") << "from an earlier run\n";
  mApp.ShowError("first");
  // The caller gets IDOK although it asked a yes or no question, because no box is shown that
  // could be answered.
  EXPECT_EQ(mApp.MessageBoxNarrow("second", "caption", platform::MB_YESNO), platform::IDOK);
  mApp.ShowErrorWide(L"third \u00e9");
  EXPECT_TRUE(boxes.mBoxes.empty());
  const std::vector<std::string> lines = Lines(Log());
  ASSERT_EQ(lines.size(), 3u) << Log();
  EXPECT_TRUE(IsScrErrorLine(lines[0], "first")) << lines[0];
  EXPECT_TRUE(IsScrErrorLine(lines[1], "second")) << lines[1];
  EXPECT_TRUE(IsScrErrorLine(lines[2], "third \xc3\xa9")) << lines[2];
}

// Builds a message for the main window, with parameters of 0 unless given.
platform::Message Msg(uint32_t id, uint64_t w = 0, int64_t l = 0) {
  platform::Message m;
  m.mWindow = platform::kMainWindowId;
  m.mMessage = id;
  m.mWParam = w;
  m.mLParam = l;
  return m;
}

TEST_F(ScreensaverApp, PointerMovesAreSwallowedUntilTheFourth) {
  // Starts at -1 so that the 0 written for a swallowed message can be told apart from no write.
  int64_t result = -1;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(
        mApp.HandleScreenSaverMessage(Msg(platform::WM_MOUSEMOVE, 0, platform::MakePointLParam(i, i)), &result));
    EXPECT_EQ(result, 0);
  }
  // The fourth move is no longer swallowed, and it starts the closing.
  EXPECT_FALSE(mApp.HandleScreenSaverMessage(Msg(platform::WM_MOUSEMOVE, 0, platform::MakePointLParam(9, 9)), &result));
  // Closing: nothing is intercepted any more.
  EXPECT_FALSE(mApp.HandleScreenSaverMessage(Msg(platform::WM_SYSCOMMAND, platform::SC_CLOSE), &result));
}

TEST_F(ScreensaverApp, MonitorPowerChangeHoldsOffThePointer) {
  platform::FakeClock clock(5000);
  // Declared after the clock and so destroyed before it, which keeps the installed source from
  // outliving the clock it points to.
  platform::ScopedClockSource installed(&clock);
  int64_t result = 0;
  mApp.HandleScreenSaverMessage(Msg(platform::WM_SYSCOMMAND, platform::SC_MONITORPOWER), &result);
  // Five moves would otherwise be enough to close, but the clock stands still at the time of the
  // power message, so they do not count as a wish to leave.
  for (int i = 1; i <= 5; ++i) {
    mApp.HandleScreenSaverMessage(Msg(platform::WM_MOUSEMOVE, 0, platform::MakePointLParam(i * 10, 0)), &result);
  }
  // A message that is still intercepted shows that the screensaver has not begun to close.
  EXPECT_TRUE(mApp.HandleScreenSaverMessage(Msg(platform::WM_SYSCOMMAND, platform::SC_SCREENSAVE), &result));
  // One second later the hold is over, and a single further move closes the screensaver.
  clock.Advance(1000);
  EXPECT_FALSE(
      mApp.HandleScreenSaverMessage(Msg(platform::WM_MOUSEMOVE, 0, platform::MakePointLParam(99, 0)), &result));
  EXPECT_FALSE(mApp.HandleScreenSaverMessage(Msg(platform::WM_SYSCOMMAND, platform::SC_SCREENSAVE), &result));
}

TEST(AppCrashServices, CrashInfoLines) {
  platform::FakeClock clock(1000);
  platform::ScopedClockSource installed(&clock);
  OrvoAppBase app;
  // The load time is taken from the fake clock, so the running time below is exact.
  app.mTimeLoaded = platform::TickMs();
  app.mProductName = "Silvaquen";
  app.mProductVersion = "1.0";
  app.mWindowed = false;
  app.mMainThreadNumber = 0x2A7F;
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the extra 999 ms must be dropped and not
  // rounded up, which gives 01:02:05.
  clock.Advance(3725 * 1000 + 999);
  CrashTextBuffer<1024> info;
  app.BuildCrashInfo(info);
  // The lines end in CR LF, the thread number is printed in hexadecimal, and a window mode of
  // false reads as fullscreen.
  EXPECT_EQ(std::string(info.view()),
            "Product: Silvaquen\r\nVersion: 1.0\r\nTime Loaded: 01:02:05\r\nFullscreen: Yes\r\n"
            "Primary ThreadId: 2A7F\r\n");
  CrashTextBuffer<64> extra;
  app.GetExtraCrashText(extra);
  // The base application adds no text of its own.
  EXPECT_TRUE(extra.empty());
  app.OnCrash();
  EXPECT_TRUE(app.mCrashed);
}

}  // namespace
}  // namespace Orvo::test
