#pragma once

// Tells the window manager's own full-screen switches (its key, a tool's
// request) from its answers to the window's requests. The manager lists
// full screen in its state on the window; a change of that flag is the
// manager's own unless the window asked for it, or asked for something the
// manager has not answered yet: the flag it then changes is an earlier
// request's answer, not news. A request the manager never answers (it
// refuses, or none runs) stops being waited for after a while.

#include <cstdint>
#include <optional>

namespace platform {

class ManagerFullScreenWatch {
 public:
  // The longest a request waits for the manager's answer.
  static constexpr uint32_t kAnswerMostMs = 5000;

  // The window asks the manager for full screen, or for a window; the
  // manager's flag says `listedNow` as it asks.
  void Asked(bool fullScreen, bool listedNow, uint32_t nowMs);

  // The manager's state on the window changed, and lists full screen or
  // not: the mode the manager switched the window to of its own, if it did.
  std::optional<bool> StateChanged(bool listed, uint32_t nowMs);

 private:
  bool Waiting(uint32_t nowMs) const { return mWaiting && static_cast<int32_t>(mWaitUntil - nowMs) > 0; }

  bool mAsked = false;
  bool mListed = false;
  bool mWaiting = false;
  uint32_t mWaitUntil = 0;
};

}  // namespace platform
