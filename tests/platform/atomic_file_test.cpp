// Atomic replacement's temporary files: their names, that a failed write
// leaves none, and which of them the start-up sweep removes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "tests/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

TEST(AtomicFileTest, OnlyOurTemporaryNamesAreRecognised) {
  struct Case {
    const char* name;
    bool ours;
    long pid;
  };
  const std::vector<Case> cases = {
      {"profilex.dat.tmp-123-a1B2c3", true, 123},
      {"crash.txt.tmp-77", true, 77},
      {"a.tmp-4194304-ZZZZZZ", true, 4194304},
      {".tmp-123-a1B2c3", false, 0},           // no file it belongs to
      {"x.tmp-0123-a1B2c3", false, 0},          // leading zero
      {"x.tmp-0-a1B2c3", false, 0},
      {"x.tmp-123-a1B2c", false, 0},            // five letters
      {"x.tmp-123-a1B2c34", false, 0},          // seven
      {"x.tmp-123-a1B.c3", false, 0},
      {"x.tmp-99999999999-a1B2c3", false, 0},   // no process id
      {"x.tmp123_4", false, 0},
      {"x.tmp-", false, 0},
      {"notes.txt", false, 0},
  };
  for (const Case& c : cases) {
    long pid = 0;
    EXPECT_EQ(platform::IsTemporaryFileName(c.name, &pid), c.ours) << c.name;
    if (c.ours) {
      EXPECT_EQ(pid, c.pid) << c.name;
    }
  }
}

TEST(AtomicFileTest, WritesLeaveNoTemporaryFileAndTwoNamesNeverMeet) {
  platform_test::TempFolder folder;
  const std::string target = folder / "file.dat";
  for (auto step : {platform::AtomicWriteStep::kWrite, platform::AtomicWriteStep::kSync,
                    platform::AtomicWriteStep::kRename}) {
    static platform::AtomicWriteStep failing;
    failing = step;
    platform::SetAtomicWriteFaultHook([](platform::AtomicWriteStep now) { return now != failing; });
    EXPECT_FALSE(platform::WriteFileAtomically(target, "new", 3));
    platform::SetAtomicWriteFaultHook(nullptr);
  }
  ASSERT_TRUE(platform::WriteFileAtomically(target, "new", 3));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"file.dat"});
}

// A write killed before its rename leaves its temporary file; the sweep
// takes it, and leaves a live writer's, another process's and anything not
// of our naming.
TEST(AtomicFileTest, TheSweepRemovesOnlyTheFilesOfWritersThatAreGone) {
  platform_test::TempFolder folder;
  fs::create_directories(folder / "deep/er");
  const pid_t child = fork();
  if (child == 0) {
    // Killed at the rename, as a crash would end it.
    platform::SetAtomicWriteFaultHook([](platform::AtomicWriteStep step) {
      if (step == platform::AtomicWriteStep::kRename) _exit(0);
      return true;
    });
    platform::WriteFileAtomically(folder / "deep/er/save.dat", "half", 4);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string dead = std::to_string(child);
  std::vector<fs::path> left;
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
    if (entry.is_regular_file()) left.push_back(entry.path());
  }
  ASSERT_EQ(left.size(), 1u) << "the killed write's temporary file";

  const std::vector<fs::path> kept = {
      fs::path(folder / ("live.dat.tmp-" + std::to_string(getppid()) + "-a1B2c3")),
      fs::path(folder / ("self.dat.tmp-" + std::to_string(getpid()) + "-a1B2c3")),  // not one of ours under way
      fs::path(folder / ("other.tmp-" + dead + "-abc")),
  };
  for (const fs::path& path : kept) Touch(path);
  fs::create_symlink(left[0], folder / ("link.dat.tmp-" + dead + "-a1B2c3"));
  EXPECT_EQ(platform::RemoveStaleTemporaryFiles(folder.Path()), 2);
  EXPECT_FALSE(fs::exists(left[0]));
  EXPECT_TRUE(fs::exists(kept[0]));
  EXPECT_FALSE(fs::exists(kept[1])) << "this process has no write under way by that name";
  EXPECT_TRUE(fs::exists(kept[2]));
  EXPECT_TRUE(fs::is_symlink(folder / ("link.dat.tmp-" + dead + "-a1B2c3"))) << "links are not ours";
}

}  // namespace
