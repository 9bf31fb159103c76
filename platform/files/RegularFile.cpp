// Non-blocking opens of regular files only (see RegularFile.h).

#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// Looks without opening, so a FIFO cannot stall it. The answer holds only for the moment of the
// call; OpenRegularFile therefore makes its own check on the descriptor.
FileKind KindOfFile(const std::string& nativePath) {
  struct stat info {};
  if (::stat(nativePath.c_str(), &info) != 0) return FileKind::kMissing;
  return S_ISREG(info.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

int OpenRegularFile(const std::string& nativePath, int64_t* size) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
  const int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  // fstat looks at the file that was actually opened, whatever the path names by now.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // close may overwrite errno, which the caller reads as the reason.
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    // ReadRegularFile turns exactly this code into kNotRegular.
    errno = EINVAL;
    return -1;
  }
  // Reads of a regular file never block; clear the flag for later users.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size != nullptr) *size = static_cast<int64_t>(info.st_size);
  return fd;
}

// Once fdopen succeeds the stream owns the descriptor and fclose closes it; until then it must be
// closed here.
std::FILE* OpenRegularFileStream(const std::string& nativePath) {
  const int fd = OpenRegularFile(nativePath);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "rb");
  if (stream == nullptr) {
    const int err = errno;
    ::close(fd);
    errno = err;
  }
  return stream;
}

ReadResult ReadRegularFile(const std::string& nativePath, size_t maxSize, std::string* bytes, int* error) {
  bytes->clear();
  // Drops what was read so far and asks for its memory back, since clear alone keeps the capacity.
  auto fail = [&](ReadResult result, int err) {
    bytes->clear();
    bytes->shrink_to_fit();
    if (error != nullptr) *error = err;
    return result;
  };
  int64_t size = 0;
  const int fd = OpenRegularFile(nativePath, &size);
  if (fd < 0) {
    const int err = errno;
    // ENOTDIR means a parent in the path is itself a file, so the name cannot exist either.
    if (err == ENOENT || err == ENOTDIR) return fail(ReadResult::kMissing, err);
    return fail(err == EINVAL ? ReadResult::kNotRegular : ReadResult::kError, err);
  }
  if (size < 0 || static_cast<uint64_t>(size) > maxSize) {
    ::close(fd);
    return fail(ReadResult::kTooLarge, EFBIG);
  }
  bytes->reserve(static_cast<size_t>(size));
  // The file may grow while it is read: stop one byte past the limit.
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail(ReadResult::kError, err);
    }
    if (n == 0) break;
    bytes->append(chunk, static_cast<size_t>(n));
    // A file of exactly maxSize bytes passes. Growth is noticed after the append, so bytes
    // overruns the limit by at most one chunk before it is dropped.
    if (bytes->size() > maxSize) {
      ::close(fd);
      return fail(ReadResult::kTooLarge, EFBIG);
    }
  }
  ::close(fd);
  if (error != nullptr) *error = 0;
  return ReadResult::kOk;
}

}  // namespace platform
