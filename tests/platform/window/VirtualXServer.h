#pragma once

// Child processes of the tests that bring their own X server: a virtual
// X server of a chosen size, a window manager or the game on it; and a
// watchdog that acts at deadlines whatever the test's own thread is doing.
// An X call blocks for good while another client holds the server (a
// stopped window manager in the middle of one of its grabs, a hung game),
// so no bounded wait may rest on an X call returning.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <source_location>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::xtest {

// The processes the tests started and have not yet reaped: the watchdog
// ends them when it gives up, so that none outlives the test (ctest waits
// for every holder of the test's output).
class Children {
 public:
  static Children& Get() {
    static Children children;
    return children;
  }
  void Add(pid_t pid) {
    std::lock_guard<std::mutex> lock(mMutex);
    mPids.insert(pid);
  }
  void Forget(pid_t pid) {
    std::lock_guard<std::mutex> lock(mMutex);
    mPids.erase(pid);
  }
  // Ends every one still a child of this process (a pid reaped elsewhere
  // may belong to another process by now: it is left alone).
  void KillAll() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const pid_t pid : mPids) {
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) continue;
      kill(pid, SIGKILL);
    }
  }

 private:
  std::mutex mMutex;
  std::set<pid_t> mPids;
};

// Starts a program found on the path; -1 when it cannot be started. The
// variables given replace the test's own of the same names.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& given : extraEnv) replaced = replaced || given.rfind(name, 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  Children::Get().Add(pid);
  return pid;
}

// Ends a child: asked first, killed when it has not ended within the time
// (a stopped one runs again to end). False when it had to be killed.
inline bool Stop(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  if (pid <= 0) return true;
  kill(pid, SIGTERM);
  kill(pid, SIGCONT);
  const auto end = std::chrono::steady_clock::now() + limit;
  bool ended = true;
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      ended = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Children::Get().Forget(pid);
  return ended;
}

// Starts Xvfb with one screen of that size; the display's number once it
// accepts clients, empty when it did not start within a minute (*server is
// -1 when it could not be run at all).
inline std::string StartXvfb(int width, int height, pid_t* server) {
  int fds[2];
  if (pipe(fds) != 0) {
    *server = -1;
    return {};
  }
  *server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"});
  close(fds[1]);
  std::string number;
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool told = false;
  while (*server > 0 && !told) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    pollfd fd{fds[0], POLLIN, 0};
    char c = 0;
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0 || read(fds[0], &c, 1) != 1) break;
    if (c == '\n') {
      told = true;
    } else {
      number += c;
    }
  }
  close(fds[0]);
  if (!told && *server > 0) {
    Stop(*server, std::chrono::seconds(5));
    *server = 0;
    return {};
  }
  return number;
}

// One thread that runs actions at their deadlines unless they are called
// off first. Its actions make no X call.
class Watchdog {
 public:
  using Clock = std::chrono::steady_clock;

  static Watchdog& Get() {
    static Watchdog watchdog;
    return watchdog;
  }

  uint64_t At(Clock::time_point when, std::function<void()> act) {
    std::lock_guard<std::mutex> lock(mMutex);
    const uint64_t id = ++mLastId;
    mActs.emplace(id, Act{when, std::move(act)});
    mWake.notify_all();
    return id;
  }
  void CallOff(uint64_t id) {
    std::lock_guard<std::mutex> lock(mMutex);
    mActs.erase(id);
  }

  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  struct Act {
    Clock::time_point when;
    std::function<void()> act;
  };

  Watchdog() : mThread([this] { Run(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mEnd = true;
    }
    mWake.notify_all();
    mThread.join();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mEnd) {
      auto next = mActs.end();
      for (auto it = mActs.begin(); it != mActs.end(); ++it)
        if (next == mActs.end() || it->second.when < next->second.when) next = it;
      if (next == mActs.end()) {
        mWake.wait(lock);
        continue;
      }
      // A copy: the act may be called off while this waits.
      const Clock::time_point when = next->second.when;
      if (Clock::now() < when) {
        mWake.wait_until(lock, when);
        continue;
      }
      std::function<void()> act = std::move(next->second.act);
      mActs.erase(next);
      lock.unlock();
      act();
      lock.lock();
    }
  }

  std::mutex mMutex;
  std::condition_variable mWake;
  std::map<uint64_t, Act> mActs;
  uint64_t mLastId = 0;
  bool mEnd = false;
  std::thread mThread;
};

// Ends the test program: says what it waited for, ends its children, exits
// with a failure. For a wait whose own check can no longer run.
[[noreturn]] inline void GiveUp(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "\nGave up: %s. The test's children are killed and the test fails.\n", what.c_str());
  std::fflush(stderr);
  Children::Get().KillAll();
  std::_Exit(1);
}

// While it lives, a wait of the test's that must end within the time: past
// it, the program gives up naming the wait and where it stands.
class Deadline {
 public:
  Deadline(const std::string& what, std::chrono::milliseconds limit,
           std::source_location where = std::source_location::current()) {
    const std::string message = "still waiting after " + std::to_string(limit.count() / 1000) + " s for " + what +
                                " (" + where.file_name() + ":" + std::to_string(where.line()) +
                                "); an X call may be blocked by another client holding the server";
    mId = Watchdog::Get().At(Watchdog::Clock::now() + limit, [message] { GiveUp(message); });
  }
  ~Deadline() { Watchdog::Get().CallOff(mId); }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  uint64_t mId = 0;
};

// When the test program started, near enough: at its static start-up.
inline const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// What is left of the test program's time, for a deadline of a whole
// test: ctest's limit for this process (SILVA_TEST_TIMEOUT, set by
// cmake/DiscoverTests.cmake: a suite's tests share one process and its
// limit) less 20 s, so the program gives up first and says what it waited
// for. Run by hand, ctest's limit for one test: 300 s (900 s sanitized).
inline std::chrono::milliseconds ProgramTimeLeft() {
#if defined(__SANITIZE_ADDRESS__)
  long seconds = 900;
#else
  long seconds = 300;
#endif
  if (const char* told = std::getenv("SILVA_TEST_TIMEOUT"); told != nullptr && std::atol(told) > 0)
    seconds = std::atol(told);
  const std::chrono::milliseconds limit = std::chrono::seconds(std::max(seconds - 20, 1L));
  const auto spent =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart);
  return std::max(limit - spent, std::chrono::milliseconds(0));
}

}  // namespace platform::xtest
