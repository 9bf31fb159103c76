// A forced crash in a child process leaves a complete "crash.txt".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "app/crash/CrashHandler.h"
#include "app/crash/CrashServices.h"

namespace Orvo {
namespace {

constexpr const char* kModeVariable = "SILVA_CRASH_CHILD_MODE";
constexpr const char* kFolderVariable = "SILVA_CRASH_CHILD_FOLDER";

class ChildApp : public CrashServices {
 public:
  void BuildCrashInfo(CrashText& out) override { out.Append("Product: Child\r\n"); }
  bool EndDemoAtCrash(CrashText& demoPath) override {
    demoPath.Append("child.dmo");
    return true;
  }
  const char* CrashProductName() const override { return "Child"; }
};

__attribute__((noinline)) int Recurse(int depth) {
  if (depth < 0) return 0;  // never: keeps the compiler from calling it endless
  volatile char block[512];
  block[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + block[0];
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs this test program again with only the child test and the mode set;
// returns the folder the child wrote into.
std::filesystem::path RunChild(const std::string& mode) {
  // A name of its own, so that runs side by side do not collide.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("silva_crash_child_" + mode + "_" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string self = std::string(SILVA_BINARY_DIR) + "/" SILVA_TEST_PROGRAM;
  const std::string command = std::string(kModeVariable) + "=" + mode + " " + kFolderVariable + "='" + folder.string() +
                              "' '" + self + "' --gtest_filter=CrashChild.RaisesFault > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_NE(status, 0) << "the child should have died of its fault";
  return folder;
}

// Not a test of its own: the body of the child process.
TEST(CrashChild, RaisesFault) {
  const char* mode = std::getenv(kModeVariable);
  const char* folder = std::getenv(kFolderVariable);
  if (mode == nullptr || folder == nullptr) GTEST_SKIP() << "runs only as the crash tests' child";
  static ChildApp app;
  gCrashApp = &app;
  const std::string here(folder);
  SetCrashReportPath(here + "/crash.txt");
  SetCrashReportFallbackPath(here + "/data/Company/Product/crash.txt");
  if (std::string(mode) == "planted-link") {
    std::ofstream(here + "/victim.txt") << "precious";
    std::filesystem::create_symlink(here + "/victim.txt", here + "/crash.txt");
  }
  if (std::string(mode) == "unwritable") {
    std::ofstream(here + "/file") << "not a folder";
    SetCrashReportPath(here + "/file/crash.txt");
  }
  InstallCrashHandler(false);
  if (std::string(mode) == "overflow") std::exit(Recurse(0));
  ForceCrash();
}

TEST(CrashHandler, ForcedCrashWritesACompleteReport) {
  const auto folder = RunChild("segv");
  const std::string report = ReadAll(folder / "crash.txt");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.rfind("Exception: Access Violation (code 0xc0000005) at address ", 0), 0u) << report;
  EXPECT_NE(report.find("\r\nModule: " SILVA_TEST_PROGRAM "\r\nLogical Address: "), std::string::npos) << report;
  // The unwinder found the faulting frame and walked to the end.
  EXPECT_NE(report.find("StackWalk failed (error 5)\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nRIP:"), std::string::npos);
  EXPECT_NE(report.find("\r\nFlags:"), std::string::npos);
  EXPECT_NE(report.find("\r\nSystem Ver: "), std::string::npos);
  EXPECT_NE(report.find("\r\nSDL Ver: "), std::string::npos);
  // The application's lines close the report, then one more line end.
  const std::string tail = "\r\n\r\nProduct: Child\r\n\r\n";
  ASSERT_GE(report.size(), tail.size());
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
  std::filesystem::remove_all(folder);
}

TEST(CrashHandler, StackOverflowIsReportedFromTheAlternateStack) {
  const auto folder = RunChild("overflow");
  const std::string report = ReadAll(folder / "crash.txt");
  EXPECT_EQ(report.rfind("Exception: Stack Overflow (code 0xc00000fd) at address ", 0), 0u) << report;
  EXPECT_NE(report.find("\r\nProduct: Child\r\n"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(CrashHandler, TheReportNeverFollowsALinkAndFindsAFolderThatTakesIt) {
  struct Case {
    const char* mode;
    const char* reportFile;  // relative to the child's folder
  };
  const Case cases[] = {
      {"planted-link", "crash.txt"},                     // once written into victim.txt
      {"unwritable", "data/Company/Product/crash.txt"},  // once written nowhere
  };
  for (const Case& c : cases) {
    const auto folder = RunChild(c.mode);
    EXPECT_FALSE(std::filesystem::is_symlink(folder / c.reportFile)) << c.mode;
    const std::string report = ReadAll(folder / c.reportFile);
    EXPECT_EQ(report.rfind("Exception: Access Violation", 0), 0u) << c.mode << ": " << report;
    if (std::string(c.mode) == "planted-link") {
      EXPECT_EQ(ReadAll(folder / "victim.txt"), "precious");
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
    }
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace Orvo
