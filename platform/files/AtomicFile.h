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

// Fault injection for tests of what callers keep when a write fails. The
// hook is asked before each step; false makes that step fail as the system
// would (a failed write leaves half the bytes in the temporary file). A
// hook may also end the process there, as a crash would. Null (the default)
// injects nothing. Not for use outside tests.
enum class AtomicWriteStep { kOpen, kWrite, kSync, kRename };
using AtomicWriteFaultHook = bool (*)(AtomicWriteStep step);
void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook);

}  // namespace platform
