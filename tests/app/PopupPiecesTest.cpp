/*
 * Checks four small parts of the application: the string table, the answers of message boxes, the
 * screensaver's input filter and its error log. The message box tests check the rules on flags
 * first, then show boxes answered without a display or by an installed handler. The screensaver
 * tests feed messages built by Msg and MoveTo into a ScreenSaverInput, which remembers earlier
 * ones, so the order of calls within a test matters. The log is checked by reading its file back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/settings/ScreenSaver.h"
#include "app/settings/UiStrings.h"
#include "platform/window/MessageBox.h"
#include "tests/app/ScrErrorLines.h"
#include "tests/platform/TempFolder.h"

namespace Orvo {
namespace {

using platform_test::ScopedEnv;
using platform_test::TempFolder;

// Before RegisterDefaults the caller's fallback comes back; afterwards the registered text wins
// over it. An id such as kUiFatalError carries its own default, so it answers although Has is
// false, until Set overrides it.
TEST(UiStrings, RegisteredDefaultsAndReplacements) {
  UiStringTable table;
  EXPECT_EQ(table.Get("DIALOG_BUTTON_OK", L"fallback"), L"fallback");
  table.RegisterDefaults();
  EXPECT_EQ(table.Get("DIALOG_BUTTON_OK", L"x"), L"OK");
  EXPECT_EQ(table.Get("DIALOG_BUTTON_CANCEL", L"x"), L"CANCEL");
  EXPECT_EQ(table.Get("UPDATE_CHECK_TITLE", L"x"), L"Update Check");
  EXPECT_EQ(table.Get("NEW_VERSION_BODY", L"x"),
            L"There is an update available for this product.  Would you like to visit the web site to download it?");
  // Looked-up ids are not registered: their defaults come with the lookup.
  EXPECT_FALSE(table.Has("FATAL_ERROR"));
  EXPECT_EQ(table.Get(kUiFatalError), L"FATAL ERROR");
  EXPECT_EQ(table.Get(kUiInvalidCommandLineParam), L"Invalid command line parameter: ");
  table.Set("FATAL_ERROR", L"Fehler");
  EXPECT_EQ(table.Get(kUiFatalError), L"Fehler");
  table.Set("FATAL_ERROR", L"Erreur");
  EXPECT_EQ(table.Get(kUiFatalError), L"Erreur");
  // Ids compare exactly.
  EXPECT_EQ(table.Get("fatal_error", L"default"), L"default");
}

// byDefault is the answer of the preselected button, dismissed the answer when the box is closed
// without a choice. A yes/no box has no cancel button, so dismissal gives IDNO whatever the
// default: with MB_DEFBUTTON3 the default falls back to IDYES, yet dismissal still gives IDNO.
TEST(MessageBoxRules, ButtonsDefaultsAndDismissal) {
  using namespace platform;
  struct Case {
    uint32_t flags;
    size_t buttons;
    int32_t byDefault;
    int32_t dismissed;
  };
  const Case cases[] = {
      {MB_OK, 1, IDOK, IDOK},
      {MB_OK | MB_ICONERROR, 1, IDOK, IDOK},
      {MB_OKCANCEL, 2, IDOK, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, 2, IDYES, IDNO},
      {MB_YESNO | MB_DEFBUTTON2, 2, IDNO, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, 3, IDCANCEL, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON3, 2, IDYES, IDNO},  // beyond the set: the first
      {MB_RETRYCANCEL, 2, IDRETRY, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, 3, IDRETRY, IDRETRY},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageBoxButtons(c.flags).size(), c.buttons) << c.flags;
    EXPECT_EQ(DefaultMessageBoxAnswer(c.flags), c.byDefault) << c.flags;
    EXPECT_EQ(DismissedMessageBoxAnswer(c.flags), c.dismissed) << c.flags;
  }
  EXPECT_EQ(IDYES, 6);
  EXPECT_EQ(IDNO, 7);
}

TEST(MessageBoxRules, WithoutADisplayTheBoxGoesToStderrAndTakesItsDefault) {
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  EXPECT_FALSE(platform::MessageBoxDisplayAvailable());
  platform::MessageBoxRequest request{"Keep it?\r\nSay so.", "Question", platform::MB_YESNO | platform::MB_DEFBUTTON2};
  // The carriage return and the line feed each leave a space, hence the two spaces after the
  // question mark, and the message stays on one line. MB_DEFBUTTON2 preselects the second button,
  // so the line says No.
  EXPECT_EQ(platform::HeadlessMessageBoxLine(request), "Silvaquen: Question: Keep it?  Say so. [answered No]\n");
  testing::internal::CaptureStderr();
  const int32_t answer = platform::ShowMessageBox(request);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, platform::IDNO);
  EXPECT_EQ(err, "Silvaquen: Question: Keep it?  Say so. [answered No]\n");
}

TEST(MessageBoxRules, NoDisplayVariableMeansNoDisplay) {
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnv x11("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  EXPECT_FALSE(platform::MessageBoxDisplayAvailable());
}

TEST(MessageBoxRules, AnInstalledHandlerAnswers) {
  std::string seen;
  platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& r) {
    seen = r.caption + "|" + r.text;
    return static_cast<int32_t>(platform::IDYES);
  });
  EXPECT_EQ(platform::ShowMessageBox({"text", "caption", platform::MB_YESNO}), platform::IDYES);
  EXPECT_EQ(seen, "caption|text");
  // The handler outlives this test unless it is removed, and it holds a reference to the local
  // string seen; a later box would write to a dead object.
  platform::SetMessageBoxHandler({});
}

platform::Message Msg(uint32_t id, uint64_t w = 0, int64_t l = 0) {
  platform::Message m;
  m.mWindow = platform::kMainWindowId;
  m.mMessage = id;
  m.mWParam = w;
  m.mLParam = l;
  return m;
}

platform::Message MoveTo(int32_t x, int32_t y) {
  return Msg(platform::WM_MOUSEMOVE, 0, platform::MakePointLParam(x, y));
}

constexpr uint32_t kWmCreate = 0x0001;
constexpr uint32_t kWmSysCommand = 0x0112;

// The third argument is the time since a monitor power change, -1 when there was none; the last
// two give the pointer's position, taken up at the create message. From the start at (100, 100),
// the moves to x = 101, 102 and 103 count as one to three and are swallowed, the repeated 103 does
// not count, and 110 is the fourth and closes.
TEST(ScreenSaverInputRules, FourthDistinctPointerPositionCloses) {
  ScreenSaverInput input;
  input.OnMessage(Msg(kWmCreate), true, -1, 100, 100);
  // The same position again is no move.
  ScreenSaverVerdict v = input.OnMessage(MoveTo(100, 100), true, -1, 0, 0);
  EXPECT_TRUE(v.handled);
  EXPECT_FALSE(v.close);
  EXPECT_EQ(input.GetMoveCount(), 0);
  for (int i = 1; i <= 3; ++i) {
    v = input.OnMessage(MoveTo(100 + i, 100), true, -1, 0, 0);
    EXPECT_TRUE(v.handled) << i;
    EXPECT_EQ(v.result, 0);
    EXPECT_FALSE(v.close) << i;
  }
  v = input.OnMessage(MoveTo(103, 100), true, -1, 0, 0);  // no new position
  EXPECT_FALSE(v.close);
  v = input.OnMessage(MoveTo(110, 100), true, -1, 0, 0);
  // The closing message is not swallowed: it is left to normal handling, unlike the moves before
  // it.
  EXPECT_FALSE(v.handled);
  EXPECT_TRUE(v.close);
  EXPECT_TRUE(input.IsBusy());
  // Once closing, nothing more is intercepted.
  v = input.OnMessage(Msg(platform::WM_CLOSE), true, -1, 0, 0);
  EXPECT_FALSE(v.handled);
  EXPECT_FALSE(v.close);
}

TEST(ScreenSaverInputRules, KeysButtonsAndDeactivationCloseAtOnce) {
  const platform::Message closing[] = {Msg(platform::WM_KEYDOWN, 'A'), Msg(platform::WM_SYSKEYDOWN, 0x12),
                                       Msg(platform::WM_LBUTTONDOWN), Msg(platform::WM_RBUTTONDOWN),
                                       Msg(platform::WM_MBUTTONDOWN), Msg(platform::WM_CLOSE),
                                       Msg(platform::WM_ACTIVATEAPP, 0)};
  for (const platform::Message& m : closing) {
    // Each message needs a fresh object, because once one has asked to close, the same object
    // gives no further close verdict.
    ScreenSaverInput input;
    EXPECT_TRUE(input.OnMessage(m, true, -1, 0, 0).close) << m.mMessage;
  }
  ScreenSaverInput input;
  EXPECT_FALSE(input.OnMessage(Msg(platform::WM_ACTIVATEAPP, 1), true, -1, 0, 0).close);
  EXPECT_FALSE(input.OnMessage(Msg(platform::WM_KEYUP, 'A'), true, -1, 0, 0).close);
  EXPECT_FALSE(input.OnMessage(Msg(platform::WM_TIMER), true, -1, 0, 0).close);
  // Only the main window's input ends the screensaver.
  EXPECT_FALSE(input.OnMessage(Msg(platform::WM_KEYDOWN, 'A'), false, -1, 0, 0).close);
}

TEST(ScreenSaverInputRules, WindowSwitchingCommandsAreSwallowed) {
  ScreenSaverInput input;
  // 0xF142 differs from 0xF140 only in its low four bits, which Windows reserves for itself in
  // this parameter, so both must be treated alike.
  for (uint64_t command : {0xF040u, 0xF050u, 0xF060u, 0xF140u, 0xF142u}) {
    const ScreenSaverVerdict v = input.OnMessage(Msg(kWmSysCommand, command), true, -1, 0, 0);
    EXPECT_TRUE(v.handled) << command;
    EXPECT_FALSE(v.close);
  }
  EXPECT_FALSE(input.OnMessage(Msg(kWmSysCommand, 0xF170), true, -1, 0, 0).handled);  // monitor power
}

TEST(ScreenSaverInputRules, MonitorPowerChangeGivesOneSecondOfGrace) {
  ScreenSaverInput input;
  for (int i = 1; i <= 3; ++i) input.OnMessage(MoveTo(i, 0), true, -1, 0, 0);
  // Three moves are already counted, so this one would close without the grace. 999 ms is the last
  // value inside it; the second object below shows that at 1000 ms moves count again and the
  // fourth one closes.
  EXPECT_FALSE(input.OnMessage(MoveTo(50, 0), true, 999, 0, 0).close);
  EXPECT_FALSE(input.OnMessage(Msg(platform::WM_CLOSE), true, 10, 0, 0).close);
  // A key is never the system's own.
  EXPECT_TRUE(input.OnMessage(Msg(platform::WM_KEYDOWN, 'A'), true, 10, 0, 0).close);
  ScreenSaverInput later;
  for (int i = 1; i <= 4; ++i) later.OnMessage(MoveTo(i, 0), true, 1000, 0, 0);
  EXPECT_TRUE(later.IsBusy());
}

// A file that is missing or cannot be opened reads as an empty string, so a caller sees it as no
// lines.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ScreenSaverLog, FirstLineOfARunReplacesTheFileLaterOnesAppend) {
  EXPECT_EQ(ScreenSaverErrorLog::FormatLine("Failed", 9, 5, 3, 123456u), "Failed 09:05:03 123456\n");
  TempFolder folder;
  const std::string path = folder / "ScrError.txt";
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the log first writes.
  std::ofstream(path) << "old run\n";
  ScreenSaverErrorLog log(path);
  log.Append("first error", 100);
  // This tick count is above 2147483647, the largest signed 32-bit value, so it would come out
  // negative if it were formatted as signed. Two lines in the file, not three, show that the old
  // run's line is gone.
  log.Append("second error", 4000000000u);
  const std::vector<std::string> lines = test::Lines(ReadText(path));
  ASSERT_EQ(lines.size(), 2u) << ReadText(path);
  EXPECT_TRUE(test::IsScrErrorLine(lines[0], "first error", "100")) << lines[0];
  EXPECT_TRUE(test::IsScrErrorLine(lines[1], "second error", "4000000000")) << lines[1];
}

// Append has nothing to report a failure with here, so the test passes as long as the call returns
// without a crash or an exception.
TEST(ScreenSaverLog, UnwritableFileIsIgnored) {
  ScreenSaverErrorLog log("/nonexistent-folder/ScrError.txt");
  log.Append("lost", 1);
  SUCCEED();
}

}  // namespace
}  // namespace Orvo
