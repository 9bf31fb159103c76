#include "platform/audio/HeldStderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// An unnamed file to write into: unlike a pipe it never fills up, so a
// library that writes a lot cannot block on it.
int OpenUnnamedFile() {
  const char* folder = std::getenv("TMPDIR");
#ifdef O_TMPFILE
  int fd = open(folder != nullptr && *folder != '\0' ? folder : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return -1;
  const int fd2 = dup(fileno(file));
  std::fclose(file);
  return fd2;
}

}  // namespace

HeldStderr::HeldStderr() {
  std::fflush(stderr);
  mHolding = OpenUnnamedFile();
  if (mHolding < 0) return;
  mSaved = dup(STDERR_FILENO);
  if (mSaved < 0 || dup2(mHolding, STDERR_FILENO) < 0) {
    if (mSaved >= 0) close(mSaved);
    close(mHolding);
    mSaved = mHolding = -1;
  }
}

HeldStderr::~HeldStderr() { Release(); }

std::string HeldStderr::Release() {
  if (mSaved < 0) return "";
  std::fflush(stderr);
  dup2(mSaved, STDERR_FILENO);
  close(mSaved);
  mSaved = -1;
  std::string text;
  if (lseek(mHolding, 0, SEEK_SET) == 0) {
    char chunk[4096];
    for (ssize_t n; (n = read(mHolding, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
  }
  close(mHolding);
  mHolding = -1;
  return text;
}

}  // namespace platform
