// Reading and changing the working folder (see WorkingFolder.h).

#include "platform/files/WorkingFolder.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

std::string CurrentWorkingFolder() {
  // No fixed limit on the path's length: grow the buffer until it fits.
  std::vector<char> buffer(512);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  std::string folder(buffer.data());
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool ChangeWorkingFolder(const std::string& nativePath) {
  return !nativePath.empty() && ::chdir(nativePath.c_str()) == 0;
}

}  // namespace platform
