// Atomic replacement of a file through a temporary one beside it, and the
// start-up sweep of temporary files that killed writers left behind.

#include "platform/files/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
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

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

constexpr char kAtomicTempInfix[] = ".tmp-";
constexpr size_t kAtomicTokenLength = 6;
constexpr char kTokenLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Folders below the swept one that are still looked into.
constexpr int kSweepDepth = 16;

bool IsTokenLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Six letters no other name of this process has had; the process-wide seed
// keeps two processes of the same id (one per container) apart too.
std::string NewToken() {
  static const uint64_t seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
  static std::atomic<uint64_t> counter{0};
  uint64_t x = seed + 0x9E3779B97F4A7C15ull * ++counter;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  std::string token;
  for (size_t i = 0; i < kAtomicTokenLength; ++i) {
    token += kTokenLetters[x % (sizeof kTokenLetters - 1)];
    x /= sizeof kTokenLetters - 1;
  }
  return token;
}

// Deletes the file when it is stale: a regular file (not a link), untouched
// for kStaleTemporaryFileAge, whose lock nobody holds. The lock is taken
// for the deletion itself, so a writer cannot take the file back meanwhile.
bool RemoveIfStale(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::time(nullptr) - st.st_mtime > kStaleTemporaryFileAge &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    removed = ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

int Sweep(const std::string& folder, const std::string& relative, int depth, const OwnFileFilter& ours) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth < kSweepDepth) removed += Sweep(path, relative + name + "/", depth + 1, ours);
      continue;
    }
    std::string target;
    if (!S_ISREG(st.st_mode) || !IsTemporaryFileName(name, &target) || !ours(relative + target)) continue;
    if (RemoveIfStale(path)) ++removed;
  }
  ::closedir(dir);
  return removed;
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

bool LockTemporaryFile(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& nativePath, const void* data, size_t size) {
  if (nativePath.empty() || (data == nullptr && size > 0)) return false;
  if (!StepAllowed(AtomicWriteStep::kOpen)) return false;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = nativePath + kAtomicTempInfix + std::to_string(::getpid()) + "-" + NewToken();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // Held until the rename is done: a second descriptor keeps the lock while
  // the first is closed for its error.
  LockTemporaryFile(fd);
  const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);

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
  if (!ok) ::unlink(temp.c_str());
  if (lockFd >= 0) ::close(lockFd);
  if (!ok) return false;
  SyncFolder(FolderOf(nativePath));
  return true;
}

bool IsTemporaryFileName(const std::string& fileName, std::string* target) {
  // "<target>.tmp-<digits>-<six letters>": the token fixes where the
  // infix must stand.
  constexpr size_t kInfix = sizeof kAtomicTempInfix - 1;
  if (fileName.size() < kAtomicTokenLength + 1) return false;
  const size_t dash = fileName.size() - kAtomicTokenLength - 1;
  if (fileName[dash] != '-') return false;
  for (size_t i = dash + 1; i < fileName.size(); ++i) {
    if (!IsTokenLetter(fileName[i])) return false;
  }
  size_t digits = dash;
  while (digits > 0 && fileName[digits - 1] >= '0' && fileName[digits - 1] <= '9') --digits;
  // A process id: one to ten digits, no leading zero.
  if (digits == dash || dash - digits > 10 || fileName[digits] == '0') return false;
  if (std::stoll(fileName.substr(digits, dash - digits)) > 0x7FFFFFFFLL) return false;
  if (digits < kInfix + 1 || fileName.compare(digits - kInfix, kInfix, kAtomicTempInfix) != 0) return false;
  if (target != nullptr) *target = fileName.substr(0, digits - kInfix);
  return true;
}

int RemoveStaleTemporaryFiles(const std::string& folder, const OwnFileFilter& ours) {
  if (folder.empty() || !ours) return 0;
  std::string start = folder;
  while (start.size() > 1 && start.back() == '/') start.pop_back();
  return Sweep(start, std::string(), 0, ours);
}

int RemoveStaleTemporaryFilesOf(const std::string& nativePath) {
  const std::string name = NameOf(nativePath);
  if (name.empty()) return 0;
  DIR* dir = ::opendir(FolderOf(nativePath).c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    std::string target;
    if (!IsTemporaryFileName(entry->d_name, &target) || target != name) continue;
    if (RemoveIfStale(FolderOf(nativePath) + "/" + entry->d_name)) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace platform
