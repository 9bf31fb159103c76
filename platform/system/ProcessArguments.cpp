/*
 * Splits /proc/self/cmdline, where a zero byte ends each argument, into strings; an unreadable
 * file gives an empty list.
 */
#include "platform/system/ProcessArguments.h"

#include <fstream>
#include <iterator>

namespace platform {

std::vector<std::string> ProcessArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    // A last argument without its zero byte still counts.
    if (end == std::string::npos) end = bytes.size();
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

}  // namespace platform
