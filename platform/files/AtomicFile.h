#pragma once

// Replacing a file so that it holds either its old bytes or all of the new
// ones, never a mix: a full disk or a crash mid-write leaves the old file.

#include <cstddef>
#include <string>

namespace platform {

// Writes the bytes to a temporary file in the same folder, flushes it to disk
// and renames it over nativePath. A file already there keeps its permission
// bits. False (and the old file untouched) on any failure.
bool WriteFileAtomically(const std::string& nativePath, const void* data, size_t size);

}  // namespace platform
