// Keeping an unreadable file aside under a name that says when.
#include "platform/files/KeepAside.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

std::string KeepFileAside(const std::string& nativePath, const std::string& why) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = nativePath + "." + why + "-" + stamp;
  for (int n = 0; n < 100; ++n) {
    const std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    // link fails rather than replace a file kept aside earlier.
    if (::link(nativePath.c_str(), aside.c_str()) == 0) {
      ::unlink(nativePath.c_str());
      return aside;
    }
    if (errno != EEXIST) break;
  }
  return std::string();
}

}  // namespace platform
