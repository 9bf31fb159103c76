// Keeping an unreadable file aside under a name that says when, moved or
// as a second name beside it. Neither ever replaces a file already there,
// on any file system: a hard link where there are hard links, else (a move)
// a rename that refuses to replace, else a copy made exclusively.
#include "platform/files/KeepAside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

bool CopyAll(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += put;
    }
  }
}

// A copy under a name that must not exist yet. 0, or the error (EEXIST when
// the name is taken).
int CopyWithoutReplacing(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return EINVAL;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  ::fchmod(out, st.st_mode & 07777);
  bool ok = CopyAll(in, out) && ::fsync(out) == 0;
  const int error = errno;
  if (::close(out) != 0) ok = false;
  ::close(in);
  if (ok) return 0;
  ::unlink(to.c_str());
  return error != 0 ? error : EIO;
}

// Moves the file to a name that must not exist yet. 0, or the error
// (EEXIST when the name is taken).
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // vfat, exFAT and many network and FUSE file systems have no hard links.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  // Nor a rename that refuses to replace (an older kernel, some network
  // file systems): a copy, after which the original goes.
  const int error = CopyWithoutReplacing(from, to);
  if (error == 0) ::unlink(from.c_str());
  return error;
}

// A second name for the file, which stays where it is: a hard link (no
// room needed on a full disk), else a copy. 0, or the error (EEXIST when
// the name is taken).
int AddNameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  return CopyWithoutReplacing(from, to);
}

using KeepOperation = int (*)(const std::string& from, const std::string& to);

// Keeps the file as "<path>.<why>-<date>", or with "-1", "-2" ... added
// while that name is taken.
std::string KeepUnderFreeName(const std::string& nativePath, const std::string& why, KeepOperation keep) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = nativePath + "." + why + "-" + stamp;
  for (int n = 0; n < 100; ++n) {
    const std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    const int error = keep(nativePath, aside);
    if (error == 0) return aside;
    if (error != EEXIST) break;
  }
  return std::string();
}

}  // namespace

std::string KeepFileAside(const std::string& nativePath, const std::string& why) {
  return KeepUnderFreeName(nativePath, why, MoveWithoutReplacing);
}

std::string KeepCopyAside(const std::string& nativePath, const std::string& why) {
  return KeepUnderFreeName(nativePath, why, AddNameWithoutReplacing);
}

}  // namespace platform
