/*
 * Checks how the application reads its command line and what follows from it: the demo file and
 * mode, the numbered recording and playback files, the switches that end the program, and also the
 * product version, data folder and URL opening. Most cases feed a line to SplitCommandLine and
 * then look at the application's public fields. The fixture gives each test an empty working
 * folder and a separate data folder, so the resulting path shows which of the two was chosen.
 * Lines that must end the program run as death tests in a child process.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "core/util/StringUtils.h"
#include "platform/files/Paths.h"
#include "tests/platform/TempFolder.h"

namespace Orvo {
namespace {

using platform_test::ScopedEnv;
using platform_test::TempFolder;
namespace fs = std::filesystem;

// Notes the refused addresses and still runs the base handling, so the state changes made there
// can be tested too.
class UrlApp : public OrvoAppBase {
 public:
  void UrlOpenFailed(const std::string& url) override {
    mFailed.push_back(url);
    OrvoAppBase::UrlOpenFailed(url);
  }
  std::vector<std::string> mFailed;
};

// Runs in a working folder of its own; the data folder is another one.
class AppCommandLine : public ::testing::Test {
 protected:
  // The members are built before this body runs: the old folder is noted before the switch, and
  // mApp is constructed before either folder is changed.
  AppCommandLine() : mOldDir(fs::current_path()) {
    fs::current_path(mWork.Path());
    SetAppDataFolder(mData.Path() + "/");
  }
  ~AppCommandLine() override {
    // Must happen here, because the temporary folders are destroyed after this body and the
    // process should have left them by then.
    fs::current_path(mOldDir);
    SetAppDataFolder("");
  }
  // A relative name lands in the working folder; pass it through Data() to reach the other one.
  void Touch(const std::string& name) { std::ofstream(name) << "x"; }
  std::string Data(const std::string& name) const { return mData.Path() + "/" + name; }

  fs::path mOldDir;
  TempFolder mWork;
  TempFolder mData;
  UrlApp mApp;
};

// The rows pin the precedence: the name from -play beats the one from -demofile, and the later of
// -play and -record sets the mode. A relative name from -demofile moves to the data folder, while
// an absolute one stays as given.
TEST_F(AppCommandLine, DemoSwitchesChooseTheFileAndTheMode) {
  struct Case {
    const char* line;
    const char* file;  // "@" stands for the data folder
    bool recording;
    bool playing;
  };
  const Case cases[] = {
      {"-play=b.dmo", "b.dmo", false, true},
      {"-demofile=a.dmo -play=b.dmo", "b.dmo", false, true},
      {"-demofile=a.dmo -record", "@a.dmo", true, false},
      {"-record", "orvoapp.dmo", true, false},
      {"-demofile=\"my demo.dmo\"", "@my demo.dmo", false, false},
      {"-demofile=/tmp/abs.dmo", "/tmp/abs.dmo", false, false},
      {"-play=b.dmo -record", "b.dmo", true, false},
      {"-record -play=b.dmo", "b.dmo", false, true},
  };
  for (const Case& c : cases) {
    // A new application for each row, since the flags and the name from one line would carry over
    // into the next.
    UrlApp app;
    app.SplitCommandLine(c.line);
    std::string file = c.file;
    if (file[0] == '@') file = Data(file.substr(1));
    EXPECT_EQ(app.mDemoFileName, file) << c.line;
    EXPECT_EQ(app.mRecordingDemo, c.recording) << c.line;
    EXPECT_EQ(app.mPlayingDemo, c.playing) << c.line;
  }
}

// A recording made with -record lands in the data folder under its name;
// -play with that name finds it there unless the game's folder has one.
TEST_F(AppCommandLine, PlayFindsARecordingByTheNameItWasWrittenUnder) {
  struct Case {
    const char* line;
    std::vector<std::string> work;  // files in the working folder
    std::vector<std::string> data;  // files in the data folder
    const char* file;               // "@" stands for the data folder
  };
  // A file in the working folder wins over one in the data folder. When neither exists the name is
  // left as it was given.
  const Case cases[] = {
      {"-play=rec.dmo", {}, {"rec.dmo"}, "@rec.dmo"},
      {"-play=rec.dmo", {"rec.dmo"}, {"rec.dmo"}, "rec.dmo"},
      {"-play=rec.dmo", {"rec.dmo"}, {}, "rec.dmo"},
      {"-play=missing.dmo", {}, {}, "missing.dmo"},
      {"-play=/tmp/silva_no_such_demo.dmo", {}, {}, "/tmp/silva_no_such_demo.dmo"},
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.work) Touch(name);
    for (const std::string& name : c.data) Touch(Data(name));
    UrlApp app;
    app.SplitCommandLine(c.line);
    std::string file = c.file;
    if (file[0] == '@') file = Data(file.substr(1));
    EXPECT_EQ(app.mDemoFileName, file) << c.line << " work " << c.work.size() << " data " << c.data.size();
    EXPECT_TRUE(app.mPlayingDemo);
    // The next row uses the same names, so leftovers would change which folder wins.
    for (const std::string& name : c.work) fs::remove(name);
    for (const std::string& name : c.data) fs::remove(Data(name));
  }
}

// What -record writes is what -play reads back.
TEST_F(AppCommandLine, RecordedNameIsPlayable) {
  UrlApp recorder;
  recorder.SplitCommandLine("-record -demofile=walk.dmo");
  ASSERT_TRUE(recorder.mRecordingDemo);
  // Stands in for the recording itself: -play looks on the disk, so the file has to exist under
  // the name the recorder chose.
  Touch(recorder.mDemoFileName);
  UrlApp player;
  player.SplitCommandLine("-play=walk.dmo");
  EXPECT_EQ(player.mDemoFileName, recorder.mDemoFileName);
}

TEST_F(AppCommandLine, ScreensaverChangedirAndCrashAreKnown) {
  // The quotes keep the blank inside the value; they are not part of the result.
  mApp.SplitCommandLine("-screensaver -changedir=\"/srv/my game\"");
  EXPECT_TRUE(mApp.mScreenSaverMode);
  EXPECT_EQ(mApp.mChangeDirTarget, "/srv/my game");
  EXPECT_DEATH(mApp.SplitCommandLine("-crash"), "");  // a fault (the sanitizer build reports it and exits)
}

// With files 1, 2 and 7 and a ring of two, file 1 is deleted and file 2 stays. The new number is
// the highest plus one, so 7 leads to 8 and the gap from 3 to 6 is not filled.
TEST_F(AppCommandLine, RecordingRingDeletesTheOldestAndRecordsIntoTheNext) {
  Touch("orvoapp1.dmo");
  Touch("orvoapp2.dmo");
  Touch("orvoapp7.dmo");
  mApp.SplitCommandLine("-recnum=2");
  EXPECT_FALSE(fs::exists("orvoapp1.dmo"));
  EXPECT_TRUE(fs::exists("orvoapp2.dmo"));
  EXPECT_EQ(mApp.mDemoFileName, Data("orvoapp8.dmo"));
  EXPECT_TRUE(mApp.mRecordingDemo);
  EXPECT_FALSE(mApp.mPlayingDemo);
}

TEST_F(AppCommandLine, RingSizeThatIsNoNumberIsFive) {
  for (const char* name : {"orvoapp1.dmo", "orvoapp2.dmo", "orvoapp3.dmo", "orvoapp4.dmo"}) Touch(name);
  mApp.SplitCommandLine("-recnum=x");
  EXPECT_TRUE(fs::exists("orvoapp1.dmo"));  // four files: the ring of five is not full
  // The fifth file fills the ring, so the next call deletes file 1 and records into 5 + 1 = 6.
  Touch("orvoapp5.dmo");
  mApp.SplitCommandLine("-recnum=0");
  EXPECT_FALSE(fs::exists("orvoapp1.dmo"));
  EXPECT_EQ(mApp.mDemoFileName, Data("orvoapp6.dmo"));
}

// The newest file is 4 and n means 4 - (n - 1), so 3 gives file 2, even though that file does not
// exist. Text that is no number and negative numbers act like 1.
TEST_F(AppCommandLine, PlaybackRingCountsBackFromTheNewest) {
  Touch("orvoapp3.dmo");
  Touch("orvoapp4.dmo");
  const std::pair<const char*, const char*> cases[] = {
      {"-playnum=3", "orvoapp2.dmo"}, {"-playnum=1", "orvoapp4.dmo"}, {"-playnum=x", "orvoapp4.dmo"},
      {"-playnum=-5", "orvoapp4.dmo"}, {"-playnum=2", "orvoapp3.dmo"}};
  for (const auto& [line, file] : cases) {
    UrlApp app;
    app.SplitCommandLine(line);
    EXPECT_EQ(app.mDemoFileName, file) << line;  // not placed in the data folder
    EXPECT_TRUE(app.mPlayingDemo);
    EXPECT_FALSE(app.mRecordingDemo);
  }
  EXPECT_TRUE(fs::exists("orvoapp3.dmo"));  // playing deletes nothing
}

TEST_F(AppCommandLine, EmptyPlayNameEndsTheProgram) {
  // The dummy driver lets SDL start without a display when the fatal error is reported.
  ScopedEnv headless("SDL_VIDEODRIVER", "dummy");
  EXPECT_EXIT(mApp.SplitCommandLine("-play="), testing::ExitedWithCode(1), "FATAL ERROR: Empty demo filename");
}

TEST_F(AppCommandLine, UnknownKeysEndTheProgramNamingTheKey) {
  ScopedEnv headless("SDL_VIDEODRIVER", "dummy");
  // The valid switch in front does not hide the unknown one. The last argument is a regular
  // expression, hence the escaped bracket.
  EXPECT_EXIT(mApp.SplitCommandLine("-record -foo=1"), testing::ExitedWithCode(1),
              "Invalid command line parameter: -foo \\[");
  // Switches are case-sensitive: -record is known, -Record is not.
  EXPECT_EXIT(mApp.SplitCommandLine("-Record"), testing::ExitedWithCode(1), "parameter: -Record");
  // The text before the key comes from the UI strings, so a translation replaces it.
  mApp.SetUiString("INVALID_COMMANDLINE_PARAM", L"Unbekannt: ");
  EXPECT_EXIT(mApp.SplitCommandLine("-x"), testing::ExitedWithCode(1), "Unbekannt: -x");
}

TEST_F(AppCommandLine, NumbersBeyond32BitsAreRefusedNamingTheSwitch) {
  ScopedEnv headless("SDL_VIDEODRIVER", "dummy");
  struct Case {
    const char* line;
    const char* key;
  };
  // The values lie just outside or far outside the signed 32-bit range, whose largest number is
  // 2147483647. 4294967301 is 2^32 + 5 and would pass for 5 if its upper bits were cut off.
  const Case cases[] = {
      {"-playnum=-9223372036854775808", "-playnum"},  // once overflowed a subtraction
      {"-playnum=99999999999999999999", "-playnum"},
      {"-playnum=2147483648", "-playnum"},
      {"-recnum=-2147483649", "-recnum"},
      {"-recnum=4294967301", "-recnum"},  // once clamped to a ring of 2147483647
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(mApp.SplitCommandLine(c.line), testing::ExitedWithCode(1),
                std::string("Invalid command line parameter: ") + c.key)
        << c.line;
  }
  // The extremes that fit, and text that is no number, are taken as before.
  Touch("orvoapp4.dmo");
  UrlApp app;
  app.SplitCommandLine("-playnum=2147483647");
  // 4 - (2147483647 - 1) is -2147483642, and the name carries that negative number.
  EXPECT_EQ(app.mDemoFileName, "orvoapp" + std::to_string(4 - 2147483646LL) + ".dmo");
  // The later -recnum turns playback into recording; with file 4 as the newest, the next is 5.
  app.SplitCommandLine("-playnum=-2147483648 -recnum=x");
  EXPECT_TRUE(app.mRecordingDemo);
  EXPECT_EQ(app.mDemoFileName, Data("orvoapp5.dmo"));
}

// A death test in the threadsafe style runs the test program again with
// switches of its own, which are unknown to the application. Without the
// fixture: the child ends in the exit, so folders it made would stay behind.
TEST(AppProcessCommandLine, TheProcessCommandLineIsRead) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScopedEnv headless("SDL_VIDEODRIVER", "dummy");
  UrlApp app;
  // The first switch the child meets is one of the test library's, so the message names a key that
  // starts with --gtest.
  EXPECT_EXIT(app.ParseCommandLine(), testing::ExitedWithCode(1), "Invalid command line parameter: --gtest");
}

TEST_F(AppCommandLine, ProductVersionIsTheProgramsOwn) {
  EXPECT_EQ(mApp.GetProductVersion(platform::ExecutablePath()), "1.0");
  EXPECT_EQ(mApp.mProductVersion, "1.0");  // asked for at construction
  // A file that exists but holds no version gives the same empty text as a missing file or an
  // empty name.
  Touch("other.exe");
  EXPECT_EQ(mApp.GetProductVersion("other.exe"), "");
  EXPECT_EQ(mApp.GetProductVersion("missing.exe"), "");
  EXPECT_EQ(mApp.GetProductVersion(""), "");
}

TEST_F(AppCommandLine, DataFolderFollowsXdgAndTakesTheDemoFile) {
  ScopedEnv xdg("XDG_DATA_HOME", mData.Path().c_str());
  mApp.mCompanyName = "Maker";
  mApp.mProductName = "Game";
  mApp.mDemoFileName = "orvoapp.dmo";
  // The company and product names form the path below the XDG folder, so they must be set before
  // this call. It creates the folders and moves the bare demo name into them.
  mApp.SetupAppDataFolder();
  const std::string folder = mData.Path() + "/Maker/Game/";
  EXPECT_EQ(GetAppDataFolder(), folder);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(mApp.mDemoFileName, folder + "orvoapp.dmo");
}

TEST_F(AppCommandLine, UrlsOpenOnceAndRefusedOnesFail) {
  // Sets up an opening that is already under way, with a recognisable tick that a second start
  // would overwrite.
  mApp.mUrlOpenPending = true;
  mApp.mPendingUrl = "https://example.com/";
  mApp.mUrlOpenTick = 1234;
  EXPECT_TRUE(mApp.OpenUrl("https://example.com/", true));
  EXPECT_EQ(mApp.mUrlOpenTick, 1234u);  // nothing new started
  EXPECT_FALSE(mApp.mShutdownAfterUrl);

  // A refused address reports the failure through the hook and also ends the opening that was
  // pending.
  EXPECT_FALSE(mApp.OpenUrl("file:///etc/passwd", true));
  EXPECT_EQ(mApp.mFailed, std::vector<std::string>{"file:///etc/passwd"});
  EXPECT_FALSE(mApp.mUrlOpenPending);

  mApp.mUrlOpenPending = true;
  // With this flag set, the report that the address was opened shuts the application down.
  mApp.mShutdownAfterUrl = true;
  mApp.UrlOpened("https://example.com/");
  EXPECT_FALSE(mApp.mUrlOpenPending);
  EXPECT_TRUE(mApp.mShutdown);
}

}  // namespace
}  // namespace Orvo
