#include "platform/system/DebugOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

bool DebugOutputEnabled() {
  const char* v = std::getenv("SILVAQUEN_DEBUG");
  return v != nullptr && v[0] != '\0' && std::strcmp(v, "0") != 0;
}

void DebugOutput(const char* text) {
  if (text == nullptr || !DebugOutputEnabled()) return;
  // One write per piece, so lines from different threads do not interleave
  // within a short text.
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace platform
