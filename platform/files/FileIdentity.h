#pragma once

// Whether two paths name one file on disk. Where the file system folds
// letter case (vfat, exFAT, a case-folding folder) or holds hard links, two
// different names can be one file, which comparing the names never shows.

#include <string>

namespace platform {

// True when both paths exist (links followed) and are the same file: the
// same device and inode. False when either cannot be looked at.
bool IsSameFile(const std::string& nativePathA, const std::string& nativePathB);

// True when the path's folder lists an entry of exactly the path's last
// name. Where letter case is ignored, a path of another spelling opens the
// file too, but the folder lists the file under one spelling only.
bool IsListedUnderItsName(const std::string& nativePath);

}  // namespace platform
