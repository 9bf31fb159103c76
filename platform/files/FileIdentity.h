#pragma once

// Whether two paths name one file on disk. Where the file system folds
// letter case (vfat, exFAT, a case-folding folder) or holds hard links, two
// different names can be one file, which comparing the names never shows.

#include <string>

namespace platform {

// True when both paths exist (links followed) and are the same file: the
// same device and inode. False when either cannot be looked at.
bool IsSameFile(const std::string& nativePathA, const std::string& nativePathB);

}  // namespace platform
