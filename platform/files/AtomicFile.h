#pragma once

// Replacing a file so that it holds either its old bytes or all of the new
// ones, never a mix: a full disk or a crash mid-write leaves the old file.
// A write killed before its rename leaves its temporary file behind; the
// next start sweeps those away with RemoveStaleTemporaryFiles.

#include <cstddef>
#include <string>

namespace platform {

// Writes the bytes to a temporary file in the same folder, flushes it to disk
// and renames it over nativePath. A file already there keeps its permission
// bits. False (and the old file untouched) on any failure.
//
// The temporary file is "<nativePath>.tmp-<process id>-<six letters or
// digits>", created exclusively, so two writers (threads or processes) never
// share one, and the sweep can tell a live writer's file from a dead one's.
bool WriteFileAtomically(const std::string& nativePath, const void* data, size_t size);

// True when the file name has the form of our temporary files:
// "<name>.tmp-<process id>" optionally followed by "-<six letters or
// digits>"; pid receives the process id.
bool IsTemporaryFileName(const std::string& fileName, long* pid);

// Deletes the temporary files of writers that are gone, in the folder and
// the folders below it (links are not followed): regular files whose name
// has our form and whose process no longer runs, or is this one and has no
// write under way. Anything else is left. The number deleted.
int RemoveStaleTemporaryFiles(const std::string& folder);

// Fault injection for tests of what callers keep when a write fails. The
// hook is asked before each step; false makes that step fail as the system
// would (a failed write leaves half the bytes in the temporary file). A
// hook may also end the process there, as a crash would. Null (the default)
// injects nothing. Not for use outside tests.
enum class AtomicWriteStep { kOpen, kWrite, kSync, kRename };
using AtomicWriteFaultHook = bool (*)(AtomicWriteStep step);
void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook);

}  // namespace platform
