// Keeping a file aside on every kind of file system: with hard links, on one
// that refuses them (a rename that never replaces stands in), and on one
// that refuses that rename too (a copy stands in). The file always keeps
// its bytes and mode, and a copy kept aside earlier is never replaced.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/KeepAside.h"
#include "tests/platform/RefusedLinks.h"
#include "tests/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The names KeepFileAside gives a file first in the next seconds.
std::vector<std::string> FirstNamesFromNow(const std::string& path, const std::string& why, int seconds) {
  std::vector<std::string> names;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t < now + seconds; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    names.push_back(path + "." + why + "-" + stamp);
  }
  return names;
}

// Moved, or kept as a copy while the file stays under its name for its
// owner to replace.
TEST(KeepAsideTest, TheFileIsKeptWithoutReplacingAnEarlierCopyOnEveryFileSystem) {
  struct Case {
    const char* fileSystem;
    bool refuseLinks;
    bool refuseNoReplaceRename;
    bool copy;
  };
  const Case cases[] = {
      {"with hard links", false, false, false},
      {"without hard links (vfat, exFAT, FUSE)", true, false, false},
      {"without hard links or a no-replace rename", true, true, false},
      {"a copy, with hard links", false, false, true},
      {"a copy, without hard links or a no-replace rename", true, true, true},
  };
  for (const Case& c : cases) {
    platform_test::TempFolder folder;
    const std::string path = folder / "profilex.dat";
    Write(path, "damaged players");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // An earlier copy under each name the first try could take.
    const std::vector<std::string> earlier = FirstNamesFromNow(path, "unreadable", 5);
    for (const std::string& name : earlier) Write(name, "earlier copy");

    std::string kept;
    {
      refused_links::Scope fileSystem(c.refuseLinks, c.refuseNoReplaceRename);
      kept = c.copy ? platform::KeepCopyAside(path) : platform::KeepFileAside(path);
    }
    ASSERT_FALSE(kept.empty()) << c.fileSystem;
    EXPECT_EQ(kept.substr(kept.size() - 2), "-1") << c.fileSystem;
    EXPECT_EQ(Read(kept), "damaged players") << c.fileSystem;
    if (c.copy) {
      EXPECT_EQ(Read(path), "damaged players") << c.fileSystem << ": the file stays until it is replaced";
    } else {
      EXPECT_FALSE(fs::exists(path)) << c.fileSystem << ": the name is free for the next save";
    }
    struct stat st {};
    ASSERT_EQ(stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << c.fileSystem;
    for (const std::string& name : earlier) EXPECT_EQ(Read(name), "earlier copy") << c.fileSystem << " " << name;
  }
}

TEST(KeepAsideTest, AFileThatCannotMoveStaysWhereItIs) {
  platform_test::TempFolder folder;
  const std::string path = folder / "missing.dat";
  refused_links::Scope fileSystem(true, true);
  EXPECT_EQ(platform::KeepFileAside(path), "");
  Write(path, "bytes");
  // Every name taken, by folders: neither a link, a rename nor a copy may
  // replace one.
  const std::string base = FirstNamesFromNow(path, "unreadable", 1)[0];
  for (const std::string& name : FirstNamesFromNow(path, "unreadable", 5)) {
    for (int n = 0; n < 100; ++n) fs::create_directories(n == 0 ? name : name + "-" + std::to_string(n));
  }
  for (auto keep : {&platform::KeepFileAside, &platform::KeepCopyAside}) {
    EXPECT_EQ(keep(path, "unreadable"), "");
    EXPECT_EQ(Read(path), "bytes");
    EXPECT_TRUE(fs::is_directory(base));
  }
}

}  // namespace
