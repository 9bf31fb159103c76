#pragma once

// Replacing a file so that it holds either its old bytes or all of the new
// ones, never a mix: a full disk or a crash mid-write leaves the old file.
// A write killed before its rename leaves its temporary file behind; the
// next start sweeps those away with RemoveStaleTemporaryFiles.

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

namespace platform {

// Writes the bytes to a temporary file in the same folder, flushes it to disk
// and renames it over nativePath. A file already there keeps its permission
// bits. False (and the old file untouched) on any failure.
//
// The temporary file is "<nativePath>.tmp-<process id>-<six letters or
// digits>", created exclusively, so two writers (threads or processes) never
// share one. The writer holds an advisory lock on it (flock) from its
// creation to its rename: a sweep in any process, whatever its process
// namespace, sees that the write is alive.
bool WriteFileAtomically(const std::string& nativePath, const void* data, size_t size);

// True when the file name is exactly that of a temporary file of an atomic
// write: "<target>.tmp-<process id>-<six letters or digits>" with a target
// name that is not empty; target receives it. Writers that make their own
// temporary files (mkstemp) name them the same way.
bool IsTemporaryFileName(const std::string& fileName, std::string* target);

// A temporary file is stale, and the sweep takes it, when nobody holds its
// lock and nothing was written to it for this long: far longer than any
// save takes, so that a writer on a file system whose locks other machines
// do not see is left alone too.
inline constexpr std::time_t kStaleTemporaryFileAge = 60 * 60;

// Which temporary files a sweep may take: those whose target, given as a
// path relative to the swept folder ("profilex.dat", "Cashed/sounds/a.wav"),
// is a file the program writes there.
using OwnFileFilter = std::function<bool(const std::string& relativeTarget)>;

// Deletes the stale temporary files of the program's own writes in the
// folder and the folders below it (links are not followed): regular files
// whose name has the exact form above, whose target the filter accepts,
// that no writer holds locked and that are older than
// kStaleTemporaryFileAge. Anything else is left. The number deleted.
int RemoveStaleTemporaryFiles(const std::string& folder, const OwnFileFilter& ours);

// The same for the temporary files of one file only, in its own folder.
int RemoveStaleTemporaryFilesOf(const std::string& nativePath);

// Takes the writer's lock on a temporary file it has just created; the lock
// lasts until the last descriptor of that open file is closed. False when
// the file system refused it (the age still protects the write then).
bool LockTemporaryFile(int fd);

// Fault injection for tests of what callers keep when a write fails. The
// hook is asked before each step; false makes that step fail as the system
// would (a failed write leaves half the bytes in the temporary file). A
// hook may also end the process there, as a crash would. Null (the default)
// injects nothing. Not for use outside tests.
enum class AtomicWriteStep { kOpen, kWrite, kSync, kRename };
using AtomicWriteFaultHook = bool (*)(AtomicWriteStep step);
void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook);

}  // namespace platform
