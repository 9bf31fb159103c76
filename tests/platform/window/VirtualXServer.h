#pragma once

// Child processes of the tests that bring their own X server: a virtual
// X server of a chosen size, a window manager or the game on it.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace platform::xtest {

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
  return pid;
}

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// Starts Xvfb with one screen of that size; the display's number once it
// accepts clients, empty when it did not start (*server is -1 when it could
// not be run at all).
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
  char c = 0;
  while (*server > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  return number;
}

}  // namespace platform::xtest
