// The crash window's screens, driven without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/crash/CrashWindow.h"
#include "app/crash/CrashWindowProcess.h"
#include "app/http/HttpTransfer.h"
#include "platform/system/Socket.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <chrono>
#include <thread>

namespace Orvo {
namespace {

using Control = CrashWindow::Control;
using Screen = CrashWindow::Screen;

// Drives CrashWindow through button presses and timer calls and checks its screen, texts and
// buttons, with no event loop. FakeChannel takes the place of the network: it keeps what the
// window sends and exposes the result code, which a test sets to end a transfer and the window
// reads at its next Timer20ms. The usual path is Report, Details, Progress, then Closed or
// ConnectionFailed. Reading the process arguments into a CrashWindowSetup is tested separately,
// and the last test replaces the fake by a real transfer over a local socket.
class FakeChannel : public CrashUploadChannel {
 public:
  void Send(const std::string& url, const std::string& request) override {
    urls.push_back(url);
    requests.push_back(request);
    result = kHttpInProgress;
  }
  std::int32_t GetResultCode() override { return result; }
  // Only the result code changes here, so the window learns of the abort the same way as of any
  // other ending, by polling.
  void Abort() override {
    ++aborts;
    result = kHttpAborted;
  }
  void Reset() override {
    ++resets;
    result = kHttpIdle;
  }

  std::vector<std::string> urls;
  std::vector<std::string> requests;
  std::int32_t result = kHttpIdle;
  int aborts = 0;
  int resets = 0;
};

CrashWindowSetup MakeSetup(const std::string& host, bool app = true) {
  CrashWindowSetup setup;
  setup.report = "Exception: Access Violation (code 0xc0000005)";
  setup.errorTitle = "Exception at 0001:00000010";
  setup.reportHost = host;
  setup.haveApplication = app;
  setup.productName = "Silvaquen";
  setup.productVersion = "1.0";
  return setup;
}

// The result points into the list passed in, so the caller must keep that list alive; null means
// the control is not on the screen.
const CrashWindow::Button* Find(const std::vector<CrashWindow::Button>& list, Control control) {
  for (const auto& b : list) {
    if (b.control == control) return &b;
  }
  return nullptr;
}

TEST(CrashWindow, WithoutAReportServerOnlyCloseNowIsOffered) {
  FakeChannel channel;
  CrashWindow window(MakeSetup(""), channel);
  EXPECT_EQ(window.title(), "Fatal Error!");
  EXPECT_EQ(window.header(), "An unexpected error has occured!");
  EXPECT_EQ(window.body(), "Exception: Access Violation (code 0xc0000005)");
  const auto buttons = window.buttons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].label, "Close Now");
  EXPECT_EQ(buttons[0].rect.x, 8);
  EXPECT_EQ(buttons[0].rect.width, 384);
  // Pressing a control that is not offered must leave the screen as it was.
  window.Press(Control::SendReport);
  EXPECT_EQ(window.screen(), Screen::Report);
  window.Press(Control::CloseNow);
  EXPECT_EQ(window.screen(), Screen::Closed);
  EXPECT_TRUE(channel.requests.empty());
}

TEST(CrashWindow, WithAReportServerTwoButtonsAreOffered) {
  FakeChannel channel;
  CrashWindow window(MakeSetup("reports.example"), channel);
  const auto buttons = window.buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].label, "Send Report");
  EXPECT_EQ(buttons[0].rect.width, 188);
  EXPECT_EQ(buttons[1].label, "Close Now");
  // A first button from 8 to 196 and a gap of 8 put the second at 204.
  EXPECT_EQ(buttons[1].rect.x, 204);
  window.CloseWindow();
  EXPECT_EQ(window.screen(), Screen::Closed);
}

TEST(CrashWindow, WithoutAnApplicationSendingIsShownButDisabled) {
  FakeChannel channel;
  CrashWindow window(MakeSetup("reports.example", false), channel);
  const auto buttons = window.buttons();
  const auto* send = Find(buttons, Control::SendReport);
  ASSERT_NE(send, nullptr);
  EXPECT_FALSE(send->enabled);
  window.Press(Control::SendReport);
  EXPECT_EQ(window.screen(), Screen::Report);
}

TEST(CrashWindow, DetailsThenUploadThenDone) {
  FakeChannel channel;
  CrashWindow window(MakeSetup("reports.example:8080"), channel);
  window.Press(Control::SendReport);
  ASSERT_EQ(window.screen(), Screen::Details);
  EXPECT_EQ(window.title(), "Error Details");
  EXPECT_EQ(window.header(), "Please help out by providing as much information as you can about this crash.");
  EXPECT_TRUE(window.bodyEditable());
  EXPECT_FALSE(window.showsAttachChoice());
  window.SetUserText("I clicked the map");
  window.Press(Control::Continue);
  ASSERT_EQ(window.screen(), Screen::Progress);
  EXPECT_EQ(window.title(), "Submitting Report");
  ASSERT_EQ(channel.requests.size(), 1u);
  // The channel gets the bare host and port; the path is in the request itself.
  EXPECT_EQ(channel.urls[0], "reports.example:8080");
  EXPECT_NE(channel.requests[0].find("\r\n\r\nI clicked the map\r\n"), std::string::npos);
  EXPECT_NE(channel.requests[0].find("Host: reports.example:8080\r\n"), std::string::npos);
  window.Timer20ms();
  EXPECT_EQ(window.screen(), Screen::Progress);
  channel.result = kHttpDone;
  window.Timer20ms();
  EXPECT_EQ(window.screen(), Screen::Closed);
}

TEST(CrashWindow, ProgressLineGainsADotEachSecondAndWrapsAfterTen) {
  FakeChannel channel;
  CrashWindow window(MakeSetup("h"), channel);
  window.Press(Control::SendReport);
  window.Press(Control::Continue);
  EXPECT_EQ(window.body(), "Please Wait");
  window.Timer1s();
  EXPECT_EQ(window.body(), "Please Wait .");
  window.Timer1s();
  EXPECT_EQ(window.body(), "Please Wait . .");
  // These eight ticks follow two earlier ones; the tenth brings the line back to no dots.
  for (int i = 0; i < 8; ++i) window.Timer1s();
  EXPECT_EQ(window.body(), "Please Wait");
}

TEST(CrashWindow, AbortDuringTheUploadClosesOnceTheTransferReportsIt) {
  FakeChannel channel;
  CrashWindow window(MakeSetup("h"), channel);
  window.Press(Control::SendReport);
  window.Press(Control::Continue);
  window.Press(Control::Abort);
  EXPECT_EQ(channel.aborts, 1);
  // Pressing Abort only asks the channel to stop. The screen changes at the next 20 ms tick, when
  // the aborted code is read.
  EXPECT_EQ(window.screen(), Screen::Progress);
  window.Timer20ms();
  EXPECT_EQ(window.screen(), Screen::Closed);
}

TEST(CrashWindow, FailedUploadOffersRetryWithANewCompleteRequest) {
  const std::int32_t failures[] = {kHttpNotFound, kHttpErrorStatus, kHttpSocketError, kHttpHostNotFound,
                                   kHttpConnectFailed, kHttpSendFailed, kHttpBadResponse};
  for (std::int32_t failure : failures) {
    // A fresh channel and window for each code keep the counts of resets and requests at those of
    // one run.
    FakeChannel channel;
    CrashWindow window(MakeSetup("h"), channel);
    window.Press(Control::SendReport);
    window.SetUserText("text");
    window.Press(Control::Continue);
    channel.result = failure;
    window.Timer20ms();
    ASSERT_EQ(window.screen(), Screen::ConnectionFailed) << failure;
    EXPECT_EQ(window.title(), "Connection Failed");
    EXPECT_EQ(window.header(), "Failed to connect to server.");
    // The channel is already reset when the question is shown, before Retry sends on it again.
    EXPECT_EQ(channel.resets, 1);
    window.Press(Control::Retry);
    ASSERT_EQ(window.screen(), Screen::Progress);
    ASSERT_EQ(channel.requests.size(), 2u);
    // The same form again, under a boundary of its own.
    const auto body = [](const std::string& r) { return r.substr(r.find("\r\n\r\n")); };
    // Only the sizes can be compared, because the two boundaries differ in their digits but not in
    // their length.
    EXPECT_EQ(body(channel.requests[1]).size(), body(channel.requests[0]).size());
    // Retry led back to Progress, so a second failure is needed to reach the screen that has
    // Cancel.
    channel.result = failure;
    window.Timer20ms();
    window.Press(Control::Cancel);
    EXPECT_EQ(window.screen(), Screen::Closed);
  }
}

TEST(CrashWindow, TheAttachedDemoIsNamedAndCanBeLeftOut) {
  CrashWindowSetup setup = MakeSetup("h");
  setup.attach = true;
  setup.attachPath = "last.dmo";
  // The explicit length keeps the zero byte and what follows it: 4 + 1 + 5 = 10.
  setup.attachment = std::string("DEMO\0BYTES", 10);
  for (bool leaveOut : {false, true}) {
    FakeChannel channel;
    CrashWindow window(setup, channel);
    EXPECT_FALSE(window.showsAttachChoice());
    window.Press(Control::SendReport);
    ASSERT_TRUE(window.showsAttachChoice());
    EXPECT_NE(window.attachNote().find("last.dmo"), std::string::npos);
    EXPECT_TRUE(window.attachChecked());
    if (leaveOut) window.Press(Control::AttachDemo);
    window.Press(Control::Continue);
    ASSERT_EQ(channel.requests.size(), 1u);
    const bool sent = channel.requests[0].find(std::string("DEMO\0BYTES", 10)) != std::string::npos;
    EXPECT_EQ(sent, !leaveOut);
    EXPECT_EQ(channel.requests[0].find("name=\"demofile\"") != std::string::npos, !leaveOut);
  }
}

TEST(CrashWindow, UserTextIsCutAt8191Characters) {
  FakeChannel channel;
  CrashWindow window(MakeSetup("h"), channel);
  // Text is accepted only on the details screen, so this call must leave it empty.
  window.SetUserText("ignored outside the details screen");
  EXPECT_EQ(window.userText(), "");
  window.Press(Control::SendReport);
  window.SetUserText(std::string(9000, 'x'));
  EXPECT_EQ(window.userText().size(), 8191u);
}

TEST(CrashWindowProcess, ReadsItsArgumentsAndAnnotatesTheReport) {
  // The random suffix keeps test runs at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("silva_crash_window_args_" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto report = folder / "crash.txt";
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read. Binary mode keeps the line ends as written.
  std::ofstream(report, std::ios::binary) << "Exception: x\r\n0000000000000001 0000000000000002 _ZN4Orvo4DrawEv+4\r\n\r\n";
  std::ofstream(folder / "demo.dmo", std::ios::binary) << std::string("AB\0C", 4);
  std::string path;
  // The argument field=build=42 yields the name build and the value 42, while field=bad has no
  // second equals sign and is left out.
  const CrashWindowSetup setup = ReadCrashWindowArguments(
      {"report=" + report.string(), "title=Exception at 0001:00000004", "host=reports.example:81", "app=1",
       "product=Silvaquen", "version=1.0", "attach=" + (folder / "demo.dmo").string(), "field=build=42",
       "field=bad"},
      path);
  EXPECT_EQ(path, report.string());
  EXPECT_EQ(setup.errorTitle, "Exception at 0001:00000004");
  EXPECT_EQ(setup.reportHost, "reports.example:81");
  EXPECT_TRUE(setup.haveApplication);
  EXPECT_EQ(setup.productName, "Silvaquen");
  EXPECT_TRUE(setup.attach);
  EXPECT_EQ(setup.attachment, std::string("AB\0C", 4));
  EXPECT_EQ(setup.fields.size(), 1u);
  EXPECT_EQ(setup.fields.at("build"), "42");
  // The stack line's name is demangled, and of the two line ends that close the file only one
  // remains in the window's text.
  EXPECT_EQ(setup.report, "Exception: x\r\n0000000000000001 0000000000000002 Orvo::Draw()+4\r\n");
  // The demangled text is also written back to the report file, which keeps its closing empty
  // line.
  std::ifstream in(report, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "Exception: x\r\n0000000000000001 0000000000000002 Orvo::Draw()+4\r\n\r\n");

  // A host that is not a plain host and port is not offered; a missing
  // attachment gives an empty part.
  const CrashWindowSetup other = ReadCrashWindowArguments(
      {"report=" + report.string(), "host=http://x/y", "attach=" + (folder / "missing.dmo").string()}, path);
  EXPECT_EQ(other.reportHost, "");
  EXPECT_FALSE(other.haveApplication);
  // The flag stays set although the file cannot be read, so the upload still has the part, with
  // nothing in it.
  EXPECT_TRUE(other.attach);
  EXPECT_EQ(other.attachment, "");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Orvo

namespace Orvo {
namespace {

TEST(CrashWindow, RefusedConnectionThroughTheRealTransferAsksToRetry) {
  std::uint16_t port = 0;
  {
    // Listening on port 0 lets the system choose a free port. The number is read before the scope
    // ends, since the listener closes there, and a connection to that port is then refused.
    platform::TcpListener probe;
    ASSERT_TRUE(probe.Listen(0));
    port = probe.Port();
  }  // closed again: nothing listens there now
  HTTPTransfer transfer;
  HttpUploadChannel channel(transfer);
  CrashWindow window(MakeSetup("127.0.0.1:" + std::to_string(port)), channel);
  window.Press(Control::SendReport);
  window.Press(Control::Continue);
  // At most 250 rounds of 20 ms bound the wait to about five seconds. The pause lets the real
  // transfer make progress between polls.
  for (int i = 0; i < 250 && window.screen() == Screen::Progress; ++i) {
    window.Timer20ms();
    if (window.screen() == Screen::Progress) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(window.screen(), Screen::ConnectionFailed);
  EXPECT_EQ(transfer.GetResultCode(), kHttpIdle);  // reset before asking
  window.Press(Control::Cancel);
  EXPECT_EQ(window.screen(), Screen::Closed);
}

}  // namespace
}  // namespace Orvo
