#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {

namespace {

std::atomic<AtomicWriteFaultHook> gFaultHook{nullptr};

bool StepAllowed(AtomicWriteStep step) {
  AtomicWriteFaultHook hook = gFaultHook.load();
  return hook == nullptr || hook(step);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t done = ::write(fd, bytes, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

// The rename is only durable once the folder itself is flushed.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook) { gFaultHook.store(hook); }

bool WriteFileAtomically(const std::string& nativePath, const void* data, size_t size) {
  if (nativePath.empty() || (data == nullptr && size > 0)) return false;
  if (!StepAllowed(AtomicWriteStep::kOpen)) return false;
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = nativePath + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  struct stat old {};
  if (::stat(nativePath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 07777);
  }
  bool ok = false;
  if (StepAllowed(AtomicWriteStep::kWrite)) {
    ok = WriteAll(fd, data, size);
  } else {
    WriteAll(fd, data, size / 2);  // an injected failure part way through
  }
  ok = ok && StepAllowed(AtomicWriteStep::kSync) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  ok = ok && StepAllowed(AtomicWriteStep::kRename);
  if (ok && std::rename(temp.c_str(), nativePath.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(FolderOf(nativePath));
  return true;
}

}  // namespace platform
