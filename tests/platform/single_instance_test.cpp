// One running copy per user: the lock, the notification and what the first
// instance accepts, within one process and across two.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <algorithm>

#include "platform/system/SingleInstance.h"

namespace {

using platform::SingleInstance;
using Outcome = platform::SingleInstance::Outcome;

constexpr const char* kChildFolderVariable = "SILVA_SINGLE_INSTANCE_FOLDER";

class RuntimeFolder {
 public:
  RuntimeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "silva-instance-XXXXXX").string();
    mPath = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~RuntimeFolder() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

// Connects to the first instance's socket and sends raw bytes, as a
// misbehaving client would.
void SendRaw(const std::string& socketPath, const std::string& bytes) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  if (!bytes.empty()) {
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  shutdown(fd, SHUT_WR);
  close(fd);
}

TEST(SingleInstance, SecondInstanceNotifiesTheFirstOnce) {
  RuntimeFolder folder;
  SingleInstance first;
  ASSERT_EQ(first.Acquire(folder.Path(), "Silvaquen"), Outcome::kFirst);
  EXPECT_TRUE(first.IsFirst());
  EXPECT_EQ(first.PollNotifications(), 0);

  SingleInstance second;
  EXPECT_EQ(second.Acquire(folder.Path(), "Silvaquen"), Outcome::kOtherRunning);
  EXPECT_FALSE(second.IsFirst());
  EXPECT_EQ(first.PollNotifications(), 0) << "finding the lock taken sends nothing yet";
  EXPECT_TRUE(second.NotifyOther());
  EXPECT_EQ(first.PollNotifications(), 1);
  EXPECT_EQ(first.PollNotifications(), 0) << "a notification is taken once";
}

TEST(SingleInstance, ProductsDoNotShareTheLock) {
  RuntimeFolder folder;
  SingleInstance a;
  SingleInstance b;
  EXPECT_EQ(a.Acquire(folder.Path(), "GameA"), Outcome::kFirst);
  EXPECT_EQ(b.Acquire(folder.Path(), "GameB"), Outcome::kFirst);
}

TEST(SingleInstance, ReleasedOrLeftOverLockAndSocketAreTakenOver) {
  RuntimeFolder folder;
  {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(folder.Path(), "Silvaquen"), Outcome::kFirst);
  }
  // A socket file left by a run that died keeps nobody out.
  const std::string socketPath = folder.Path() + "/Silvaquen.instance/socket";
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  SingleInstance next;
  ASSERT_EQ(next.Acquire(folder.Path(), "Silvaquen"), Outcome::kFirst);
  SingleInstance other;
  EXPECT_EQ(other.Acquire(folder.Path(), "Silvaquen"), Outcome::kOtherRunning);
  EXPECT_TRUE(other.NotifyOther());
  EXPECT_EQ(next.PollNotifications(), 1);
  EXPECT_FALSE(next.NotifyOther()) << "the first instance has no one to notify";
}

TEST(SingleInstance, OnlyTheExactNotificationCounts) {
  RuntimeFolder folder;
  SingleInstance first;
  ASSERT_EQ(first.Acquire(folder.Path(), "Silvaquen"), Outcome::kFirst);
  const std::string exact = SingleInstance::NotificationText("Silvaquen");
  const struct {
    const char* name;
    std::string bytes;
    int expected;
  } cases[] = {
      {"exact", exact, 1},
      {"nothing", "", 0},
      {"other product", SingleInstance::NotificationText("Other"), 0},
      {"prefix only", exact.substr(0, exact.size() - 1), 0},
      {"trailing bytes", exact + "x", 0},
      {"twice", exact + exact, 0},
      {"long garbage", std::string(5000, 'A'), 0},
  };
  for (const auto& c : cases) {
    SendRaw(first.GetSocketPath(), c.bytes);
    EXPECT_EQ(first.PollNotifications(), c.expected) << c.name;
  }
}

// A connection that says nothing and stays open; -1 when the connect failed.
int ConnectSilently(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(SingleInstance, SilentPeersNeitherStallThePollNorKeepANotificationOut) {
  struct Case {
    const char* name;
    int silentBefore;  // connections made before the valid notification
    int pollsBetween;  // polls while the silent peers wait
  };
  const Case cases[] = {
      {"sixteen silent peers", 16, 0},    // each once held the poll for 100 ms
      {"more than the old backlog", 20, 0},  // connecting failed after four
      {"silent peers polled first", 16, 3},
      {"more than are read at once", 100, 1},
  };
  for (const Case& c : cases) {
    RuntimeFolder folder;
    SingleInstance first;
    ASSERT_EQ(first.Acquire(folder.Path(), "Silvaquen"), Outcome::kFirst);
    std::vector<int> silent;
    for (int i = 0; i < c.silentBefore; ++i) silent.push_back(ConnectSilently(first.GetSocketPath()));
    EXPECT_EQ(std::count(silent.begin(), silent.end(), -1), 0) << c.name;
    int notified = 0;
    for (int i = 0; i < c.pollsBetween; ++i) notified += first.PollNotifications();
    SingleInstance second;
    ASSERT_EQ(second.Acquire(folder.Path(), "Silvaquen"), Outcome::kOtherRunning);
    // Only when no connect is left waiting for room in the queue.
    if (std::count(silent.begin(), silent.end(), -1) == 0) {
      EXPECT_TRUE(second.NotifyOther()) << c.name;
    }
    // The silent peers are read without waiting, so the notification counts
    // in the same poll, however many of them there are.
    notified += first.PollNotifications();
    EXPECT_EQ(notified, 1) << c.name;
    for (int fd : silent) {
      if (fd >= 0) close(fd);
    }
  }
}

TEST(SingleInstance, FolderMustBePrivateAndReal) {
  RuntimeFolder folder;
  // A folder of ours with loose rights is tightened.
  const std::string loose = folder.Path() + "/Loose.instance";
  ASSERT_EQ(mkdir(loose.c_str(), 0755), 0);
  SingleInstance a;
  ASSERT_EQ(a.Acquire(folder.Path(), "Loose"), Outcome::kFirst);
  struct stat st;
  ASSERT_EQ(stat(loose.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link in place of the folder is refused: it could lead anywhere.
  ASSERT_EQ(symlink("/tmp", (folder.Path() + "/Linked.instance").c_str()), 0);
  SingleInstance b;
  EXPECT_EQ(b.Acquire(folder.Path(), "Linked"), Outcome::kUnavailable);
  SingleInstance c;
  EXPECT_EQ(c.Acquire("relative/folder", "Any"), Outcome::kUnavailable);
}

TEST(SingleInstance, NameCannotLeaveTheFolder) {
  RuntimeFolder folder;
  SingleInstance a;
  ASSERT_EQ(a.Acquire(folder.Path(), "../../escape"), Outcome::kFirst);
  EXPECT_EQ(a.GetSocketPath().rfind(folder.Path() + "/", 0), 0u);
  EXPECT_EQ(a.GetSocketPath().find(".."), std::string::npos) << a.GetSocketPath();
}

// Not a test of its own: the second process of the two-process test.
// Exits with 10 when it was first, 20 when it notified a running instance,
// 30 when it found one but could not reach it, 40 when unavailable.
TEST(SingleInstanceChild, TriesToStart) {
  const char* folder = std::getenv(kChildFolderVariable);
  if (folder == nullptr) GTEST_SKIP() << "runs only as the two-process test's child";
  SingleInstance instance;
  switch (instance.Acquire(folder, "Silvaquen")) {
    case Outcome::kFirst:
      std::exit(10);
    case Outcome::kOtherRunning:
      std::exit(instance.NotifyOther() ? 20 : 30);
    case Outcome::kUnavailable:
      break;
  }
  std::exit(40);
}

int RunChild(const std::string& folder) {
  const std::string self = std::string(SILVA_BINARY_DIR) + "/" SILVA_TEST_PROGRAM;
  const std::string command = std::string(kChildFolderVariable) + "='" + folder + "' '" + self +
                              "' --gtest_filter=SingleInstanceChild.TriesToStart > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, SecondProcessNotifiesAndLeaves) {
  RuntimeFolder folder;
  // Alone, the child is the first instance.
  EXPECT_EQ(RunChild(folder.Path()), 10);

  SingleInstance first;
  ASSERT_EQ(first.Acquire(folder.Path(), "Silvaquen"), Outcome::kFirst);
  EXPECT_EQ(RunChild(folder.Path()), 20);
  EXPECT_EQ(first.PollNotifications(), 1);

  // Once the first lets go, the next process starts normally.
  first.Release();
  EXPECT_EQ(RunChild(folder.Path()), 10);
}

}  // namespace
