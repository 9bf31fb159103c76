#include "platform/system/SingleInstance.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace platform {
namespace {

// How long a second instance keeps trying while the first is still setting
// up its socket, and how long the first keeps a peer that has not finished
// its message (without ever waiting for it).
constexpr int kConnectAttempts = 20;
constexpr int kConnectRetryMs = 50;
constexpr int kReadWaitMs = 1000;
// Unfinished connections kept at once, and connections taken per poll; more
// wait in the listen queue, which is long.
constexpr size_t kMaxPeers = 64;
constexpr int kMaxAcceptsPerPoll = 256;

std::string SafeFileName(const std::string& name) {
  std::string out;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    out += plain ? c : '_';
    if (out.size() >= 48) break;
  }
  if (out.empty()) out = "product";
  return out;
}

// The folder exists, is a real folder (no link), belongs to us and lets no
// one else in; a folder of ours with looser rights is tightened.
bool MakePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

bool SendNotification(const std::string& socketPath, const std::string& text) {
  sockaddr_un address;
  if (!FillAddress(socketPath, &address)) return false;
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      timeval timeout{1, 0};
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
      size_t sent = 0;
      while (sent < text.size()) {
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      shutdown(fd, SHUT_WR);
      close(fd);
      return sent == text.size();
    }
    close(fd);
    // The first instance may hold the lock but not listen yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(kConnectRetryMs));
  }
  return false;
}

}  // namespace

SingleInstance::~SingleInstance() { Release(); }

std::string SingleInstance::NotificationText(const std::string& name) { return "Notify" + name + "\n"; }

SingleInstance::Outcome SingleInstance::Acquire(const std::string& folder, const std::string& name) {
  Release();
  if (folder.empty() || folder[0] != '/') return Outcome::kUnavailable;
  mFolder = folder + "/" + SafeFileName(name) + ".instance";
  mNotification = NotificationText(name);
  if (!MakePrivateFolder(mFolder)) return Outcome::kUnavailable;
  mSocketPath = mFolder + "/socket";

  const std::string lockPath = mFolder + "/lock";
  const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd < 0) return Outcome::kUnavailable;
  if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    close(lockFd);
    return taken ? Outcome::kOtherRunning : Outcome::kUnavailable;
  }
  mLockFd = lockFd;

  // We hold the lock, so a socket file here is left over from a run that
  // ended without cleaning up.
  unlink(mSocketPath.c_str());
  sockaddr_un address;
  if (!FillAddress(mSocketPath, &address)) return Outcome::kFirst;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Outcome::kFirst;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, SOMAXCONN) != 0) {
    close(fd);
    return Outcome::kFirst;
  }
  mListenFd = fd;
  return Outcome::kFirst;
}

bool SingleInstance::NotifyOther() {
  if (mLockFd >= 0 || mSocketPath.empty()) return false;
  return SendNotification(mSocketPath, mNotification);
}

bool SingleInstance::ReadPeer(Peer& peer, bool* valid) const {
  *valid = false;
  char buffer[256];
  for (;;) {
    const ssize_t n = recv(peer.fd, buffer, sizeof buffer, 0);
    if (n == 0) {  // the peer finished
      *valid = peer.message == mNotification;
      return true;
    }
    if (n > 0) {
      peer.message.append(buffer, static_cast<size_t>(n));
      if (peer.message.size() > mNotification.size()) return true;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return true;
    return std::chrono::steady_clock::now() >= peer.deadline;
  }
}

int SingleInstance::PollNotifications() {
  if (mListenFd < 0) return 0;
  int valid = 0;
  // Peers of earlier polls first, then the new ones, each read at once:
  // a notifier has sent its message by the time it is accepted.
  for (size_t i = 0; i < mPeers.size();) {
    bool isNotification = false;
    if (!ReadPeer(mPeers[i], &isNotification)) {
      ++i;
      continue;
    }
    if (isNotification) ++valid;
    close(mPeers[i].fd);
    mPeers.erase(mPeers.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // This runs every frame: a failed accept still makes and frees a socket in
  // the kernel, a look at the queue costs nothing.
  pollfd waiting{mListenFd, POLLIN, 0};
  if (poll(&waiting, 1, 0) <= 0) return valid;
  for (int accepted = 0; accepted < kMaxAcceptsPerPoll; ++accepted) {
    const int fd = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) break;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const bool sameUser = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
                          length == sizeof credentials && credentials.uid == geteuid();
    if (!sameUser) {
      close(fd);
      continue;
    }
    Peer peer{fd, std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadWaitMs), {}};
    bool isNotification = false;
    if (ReadPeer(peer, &isNotification)) {
      if (isNotification) ++valid;
      close(fd);
      continue;
    }
    // Silent peers make room for newer ones rather than keep them out.
    if (mPeers.size() >= kMaxPeers) {
      close(mPeers.front().fd);
      mPeers.erase(mPeers.begin());
    }
    mPeers.push_back(std::move(peer));
  }
  return valid;
}

void SingleInstance::Release() {
  for (Peer& peer : mPeers) close(peer.fd);
  mPeers.clear();
  if (mListenFd >= 0) {
    close(mListenFd);
    mListenFd = -1;
    unlink(mSocketPath.c_str());
  }
  // The lock file stays: removing it while another process opens it would
  // let two processes lock two different files.
  if (mLockFd >= 0) {
    close(mLockFd);
    mLockFd = -1;
  }
}

}  // namespace platform
