#pragma once

// Moving a file that cannot be read out of the way of the next save, so that
// saving never destroys what a newer version, a damaged disk or a hand edit
// left there: the settings store and the progress files use it.

#include <string>

namespace platform {

// Renames the file to "<nativePath>.<why>-<local date and time>" (with
// "-1", "-2" ... where that name is taken; an earlier copy is never
// replaced). Where the file system has no hard links (vfat, exFAT, many
// network and FUSE ones) a rename that refuses to replace moves it, and
// where it lacks that too, a copy made exclusively. The new path, or empty
// when the file could not be moved.
std::string KeepFileAside(const std::string& nativePath, const std::string& why = "unreadable");

// The same name for a copy, the file itself staying where it is until its
// owner replaces it: a hard link where there are hard links, else a copy
// made exclusively. The copy's path, or empty when none could be made.
std::string KeepCopyAside(const std::string& nativePath, const std::string& why = "unreadable");

}  // namespace platform
