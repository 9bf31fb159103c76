// Telling two names of one file apart from two files.
#include "platform/files/FileIdentity.h"

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

bool IsSameFile(const std::string& nativePathA, const std::string& nativePathB) {
  struct stat a {};
  struct stat b {};
  if (::stat(nativePathA.c_str(), &a) != 0 || ::stat(nativePathB.c_str(), &b) != 0) return false;
  // Inode numbers are unique only within one device, so both must match.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsListedUnderItsName(const std::string& nativePath) {
  const size_t slash = nativePath.rfind('/');
  // The slash stays with the folder, so "/a" searches "/" and not an empty path.
  const std::string folder = slash == std::string::npos ? "." : nativePath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool listed = false;
  while (const dirent* entry = ::readdir(dir)) {
    // The comparison is byte for byte: "save.dat" does not match an entry "Save.dat", even where
    // either spelling opens it.
    if (name == entry->d_name) {
      listed = true;
      break;
    }
  }
  ::closedir(dir);
  return listed;
}

}  // namespace platform
