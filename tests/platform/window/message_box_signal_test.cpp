// A message box on a real X display: a SIGTERM while it is up closes it (as
// dismissed), and the quit SIGTERM stands for still reaches the program's
// next event pump, so the program ends as it would without the box.

// Test labels: realwindow
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/MessageBox.h"

extern char** environ;

namespace platform {
namespace {

constexpr char kOwnerSwitch[] = "SILVA_MESSAGE_BOX_OWNER";

// The test program started again by the test below: before any test runs
// it shows a box, then exits with the answer times ten, plus one when a
// quit waits in the event queue.
int RunBoxOwner() {
  setpgid(0, 0);  // the box's own process goes with this one's group
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 90;
  const int32_t answer =
      ShowMessageBox({"The players file is damaged or from another version.", "Silvaquen", MB_OKCANCEL | MB_ICONWARNING});
  SDL_PumpEvents();
  const bool quit = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
  SDL_Quit();
  return answer * 10 + (quit ? 1 : 0);
}

const bool kRunAsBoxOwner = [] {
  if (std::getenv(kOwnerSwitch) != nullptr) _exit(RunBoxOwner());
  return false;
}();

// The box's process: a child that is a copy of the parent (SDL shows the box
// from one), not another helper the parent started (a D-Bus launcher), or -1.
pid_t BoxProcess(pid_t parent) {
  const auto exe = [](pid_t pid) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
  };
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  const std::string own = exe(parent);
  for (pid_t child = -1; children >> child;) {
    if (!own.empty() && exe(child) == own) return child;
  }
  return -1;
}

// A process's state letter from /proc, or 0 when there is no such process.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

// The box is up once its owner waits for the box's process: SDL's wait for it
// (a child that was only forked on its way to another program, such as a
// D-Bus launcher, is not waited for).
pid_t BoxUp(pid_t owner) {
  const pid_t box = BoxProcess(owner);
  if (box < 0) return -1;
  std::ifstream syscall("/proc/" + std::to_string(owner) + "/task/" + std::to_string(owner) + "/syscall");
  long number = -1;
  syscall >> number;
  return number == SYS_wait4 ? box : -1;
}

// Starts this program again as a box's owner; -1 when it could not be.
pid_t StartBoxOwner() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back(std::string(kOwnerSwitch) + "=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  pid_t owner = -1;
  return posix_spawn(&owner, self, nullptr, nullptr, argv, envp.data()) == 0 ? owner : -1;
}

template <typename Done>
bool WaitUntil(const Done& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return done();
}

TEST(MessageBoxSignalTest, ASigtermWhileABoxIsUpClosesItAndLeavesTheQuit) {
  ASSERT_TRUE(MessageBoxDisplayAvailable()) << "needs an X display (the test runs under xvfb-run)";
  const pid_t owner = StartBoxOwner();
  ASSERT_GT(owner, 0);
  EXPECT_TRUE(WaitUntil([owner] { return BoxUp(owner) > 0; }, std::chrono::seconds(20))) << "no box came up";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(owner, SIGTERM);
  int status = 0;
  bool reaped = false;
  const bool ended = WaitUntil([&] { return reaped || (reaped = waitpid(owner, &status, WNOHANG) == owner); },
                               std::chrono::seconds(10));
  if (!ended) {
    kill(-owner, SIGKILL);
    waitpid(owner, &status, 0);
  }
  ASSERT_TRUE(ended) << "the box held SIGTERM back";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), IDCANCEL * 10 + 1) << "dismissed, and the quit left for the next pump";
}

// A program killed outright while its box is up takes the box with it: the
// box's process is a copy of the program and holds what it holds (the
// single-instance lock), so a box left over would keep the next start out.
TEST(MessageBoxSignalTest, ABoxEndsWithTheProgramKilledUnderIt) {
  ASSERT_TRUE(MessageBoxDisplayAvailable()) << "needs an X display (the test runs under xvfb-run)";
  const pid_t owner = StartBoxOwner();
  ASSERT_GT(owner, 0);
  pid_t box = -1;
  EXPECT_TRUE(WaitUntil([&] { return (box = BoxUp(owner)) > 0; }, std::chrono::seconds(20))) << "no box came up";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(owner, SIGKILL);
  waitpid(owner, nullptr, 0);
  ASSERT_GT(box, 0);
  // Gone, or a zombie waiting for a parent that reaps it.
  const bool boxGone = WaitUntil([box] { return ProcessState(box) == 0 || ProcessState(box) == 'Z'; },
                                 std::chrono::seconds(5));
  if (!boxGone) kill(box, SIGKILL);
  EXPECT_TRUE(boxGone) << "the box outlived its program";
}

}  // namespace
}  // namespace platform
