// The crash handler's file writes (the report and the demo it ends) replace
// what has the name instead of following a link planted there, and the
// terminal line names the report only when there is one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/crash/CrashWindowProcess.h"
#include "platform/system/Process.h"
#include "tests/platform/TempFolder.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CrashFileWrites, ALinkInTheReportsPlaceIsReplacedNotFollowed) {
  struct Case {
    const char* label;
    bool pieces;    // the demo's write, else the report's
    bool dangling;  // the link points at nothing yet
  };
  const Case cases[] = {
      {"report over a link to a file", false, false},
      {"report over a dangling link", false, true},
      {"demo over a link to a file", true, false},
      {"demo over a dangling link", true, true},
  };
  for (const Case& c : cases) {
    platform_test::TempFolder tmp;
    const std::string target = tmp / "target.txt";
    const std::string path = tmp / "crash.txt";
    if (!c.dangling) std::ofstream(target) << "precious";
    fs::create_symlink(target, path);
    bool written = false;
    if (c.pieces) {
      const platform::FilePiece pieces[] = {{"re", 2}, {"port", 4}};
      written = platform::WriteFilePieces(path.c_str(), pieces, 2);
    } else {
      written = platform::WriteWholeFile(path.c_str(), "report", 6);
    }
    EXPECT_TRUE(written) << c.label;
    EXPECT_FALSE(fs::is_symlink(path)) << c.label;
    EXPECT_EQ(ReadAll(path), "report") << c.label;
    EXPECT_EQ(fs::exists(target), !c.dangling) << c.label;
    if (!c.dangling) {
      EXPECT_EQ(ReadAll(target), "precious") << c.label;
    }
  }
}

TEST(CrashFileWrites, TheNoticeNamesOnlyAReportThatWasWritten) {
  EXPECT_EQ(CrashReportNotice("/home/u/.local/share/S/G/crash.txt"),
            "The program crashed; the report is in /home/u/.local/share/S/G/crash.txt\n");
  EXPECT_EQ(CrashReportNotice(""), "The program crashed; no report could be written.\n");
}

}  // namespace
}  // namespace Orvo
