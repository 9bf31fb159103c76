// The settings store against files and habits that once cost gigabytes,
// stalled the start or lost the user's values: deep keys, long lines, FIFOs,
// unreadable files, stale temporary files and one save per value.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/SettingsStore.h"
#include "tests/app/settings/SettingsAppFixture.h"
#include "tests/platform/FifoRescue.h"
#include "tests/platform/TempFolder.h"

namespace Orvo::test {
namespace {

namespace fs = std::filesystem;
using platform_test::TempFolder;

const char kLimitsKey[] = "SOFTWARE\\Silvaquen";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string DeepKey(int levels) {
  std::string key = "[k";
  for (int i = 1; i < levels; ++i) key += "\\k";
  return key + "]\nA=dword:1\n";
}

TEST(SettingsStoreLimits, HostileFilesGiveDefaultsAtOnceAndAreKeptAside) {
  struct Case {
    const char* label;
    std::string text;
    const char* reason;
    int line;
  };
  const Case cases[] = {
      // Each parent key once held its whole path: memory grew with depth squared.
      {"40000 levels", DeepKey(40000), "nested more than", 1},
      {"513 levels", "[a]\nX=dword:2\n" + DeepKey(513), "nested more than", 3},
      {"long line", "[K]\nA=string:" + std::string(2u << 20, 'x') + "\n", "line longer than", 2},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    const std::string path = tmp / "settings.ini";
    WriteAll(path, c.text);
    testing::internal::CaptureStderr();
    platform::SettingsStore store(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path + ":" + std::to_string(c.line) + ": "), std::string::npos) << c.label << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.label << err;
    EXPECT_TRUE(store.SubKeyNames("").empty()) << c.label;
    // The user's file is kept under a dated name that the message tells.
    const std::vector<std::string> names = Entries(tmp.Path());
    ASSERT_EQ(names.size(), 1u) << c.label;
    EXPECT_EQ(names[0].rfind("settings.ini.unreadable-20", 0), 0u) << names[0];
    EXPECT_NE(err.find("kept as " + (tmp / names[0])), std::string::npos) << err;
    EXPECT_EQ(ReadAll(tmp / names[0]), c.text) << c.label;
    // A save writes a new file beside it.
    EXPECT_TRUE(store.WriteDword("K", "A", 3));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Entries(tmp.Path()).size(), 2u) << c.label;
  }
}

TEST(SettingsStoreLimits, DeepKeysThatAreAllowedStayLinear) {
  TempFolder tmp;
  const std::string path = tmp / "settings.ini";
  std::string key = "k";
  for (size_t i = 1; i < platform::SettingsStore::kMaxKeyDepth; ++i) key += "\\k";
  {
    platform::SettingsStore store(path);
    EXPECT_TRUE(store.WriteDword(key, "A", 7));
    EXPECT_FALSE(store.WriteDword(key + "\\k", "A", 7));  // one level too deep
  }
  platform::SettingsStore reopened(path);
  uint32_t n = 0;
  EXPECT_TRUE(reopened.ReadDword(key, "A", &n));
  EXPECT_EQ(n, 7u);
}

TEST(SettingsStoreLimits, SomethingOtherThanAFileNeverStallsTheStart) {
  struct Case {
    const char* label;
    bool fifo;
  };
  const Case cases[] = {{"fifo", true}, {"folder", false}};
  for (const Case& c : cases) {
    TempFolder tmp;
    const std::string path = tmp / "settings.ini";
    if (c.fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      fs::create_directory(path);
    }
    std::optional<platform_test::FifoRescue> rescue;
    if (c.fifo) rescue.emplace(std::vector<std::string>{path});
    testing::internal::CaptureStderr();
    {
      platform::SettingsStore store(path);
      EXPECT_TRUE(store.SubKeyNames("").empty()) << c.label;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << c.label << err;
    if (rescue) {
      EXPECT_FALSE(rescue->Finish()) << "the open waited for a writer";
    }
  }
}

// Opening the store sweeps the temporary files its own saves make
// ("settings.ini.tmp-<pid>-XXXXXX") once they are stale: untouched for long
// and locked by nobody, whatever process id the name gives (a writer in
// another process namespace has one that means nothing here). Files that
// only look like those stay.
TEST(SettingsStoreLimits, TemporaryFilesOfAKilledSaveAreRemoved) {
  struct Case {
    std::string name;
    bool removed;
    bool old = true;
    bool locked = false;
  };
  const Case cases[] = {
      {"settings.ini.tmp-99999999-a1b2c3", true},
      {"settings.ini.tmp-" + std::to_string(getpid()) + "-zzzzzz", true},  // no save of this process under way
      {"settings.ini.tmp-1-young1", false, false},                         // a save may be under way
      {"settings.ini.tmp-1-locked", false, true, true},                    // a save under way elsewhere
      {"settings.ini.tmp-backup", false},
      {"settings.ini.tmp-", false},
      {"settings.ini.tmp-123", false},
      {"settings.ini.tmp-Qx81za", false},
      {"other.ini.tmp-99999999-a1b2c3", false},
      {"settings.ini.unreadable-20260101-000000", false},
  };
  TempFolder tmp;
  std::vector<int> held;
  for (const Case& c : cases) {
    WriteAll(tmp / c.name, "half");
    if (c.old) {
      const auto age = std::chrono::seconds(platform::kStaleTemporaryFileAge + 60);
      fs::last_write_time(tmp / c.name, fs::last_write_time(tmp / c.name) - age);
    }
    if (c.locked) {
      held.push_back(open((tmp / c.name).c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_EQ(flock(held.back(), LOCK_EX), 0);
    }
  }
  { platform::SettingsStore store(tmp / "settings.ini"); }
  for (int fd : held) close(fd);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(tmp / c.name), !c.removed) << c.name;
}

TEST(SettingsStoreLimits, ChangesReachTheFileInBatches) {
  struct Case {
    const char* label;
    // How the batch reaches the file once written.
    enum { kFlush, kDestroy, kTimer } how;
  };
  const Case cases[] = {{"flush", Case::kFlush}, {"destroy", Case::kDestroy}, {"timer", Case::kTimer}};
  for (const Case& c : cases) {
    TempFolder tmp;
    const std::string path = tmp / "settings.ini";
    WriteAll(path, "[SOFTWARE\\Silvaquen]\nKeep=dword:5\n");
    const std::string before = ReadAll(path);
    {
      platform::SettingsStore store(path, std::chrono::milliseconds(300));
      for (uint32_t i = 0; i < 27; ++i) EXPECT_TRUE(store.WriteDword(kLimitsKey, "V" + std::to_string(i % 9), i));
      // Each value once rewrote and flushed the whole file.
      EXPECT_EQ(ReadAll(path), before) << c.label;
      uint32_t n = 0;
      EXPECT_TRUE(store.ReadDword(kLimitsKey, "V8", &n));
      EXPECT_EQ(n, 26u);
      if (c.how == Case::kFlush) {
        EXPECT_TRUE(store.Flush());
      }
      if (c.how == Case::kTimer) {
        for (int i = 0; i < 100 && ReadAll(path) == before; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
      }
      if (c.how != Case::kDestroy) {
        EXPECT_NE(ReadAll(path), before) << c.label;
      }
    }
    platform::SettingsStore reopened(path);
    uint32_t n = 0;
    EXPECT_TRUE(reopened.ReadDword(kLimitsKey, "V8", &n)) << c.label;
    EXPECT_EQ(n, 26u) << c.label;
    EXPECT_TRUE(reopened.ReadDword(kLimitsKey, "Keep", &n)) << c.label;
    EXPECT_EQ(Entries(tmp.Path()), std::vector<std::string>{"settings.ini"}) << c.label;
  }
}

TEST_F(SettingsAppTest, StoredCountsOutOfRangeAreIgnored) {
  struct Case {
    uint32_t stored;
    int32_t muteCount;
  };
  const Case cases[] = {
      {2147483647u, 0},  // would overflow the next mute
      {static_cast<uint32_t>(-5), 0},
      {1001, 0},
      {1, 1},
      {3, 3},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Disk().WriteDword(kLimitsKey, "Muted", c.stored));
    auto app = NewApp();
    app->ReadSettings();
    EXPECT_EQ(app->muteCount, c.muteCount) << c.stored;
    app->Mute(false);
    app->Unmute(false);
    EXPECT_EQ(app->muteCount, c.muteCount) << c.stored;
  }
}

}  // namespace
}  // namespace Orvo::test
