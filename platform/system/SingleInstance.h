#pragma once

// One running copy of the program per user and product.
//
// The first instance holds a lock on a file in a private folder (mode 0700,
// owned by the user) below the runtime folder, and listens on a Unix socket
// beside it. A later instance finds the lock taken, connects, sends the one
// fixed notification and leaves. The first instance accepts a notification
// only from a peer of its own user (the kernel's peer credentials) and only
// when it is exactly the fixed text; anything else is dropped unread.
//
// The lock dies with the process, so a crashed first instance never blocks
// the next start; a socket file left behind is replaced.

#include <chrono>
#include <string>
#include <vector>

namespace platform {

class SingleInstance {
 public:
  enum class Outcome {
    kFirst,         // this process holds the lock and listens
    kOtherRunning,  // another instance holds the lock
    kUnavailable,   // no lock could be made; the check is skipped
  };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // folder: where the private instance folder goes (normally XdgRuntimeDir());
  // name: the product name, which names the folder and the notification.
  Outcome Acquire(const std::string& folder, const std::string& name);

  // After kOtherRunning: sends the notification to the running instance,
  // waiting a little while it may still be setting up. False when it could
  // not be reached.
  bool NotifyOther();

  // Never waits: accepts the connections that arrived, reads what their
  // peers have sent so far, and returns the number of valid notifications
  // completed since the last call. A peer that sends nothing is dropped
  // after a short deadline, so silent peers cannot stall the caller's loop
  // or keep a later notification out.
  int PollNotifications();

  // Gives up the lock and the socket.
  void Release();

  bool IsFirst() const { return mLockFd >= 0; }
  const std::string& GetSocketPath() const { return mSocketPath; }

  // The exact bytes a second instance sends for the product.
  static std::string NotificationText(const std::string& name);

 private:
  // An accepted connection whose message is not complete yet.
  struct Peer {
    int fd = -1;
    std::chrono::steady_clock::time_point deadline;
    std::string message;
  };
  // Reads what the peer has sent; true when it is done with (finished,
  // failed or too long), with valid telling whether it was the notification.
  bool ReadPeer(Peer& peer, bool* valid) const;

  std::vector<Peer> mPeers;
  int mLockFd = -1;
  int mListenFd = -1;
  std::string mFolder;
  std::string mSocketPath;
  std::string mNotification;
};

}  // namespace platform
