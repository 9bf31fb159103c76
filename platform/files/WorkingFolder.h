#pragma once

// The process's working folder: where relative paths of the game's files
// start. The game reads its language choice relative to the folder it was
// started in, then moves to the game folder for everything else.

#include <string>

namespace platform {

// The working folder with a trailing '/'; empty when the system does not say
// (the folder was deleted under us).
std::string CurrentWorkingFolder();

// False when the folder cannot be entered; the working folder then stays.
bool ChangeWorkingFolder(const std::string& nativePath);

}  // namespace platform
