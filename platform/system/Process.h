#pragma once

// Facts about this process and the starting of another, for the crash
// reporter. The functions marked "signal-safe" use only async-signal-safe
// system calls and no allocation, so a fatal-signal handler may call them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Kernel id of the calling thread. Signal-safe.
std::uint64_t CurrentThreadId();

// "Linux 6.1.0-18-amd64 #1 SMP ... x86_64" into buffer (always terminated).
// Signal-safe.
void SystemVersionText(char* buffer, std::size_t size);

// "2.26.5": the media library the program runs on.
std::string MediaLibraryVersionText();

// Creates or replaces a file with the given bytes, through a temporary file
// that is renamed into place: a link planted at the path is replaced, never
// followed. Signal-safe.
bool WriteWholeFile(const char* path, const char* data, std::size_t size);

// One block of a file written from several places.
struct FilePiece {
  const void* data;
  std::size_t size;
};

// Creates or replaces a file with the pieces one after the other, as
// WriteWholeFile does. Signal-safe.
bool WriteFilePieces(const char* path, const FilePiece* pieces, std::size_t count);

// Creates the folders of a file's path that are missing (mode 0700).
// Signal-safe.
bool MakeParentFolders(const char* path);

// Starts this program again with the given arguments (argv[0] included,
// null-terminated) and waits for it to end; its exit status, or -1 when it
// could not be started. Signal-safe.
int RunSelfAndWait(char* const argv[]);

// The environment variable's value, or empty.
std::string EnvironmentValue(const char* name);

// Milliseconds from a steady clock.
std::int64_t SteadyMilliseconds();

// Sleeps the calling thread.
void SleepMilliseconds(int ms);

}  // namespace platform
