// Telling two names of one file apart from two files.
#include "platform/files/FileIdentity.h"

#include <sys/stat.h>

namespace platform {

bool IsSameFile(const std::string& nativePathA, const std::string& nativePathB) {
  struct stat a {};
  struct stat b {};
  if (::stat(nativePathA.c_str(), &a) != 0 || ::stat(nativePathB.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace platform
