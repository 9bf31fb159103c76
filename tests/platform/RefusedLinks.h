#pragma once

// A file system without hard links (vfat, exFAT, many network and FUSE
// ones), for tests: while refused_links::gRefuseLinks is set, link() fails
// as such a file system fails it (EPERM); while gRefuseNoReplaceRename is
// set, renameat2() fails as a kernel or file system without it does
// (EINVAL). Otherwise both do what the system does. The definitions below
// stand in for the C library's in the whole test program: include this
// header in one source of a program only.

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace refused_links {

inline bool gRefuseLinks = false;
inline bool gRefuseNoReplaceRename = false;

// Sets both for one scope.
class Scope {
 public:
  Scope(bool links, bool noReplaceRename) {
    gRefuseLinks = links;
    gRefuseNoReplaceRename = noReplaceRename;
  }
  ~Scope() {
    gRefuseLinks = false;
    gRefuseNoReplaceRename = false;
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace refused_links

extern "C" int link(const char* from, const char* to) noexcept {
  if (refused_links::gRefuseLinks) {
    errno = EPERM;
    return -1;
  }
  return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
  if (refused_links::gRefuseNoReplaceRename) {
    errno = EINVAL;
    return -1;
  }
  return static_cast<int>(syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}
