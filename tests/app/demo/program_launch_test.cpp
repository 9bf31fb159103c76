// The program itself, launched twice on the dummy drivers: "-record" until a
// SIGTERM closes it, then "-play=<the recording>", which must replay that
// close and end by itself.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A private home and runtime folder, so the program's settings, recordings
// and single-instance lock stay inside the test.
class ProgramLaunch : public ::testing::Test {
 protected:
  ProgramLaunch() {
    std::string pattern = (fs::temp_directory_path() / "silva-launch-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) mHome = pattern;
  }
  ~ProgramLaunch() override {
    std::error_code ec;
    fs::remove_all(mHome, ec);
  }

  // Starts the program in the demo content folder; the child's pid.
  pid_t Launch(const std::string& argument, const std::string& first = std::string()) {
    const std::string program = std::string(SILVA_BINARY_DIR) + "/silvaquen";
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", (mHome / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (mHome / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (mHome / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", mHome.c_str(), 1);
    if (chdir((std::string(SILVA_SOURCE_DIR) + "/demo").c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    if (!first.empty()) argv.push_back(const_cast<char*>(first.c_str()));
    argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }

  // The exit code, or -1 when the program did not end within the limit (it
  // is then killed).
  static int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::vector<fs::path> Recordings() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(mHome / "data", ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".dmo") found.push_back(it->path());
    }
    return found;
  }

  fs::path mHome;
};

TEST_F(ProgramLaunch, RecordedRunIsReplayedToItsClose) {
  ASSERT_FALSE(mHome.empty());
  const pid_t recorder = Launch("-record");
  // Running: the program holds its single-instance lock once started.
  const auto started = std::chrono::steady_clock::now();
  while (!fs::exists(mHome / "Silvaquen.instance" / "lock") && std::chrono::steady_clock::now() - started < 30s)
    std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(1s);
  kill(recorder, SIGTERM);
  ASSERT_EQ(WaitFor(recorder, 60s), 0);

  // The recording lies in the per-user data folder, named by the UTC time.
  const std::vector<fs::path> recordings = Recordings();
  ASSERT_EQ(recordings.size(), 1u);
  EXPECT_EQ(recordings[0].stem().string().size(), 14u) << recordings[0];
  EXPECT_GT(fs::file_size(recordings[0]), 0u);

  // Played back, the close arrives at the same update: the program ends by
  // itself, and records nothing new.
  const pid_t player = Launch("-play=" + recordings[0].string());
  EXPECT_EQ(WaitFor(player, 120s), 0) << "the replayed run did not end with its recorded close";
  EXPECT_EQ(Recordings().size(), 1u);
}

// The play-through cut in half: its events run out long before its close.
// Playback ends there by itself, with a message and the failure status,
// instead of waiting at full load for a close that never comes.
TEST_F(ProgramLaunch, ACutPlayThroughEndsByItselfWithAFailure) {
  ASSERT_FALSE(mHome.empty());
  std::ifstream in(fs::path(SILVA_SOURCE_DIR) / "demo" / "intro_walk.dmo", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 100u);
  const fs::path cut = mHome / "cut.dmo";
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  const pid_t player = Launch("-play=" + cut.string(), "-playlocation");
  EXPECT_EQ(WaitFor(player, 120s), 1) << "the cut demo did not end with the failure status";
}

}  // namespace
