// The crash report's whole way to a report server: a program whose settings
// name the server crashes on "-crash" in a child process, its crash window
// (run as the program runs it, a scripted hand in place of the window)
// sends the report, and the server this test runs receives it whole.
// Test labels: http
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/AppBase.h"
#include "app/crash/CrashHandler.h"
#include "app/crash/CrashWindowProcess.h"
#include "app/settings/Registry.h"
#include "core/util/ProductInfo.h"
#include "platform/files/SettingsStore.h"
#include "platform/system/Socket.h"
#include "platform/window/CrashWindowSdl.h"

namespace Orvo {
namespace {

constexpr const char* kSendFolderVariable = "SILVA_CRASH_SEND_FOLDER";
constexpr const char* kSendRegistryKey = "SendTest";
constexpr const char* kUserWords = "It fell over when I opened the map.";
constexpr auto kServerPatience = std::chrono::seconds(60);

// The framework's application object as the program starts it, whose
// command line is "-crash".
class CrashingApp : public OrvoAppBase {
 public:
  CrashingApp() {
    mProductName = "Silvaquen";
    mProductVersion = "1.2.3";
    mRegistryKey = kSendRegistryKey;
  }
  void ParseCommandLine() override {
    mCommandLineParsed = true;
    SplitCommandLine("-crash");
  }
};

// Clicks what a user who sends the report clicks: "Send Report", then
// types a few words and "Continue"; a failed upload is cancelled.
class SendingHand : public platform::CrashWindowPresenter {
 public:
  bool Open() override { return true; }
  void Show(const platform::DialogView& view) override { mView = view; }
  platform::DialogEvent NextEvent(int timeoutMs) override {
    platform::DialogEvent event;
    if (const platform::DialogButton* send = Enabled("Send Report")) {
      event.kind = platform::DialogEvent::Kind::Button;
      event.button = send->id;
      return event;
    }
    if (mView.bodyEditable && mView.body != kUserWords) {
      event.kind = platform::DialogEvent::Kind::TextChanged;
      event.text = kUserWords;
      return event;
    }
    if (const platform::DialogButton* next = Enabled("Continue")) {
      event.kind = platform::DialogEvent::Kind::Button;
      event.button = next->id;
      return event;
    }
    if (const platform::DialogButton* close = Enabled("Close Now")) {
      // No "Send Report": nothing to do but close.
      event.kind = platform::DialogEvent::Kind::Button;
      event.button = close->id;
      return event;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return event;
  }
  bool AskRetry(const std::string&, const std::string&) override { return false; }
  void SetClipboardText(const std::string&) override {}

 private:
  const platform::DialogButton* Enabled(const std::string& label) const {
    for (const platform::DialogButton& button : mView.buttons) {
      if (button.label == label && button.enabled) return &button;
    }
    return nullptr;
  }
  platform::DialogView mView;
};

// Takes one request, answers 200 and closes.
class ReportServer {
 public:
  ReportServer() {
    mListening = mListener.Listen(0);
    mThread = std::thread([this] { Run(); });
  }
  ~ReportServer() {
    mDone = true;
    if (mThread.joinable()) mThread.join();
  }
  bool listening() const { return mListening; }
  std::uint16_t port() const { return mListener.Port(); }
  // Once the sender has ended: what came in.
  std::string Received() {
    mDone = true;
    if (mThread.joinable()) mThread.join();
    return mReceived;
  }

 private:
  // Complete once the headers and Content-Length bytes after them are in.
  bool Complete() const {
    const std::size_t end = mReceived.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const std::size_t at = mReceived.find("\r\nContent-Length: ");
    if (at == std::string::npos || at > end) return true;
    const std::size_t length = std::stoul(mReceived.substr(at + 18));
    return mReceived.size() >= end + 4 + length;
  }

  void Run() {
    const auto deadline = std::chrono::steady_clock::now() + kServerPatience;
    platform::TcpSocket peer;
    while (!peer.IsOpen() && !mDone && std::chrono::steady_clock::now() < deadline) peer = mListener.Accept(50);
    if (!peer.IsOpen()) return;
    char buffer[4096];
    while (!Complete() && std::chrono::steady_clock::now() < deadline) {
      if (peer.Wait(true, false, 50) != platform::TcpSocket::WaitResult::Ready) continue;
      const long n = peer.Receive(buffer, sizeof buffer);
      if (n <= 0) break;
      mReceived.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK";
    std::size_t sent = 0;
    while (sent < answer.size() && std::chrono::steady_clock::now() < deadline) {
      if (peer.Wait(false, true, 50) != platform::TcpSocket::WaitResult::Ready) continue;
      const long n = peer.Send(answer.data() + sent, answer.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
  }

  platform::TcpListener mListener;
  bool mListening = false;
  std::atomic<bool> mDone{false};
  std::string mReceived;
  std::thread mThread;
};

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value of a form part, "" with a failure when the body has none.
std::string FormPart(const std::string& body, const std::string& boundary, const std::string& name) {
  const std::string head = "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
  const std::size_t start = body.find(head);
  if (start == std::string::npos) {
    ADD_FAILURE() << "no part " << name;
    return "";
  }
  const std::size_t from = start + head.size();
  const std::size_t end = body.find("\r\n--" + boundary, from);
  if (end == std::string::npos) {
    ADD_FAILURE() << "the part " << name << " never ends";
    return "";
  }
  return body.substr(from, end - from);
}

// The header's value, "" when the request has no such header.
std::string Header(const std::string& request, const std::string& name) {
  const std::size_t headEnd = request.find("\r\n\r\n");
  const std::size_t at = request.find("\r\n" + name + ": ");
  if (at == std::string::npos || at > headEnd) return "";
  const std::size_t from = at + name.size() + 4;
  return request.substr(from, request.find("\r\n", from) - from);
}

// Not tests of their own: the crashing program, and the crash window's
// process it starts (this program again, the same test filter in its
// environment picking the second body).
TEST(CrashChild, CrashesWithAReportServer) {
  const char* folder = std::getenv(kSendFolderVariable);
  if (folder == nullptr) GTEST_SKIP() << "runs only as the crash sending test's child";
  setenv("GTEST_FILTER", "CrashChild.ShowsTheCrashWindow", 1);
  SetCrashReportPath(std::string(folder) + "/crash.txt");
  InstallCrashHandler(true);
  CrashingApp app;
  app.StartUp(false);
  ADD_FAILURE() << "\"-crash\" did not crash";
}

TEST(CrashChild, ShowsTheCrashWindow) {
  const std::vector<std::string> arguments = ::testing::internal::GetArgvs();
  if (arguments.size() < 2 || arguments[1] != kCrashWindowSwitch)
    GTEST_SKIP() << "runs only as the crash window of the crash sending test's child";
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  SendingHand hand;
  EXPECT_EQ(RunCrashWindowProcess(static_cast<int>(arguments.size()), argv.data(), hand), 0);
}

TEST(CrashReportSending, TheServerNamedInTheSettingsReceivesTheWholeReport) {
  ReportServer server;
  ASSERT_TRUE(server.listening());
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const auto folder = std::filesystem::temp_directory_path() /
                      ("silva_crash_send_" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "config");

  // The setting, where the program's store keeps it.
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  UseRegistryFile(platform::SettingsStore::DefaultPath(kCompanyName, kProductName));
  ASSERT_TRUE(RegistryWrite(GetRegistryStore(), kSendRegistryKey, kCrashReportHostSetting, REG_SZ,
                            reinterpret_cast<const uint8_t*>(host.data()), static_cast<uint32_t>(host.size())));
  ASSERT_TRUE(FlushRegistryStore());

  const std::string self = std::string(SILVA_BINARY_DIR) + "/" SILVA_TEST_PROGRAM;
  const std::string command = std::string(kSendFolderVariable) + "='" + folder.string() + "' '" + self +
                              "' --gtest_filter=CrashChild.CrashesWithAReportServer > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0) << "the child should have died of its fault";

  const std::string request = server.Received();
  ASSERT_FALSE(request.empty()) << "no report reached the server";
  EXPECT_EQ(request.rfind("POST ", 0), 0u) << request.substr(0, 200);
  EXPECT_EQ(Header(request, "Host"), host);
  const std::string type = Header(request, "Content-Type");
  const std::string boundaryKey = "boundary=";
  ASSERT_NE(type.find(boundaryKey), std::string::npos) << type;
  const std::string boundary = type.substr(type.find(boundaryKey) + boundaryKey.size());
  const std::string body = request.substr(request.find("\r\n\r\n") + 4);
  EXPECT_EQ(Header(request, "Content-Length"), std::to_string(body.size()));
  EXPECT_EQ(body.substr(body.size() - boundary.size() - 6), "--" + boundary + "--\r\n");

  // The report as crash.txt holds it (which ends with one more line end).
  const std::string report = ReadWhole(folder / "crash.txt");
  ASSERT_GT(report.size(), 2u);
  EXPECT_EQ(FormPart(body, boundary, "errortext"), report.substr(0, report.size() - 2));
  EXPECT_EQ(FormPart(body, boundary, "errortitle").rfind("Exception at ", 0), 0u);
  EXPECT_EQ(FormPart(body, boundary, "prod"), "Silvaquen");
  EXPECT_EQ(FormPart(body, boundary, "version"), "1.2.3");
  EXPECT_EQ(FormPart(body, boundary, "usertext"), kUserWords);
  CloseRegistryStore();  // it opened in the folder: saved and closed before the folder goes
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Orvo
