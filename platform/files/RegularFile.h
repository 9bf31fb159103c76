#pragma once

// Opening files whose place outside hands may have filled with a FIFO, a
// device or a folder. The open never waits for a writer, and anything but a
// regular file is refused, so such a file reads as unreadable instead of
// stalling the program or feeding it endless bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class FileKind { kMissing, kRegular, kOther };

// What the path names (links followed); kMissing also when it cannot be
// looked at.
FileKind KindOfFile(const std::string& nativePath);

// A descriptor open for reading, or -1 with errno set; errno is EINVAL when
// the path names something other than a regular file. size, when given,
// receives the file's size.
int OpenRegularFile(const std::string& nativePath, int64_t* size = nullptr);

// The same as a stdio stream in binary mode, or null with errno set.
std::FILE* OpenRegularFileStream(const std::string& nativePath);

enum class ReadResult { kOk, kMissing, kNotRegular, kTooLarge, kError };

// Reads a whole regular file of at most maxSize bytes. On any result but
// kOk, bytes is empty and error (when given) holds the errno of the failure.
ReadResult ReadRegularFile(const std::string& nativePath, size_t maxSize, std::string* bytes,
                           int* error = nullptr);

}  // namespace platform
