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

#include <string>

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

  // Accepts the waiting connections without blocking for long; the number
  // of valid notifications among them.
  int PollNotifications();

  // Gives up the lock and the socket.
  void Release();

  bool IsFirst() const { return mLockFd >= 0; }
  const std::string& GetSocketPath() const { return mSocketPath; }

  // The exact bytes a second instance sends for the product.
  static std::string NotificationText(const std::string& name);

 private:
  int mLockFd = -1;
  int mListenFd = -1;
  std::string mFolder;
  std::string mSocketPath;
  std::string mNotification;
};

}  // namespace platform
