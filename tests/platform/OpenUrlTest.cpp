/*
 * Checks which addresses may be opened and how the opener program gets them. A small shell script
 * stands in for the opener and records its arguments in a temporary folder, where the tests read
 * them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/system/OpenUrl.h"
#include "tests/platform/TempFolder.h"

namespace {

using platform_test::TempFolder;
namespace fs = std::filesystem;

TEST(OpenUrl, OnlyHttpAndHttpsAddressesAreOpened) {
  const std::pair<const char*, bool> cases[] = {
      {"http://example.com", true},
      {"https://example.com/a?b=c&d=e;f", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"http://", false},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"-http://example.com", false},
      {"http://exa mple.com", false},
      {"http://example.com\n--help", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(platform::IsOpenableUrl(url), ok) << url;
}

// An opener that writes its argument count and arguments, one a line.
std::string MakeOpener(const TempFolder& folder, const std::string& output) {
  const std::string path = folder / "opener.sh";
  // The record is written under a .tmp name and then renamed, so a test waiting for the final name
  // can't read half of it.
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << output << ".tmp'\nmv '" << output
                      << ".tmp' '" << output << "'\n";
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

std::string WaitForFile(const std::string& path) {
  // Waits at most 500 times 10 ms, about five seconds; if the file never comes the result is
  // empty, so the comparison fails instead of hanging.
  for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(OpenUrl, TheAddressIsOneArgumentAndNoShellSeesIt) {
  TempFolder folder;
  const std::string output = folder / "args.txt";
  const std::string opener = MakeOpener(folder, output);
  // A shell would expand $( ) and the backquotes and split the command at & ; and |, so any shell
  // on the way would change the recorded text.
  const std::string url = "https://example.com/?q=$(touch%20x)&a=`id`;b|c";
  ASSERT_TRUE(platform::OpenUrlWith(opener, url));
  EXPECT_EQ(WaitForFile(output), "1\n" + url + "\n");
}

TEST(OpenUrl, RefusedAddressesAndMissingOpenersReportFailure) {
  TempFolder folder;
  const std::string output = folder / "args.txt";
  const std::string opener = MakeOpener(folder, output);
  EXPECT_FALSE(platform::OpenUrlWith(opener, "file:///etc/passwd"));
  EXPECT_FALSE(platform::OpenUrlWith(folder / "no-such-opener", "https://example.com"));
  // Gives an opener started by mistake time to write its record before its absence is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(output));
}

}  // namespace
