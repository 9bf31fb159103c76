// A message box on a real X display: a SIGTERM while it is up closes it (as
// dismissed), and the quit SIGTERM stands for still reaches the program's
// next event pump, so the program ends as it would without the box.

// Test labels: realwindow
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

// Whether a process has a child: the box SDL shows from a process of its own.
bool HasChild(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = 0;
  return static_cast<bool>(children >> child);
}

TEST(MessageBoxSignalTest, ASigtermWhileABoxIsUpClosesItAndLeavesTheQuit) {
  ASSERT_TRUE(MessageBoxDisplayAvailable()) << "needs an X display (the test runs under xvfb-run)";
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back(std::string(kOwnerSwitch) + "=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  pid_t owner = -1;
  ASSERT_EQ(posix_spawn(&owner, self, nullptr, nullptr, argv, envp.data()), 0);

  const auto waitUntil = [](const auto& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
  };
  const bool boxUp = waitUntil([owner] { return HasChild(owner); }, std::chrono::seconds(20));
  EXPECT_TRUE(boxUp) << "the box did not come up";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(owner, SIGTERM);
  int status = 0;
  bool reaped = false;
  const bool ended = waitUntil([&] { return reaped || (reaped = waitpid(owner, &status, WNOHANG) == owner); },
                               std::chrono::seconds(10));
  if (!ended) {
    kill(-owner, SIGKILL);
    waitpid(owner, &status, 0);
  }
  ASSERT_TRUE(ended) << "the box held SIGTERM back";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), IDCANCEL * 10 + 1) << "dismissed, and the quit left for the next pump";
}

}  // namespace
}  // namespace platform
