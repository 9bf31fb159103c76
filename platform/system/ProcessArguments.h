#pragma once

// The arguments this process was started with, read from the system so
// that code far from main() can ask for them.

#include <string>
#include <vector>

namespace platform {

// argv[0] first; empty when the system does not tell.
std::vector<std::string> ProcessArguments();

}  // namespace platform
