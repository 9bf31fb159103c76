/*
 * Gives a crash reporter its system calls: version texts, file writing, folder creation and
 * running the program again. The functions that build text or paths for a signal handler work in
 * fixed buffers, most of them through Append, which cuts instead of overflowing. WriteWholeFile is
 * the one-piece case of WriteFilePieces.
 */
#include "platform/system/Process.h"

#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// Needs used < size on entry and keeps it so: one byte stays free for the terminator, and text
// that does not fit is cut.
void Append(char* buffer, std::size_t size, std::size_t& used, const char* text) {
  for (; *text != '\0' && used + 1 < size; ++text) buffer[used++] = *text;
  buffer[used] = '\0';
}

}  // namespace

std::uint64_t CurrentThreadId() { return static_cast<std::uint64_t>(syscall(SYS_gettid)); }

void SystemVersionText(char* buffer, std::size_t size) {
  if (size == 0) return;
  buffer[0] = '\0';
  struct utsname name {};
  if (uname(&name) != 0) return;
  std::size_t used = 0;
  Append(buffer, size, used, name.sysname);
  Append(buffer, size, used, " ");
  Append(buffer, size, used, name.release);
  Append(buffer, size, used, " ");
  Append(buffer, size, used, name.version);
  Append(buffer, size, used, " ");
  Append(buffer, size, used, name.machine);
}

std::string MediaLibraryVersionText() {
  SDL_version v;
  SDL_GetVersion(&v);
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

bool WriteWholeFile(const char* path, const char* data, std::size_t size) {
  const FilePiece piece{data, size};
  return WriteFilePieces(path, &piece, 1);
}

bool WriteFilePieces(const char* path, const FilePiece* pieces, std::size_t count) {
  // A link planted where the file goes must not redirect the bytes: they go
  // to a fresh file beside it, opened without following links, which then
  // replaces whatever had the name (a link itself, not its target).
  char temp[4096];
  std::size_t used = 0;
  temp[0] = '\0';
  Append(temp, sizeof temp, used, path);
  Append(temp, sizeof temp, used, ".tmp-");
  char digits[24];
  std::size_t n = 0;
  // Digits come out lowest first (1234 gives 4, 3, 2, 1) and are copied back in reverse below; n
  // == 0 makes even a zero yield one digit.
  for (unsigned long pid = static_cast<unsigned long>(getpid()); n == 0 || pid != 0; pid /= 10) {
    digits[n++] = static_cast<char>('0' + pid % 10);
  }
  while (n > 0 && used + 1 < sizeof temp) temp[used++] = digits[--n];
  temp[used] = '\0';
  // A completely full buffer may hold a cut name, so it counts as too long.
  if (used + 1 >= sizeof temp) return false;
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(temp, flags, 0644);
  if (fd < 0 && errno == EEXIST) {
    // Left by an earlier crash of a process with the same id.
    unlink(temp);
    fd = open(temp, flags, 0644);
  }
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t i = 0; i < count && ok; ++i) {
    const char* data = static_cast<const char*>(pieces[i].data);
    std::size_t done = 0;
    // write may take only part of a piece; done carries on from there.
    while (done < pieces[i].size) {
      const ssize_t written = write(fd, data + done, pieces[i].size - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        ok = false;
        break;
      }
      done += static_cast<std::size_t>(written);
    }
  }
  // The data goes to disk before the rename, so that the name does not come to stand for bytes
  // still unwritten.
  fsync(fd);
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp, path) != 0) ok = false;
  // On failure only the temporary file goes; a file already at path keeps its contents.
  if (!ok) unlink(temp);
  return ok;
}

bool MakeParentFolders(const char* path) {
  char folder[4096];
  std::size_t i = 0;
  for (; path[i] != '\0' && i + 1 < sizeof folder; ++i) {
    folder[i] = path[i];
    // For "/a/b/c.txt" this makes "/a" and "/a/b"; i > 0 skips the root, and the last part is
    // never created.
    if (path[i] == '/' && i > 0) {
      folder[i] = '\0';
      if (mkdir(folder, 0700) != 0 && errno != EEXIST) return false;
      folder[i] = '/';
    }
  }
  // False when the path did not fit the buffer.
  return path[i] == '\0';
}

int RunSelfAndWait(char* const argv[]) {
  // _Fork runs no fork handlers, so it may be called from a signal handler.
  const pid_t child = _Fork();
  if (child < 0) return -1;
  if (child == 0) {
    execve("/proc/self/exe", argv, environ);
    // _exit runs no exit handlers and flushes no buffers inherited from the parent.
    _exit(127);
  }
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(child, &status, 0);
    if (r == child) break;
    if (r < 0 && errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by a signal has no exit status and also gives -1.
  return -1;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SleepMilliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
