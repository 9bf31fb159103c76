// Atomic replacement's temporary files: their names, that a failed write
// leaves none, and which of them the start-up sweep removes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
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
    const char* target;  // null: not ours
  };
  const std::vector<Case> cases = {
      {"profilex.dat.tmp-123-a1B2c3", "profilex.dat"},
      {"a.tmp-4194304-ZZZZZZ", "a"},
      {"settings.ini.tmp-2147483647-Xy09ab", "settings.ini"},
      {"x.tmp-1-abcdef.tmp-2-ghijkl", "x.tmp-1-abcdef"},
      {".tmp-123-a1B2c3", nullptr},            // no file it belongs to
      {"crash.txt.tmp-77", nullptr},           // no letters after the process id
      {"notes.txt.tmp-123", nullptr},
      {"holiday.jpg.tmp-2147483647", nullptr},
      {"settings.ini.tmp-backup", nullptr},
      {"settings.ini.tmp-", nullptr},
      {"settings.ini.tmp--abcdef", nullptr},
      {"x.tmp-0123-a1B2c3", nullptr},          // leading zero
      {"x.tmp-0-a1B2c3", nullptr},
      {"x.tmp-123-a1B2c", nullptr},            // five letters
      {"x.tmp-123-a1B2c34", nullptr},          // seven
      {"x.tmp-123-a1B.c3", nullptr},
      {"x.tmp-2147483648-a1B2c3", nullptr},    // no process id
      {"x.tmp-99999999999-a1B2c3", nullptr},
      {"x.tmp123_4", nullptr},
      {"x.tmp-", nullptr},
      {"notes.txt", nullptr},
  };
  for (const Case& c : cases) {
    std::string target = "untouched";
    EXPECT_EQ(platform::IsTemporaryFileName(c.name, &target), c.target != nullptr) << c.name;
    EXPECT_EQ(target, c.target != nullptr ? c.target : "untouched") << c.name;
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

// Sets the file's times back by that many seconds.
void Age(const fs::path& path, int seconds) {
  fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(seconds));
}

constexpr int kOld = platform::kStaleTemporaryFileAge + 60;

// Every file below the folder.
std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() || entry.is_symlink()) files.insert(entry.path().lexically_relative(folder).string());
  }
  return files;
}

// A write killed before its rename leaves its temporary file; a later sweep
// takes it once it is old. What the sweep leaves: a young file (a write
// may be under way in a process this one cannot see), a file someone holds
// locked whatever process id its name gives, files whose name only looks
// like ours, temporary files of files the program does not write, links.
TEST(AtomicFileTest, TheSweepTakesOnlyOurOwnStaleTemporaryFiles) {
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
  std::set<std::string> left = FilesBelow(folder.Path());
  ASSERT_EQ(left.size(), 1u) << "the killed write's temporary file";
  const std::string killed = *left.begin();
  const std::string dead = std::to_string(child);

  const std::vector<std::string> foreign = {
      "notes.txt.tmp-" + dead, "holiday.jpg.tmp-2147483647", "settings.ini.tmp-backup", "settings.ini.tmp-",
      "deep/notes.txt.tmp-" + dead + "-abc",
      "holiday.jpg.tmp-" + dead + "-a1B2c3",  // our form, but no file the program writes
  };
  const std::string young = "young.dat.tmp-" + dead + "-a1B2c3";
  const std::string locked = "locked.dat.tmp-" + dead + "-a1B2c3";
  const std::string self = "self.dat.tmp-" + std::to_string(getpid()) + "-a1B2c3";
  for (const std::string& name : foreign) Touch(folder / name);
  for (const std::string& name : {young, locked, self}) Touch(folder / name);
  fs::create_symlink(folder / killed, folder / ("link.dat.tmp-" + dead + "-a1B2c3"));
  for (const std::string& name : foreign) Age(folder / name, kOld);
  for (const std::string& name : {killed, locked, self}) Age(folder / name, kOld);
  // A writer in another process namespace: its process id means nothing
  // here, its lock does.
  const int held = open((folder / locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  const auto ours = [](const std::string& relative) {
    return relative.size() > 4 && relative.compare(relative.size() - 4, 4, ".dat") == 0;
  };
  const std::set<std::string> before = FilesBelow(folder.Path());
  EXPECT_EQ(platform::RemoveStaleTemporaryFiles(folder.Path(), ours), 2);
  std::set<std::string> expected = before;
  expected.erase(killed);
  expected.erase(self);
  EXPECT_EQ(FilesBelow(folder.Path()), expected);
  close(held);
  EXPECT_EQ(platform::RemoveStaleTemporaryFiles(folder.Path(), ours), 1) << "unlocked, it is stale";
  EXPECT_FALSE(fs::exists(folder / locked));
}

// A write under way holds its lock from the creation of its temporary file
// to the rename, also while it closes the file: a sweep meanwhile, however
// old the file looks, leaves it and the save goes through.
TEST(AtomicFileTest, AWriteUnderWayKeepsItsTemporaryFileFromTheSweep) {
  platform_test::TempFolder folder;
  const std::string target = folder / "profilex.dat";
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t child = fork();
  if (child == 0) {
    static int sTell;
    static int sWait;
    sTell = toParent[1];
    sWait = toChild[0];
    // Stops before the rename, after the file was closed, until told.
    platform::SetAtomicWriteFaultHook([](platform::AtomicWriteStep step) {
      if (step == platform::AtomicWriteStep::kRename) {
        char c = 'r';
        if (write(sTell, &c, 1) != 1 || read(sWait, &c, 1) != 1) _exit(3);
      }
      return true;
    });
    _exit(platform::WriteFileAtomically(target, "new", 3) ? 0 : 2);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  std::set<std::string> files = FilesBelow(folder.Path());
  ASSERT_EQ(files.size(), 1u);
  Age(folder / *files.begin(), kOld);
  EXPECT_EQ(platform::RemoveStaleTemporaryFiles(folder.Path(), [](const std::string&) { return true; }), 0);
  EXPECT_EQ(platform::RemoveStaleTemporaryFilesOf(target), 0);
  ASSERT_EQ(write(toChild[1], &c, 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save went through";
  std::ifstream in(target);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "new");
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

}  // namespace
