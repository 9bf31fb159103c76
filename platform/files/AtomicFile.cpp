// Atomic replacement of a file through a temporary one beside it, and the
// start-up sweep of temporary files that killed writers left behind.

#include "platform/files/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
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

// The file names of this process's writes under way: the sweep leaves them.
std::mutex gUnderWayMutex;
std::set<std::string> gUnderWay;

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void MarkUnderWay(const std::string& temp, bool underWay) {
  std::lock_guard<std::mutex> lock(gUnderWayMutex);
  if (underWay) {
    gUnderWay.insert(NameOf(temp));
  } else {
    gUnderWay.erase(NameOf(temp));
  }
}

bool WriterIsAlive(long pid, const std::string& name) {
  if (pid == static_cast<long>(::getpid())) {
    std::lock_guard<std::mutex> lock(gUnderWayMutex);
    return gUnderWay.count(name) != 0;
  }
  // EPERM: a process of another user has the id; it may be the writer.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

int Sweep(const std::string& folder, int depth) {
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
      if (depth < kSweepDepth) removed += Sweep(path, depth + 1);
      continue;
    }
    long pid = 0;
    if (!S_ISREG(st.st_mode) || !IsTemporaryFileName(name, &pid) || WriterIsAlive(pid, name)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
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

bool WriteFileAtomically(const std::string& nativePath, const void* data, size_t size) {
  if (nativePath.empty() || (data == nullptr && size > 0)) return false;
  if (!StepAllowed(AtomicWriteStep::kOpen)) return false;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = nativePath + kAtomicTempInfix + std::to_string(::getpid()) + "-" + NewToken();
    // Marked before it exists: a sweep running meanwhile must not take it.
    MarkUnderWay(temp, true);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      MarkUnderWay(temp, false);
      if (errno != EEXIST) return false;
    }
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
  if (!ok) ::unlink(temp.c_str());
  MarkUnderWay(temp, false);
  if (!ok) return false;
  SyncFolder(FolderOf(nativePath));
  return true;
}

bool IsTemporaryFileName(const std::string& fileName, long* pid) {
  const size_t infix = fileName.rfind(kAtomicTempInfix);
  if (infix == std::string::npos || infix == 0) return false;
  size_t at = infix + sizeof kAtomicTempInfix - 1;
  const size_t digits = at;
  while (at < fileName.size() && fileName[at] >= '0' && fileName[at] <= '9') ++at;
  // A process id has at most ten digits and no leading zero.
  if (at == digits || at - digits > 10 || fileName[digits] == '0') return false;
  if (at < fileName.size()) {
    if (fileName[at] != '-' || fileName.size() - at - 1 != kAtomicTokenLength) return false;
    for (size_t i = at + 1; i < fileName.size(); ++i) {
      if (!IsTokenLetter(fileName[i])) return false;
    }
  }
  const long value = std::strtol(fileName.c_str() + digits, nullptr, 10);
  // Beyond any process id; as a pid_t it could name a process group.
  if (value <= 0 || value > 0x7FFFFFFFL) return false;
  if (pid != nullptr) *pid = value;
  return true;
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
  if (folder.empty()) return 0;
  std::string start = folder;
  while (start.size() > 1 && start.back() == '/') start.pop_back();
  return Sweep(start, 0);
}

}  // namespace platform
