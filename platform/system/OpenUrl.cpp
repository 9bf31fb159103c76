/*
 * Checks a web address and hands it to a separate opener process. OpenUrlWith does the work for
 * both entry points and asks IsOpenableUrl before anything is spawned. A detached thread then
 * waits for the child, so true means that the opener started, not that a page appeared.
 */
#include "platform/system/OpenUrl.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// Folds only the letters of text, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  size_t schemeLength = 0;
  if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else {
    return false;
  }
  if (url.size() <= schemeLength) return false;
  for (char c : url) {
    // As a signed char, a UTF-8 byte such as 0xC3 would be negative and fail the blank test below.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool OpenUrlInBrowser(const std::string& url) { return OpenUrlWith("xdg-open", url); }

bool OpenUrlWith(const std::string& program, const std::string& url) {
  if (!IsOpenableUrl(url) || program.empty()) return false;
  std::string programCopy = program;
  // argv takes pointers to writable characters, hence the copies.
  std::string urlCopy = url;
  char* argv[] = {programCopy.data(), urlCopy.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, programCopy.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) return false;
  // The opener may outlive the browser start-up; reap it in the background
  // so that it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace platform
