#include "platform/window/ManagerFullScreenWatch.h"

namespace platform {

void ManagerFullScreenWatch::Asked(bool fullScreen, bool listedNow, uint32_t nowMs) {
  // A request made while an earlier one waits: the earlier answer may come
  // first, showing the mode asked before.
  const bool earlierWaits = Waiting(nowMs);
  mAsked = fullScreen;
  mListed = listedNow;
  mWaiting = earlierWaits || listedNow != fullScreen;
  mWaitUntil = nowMs + kAnswerMostMs;
}

std::optional<bool> ManagerFullScreenWatch::StateChanged(bool listed, uint32_t nowMs) {
  // Another state changed (focus, a maximise, the task bar's hiding).
  if (listed == mListed) return std::nullopt;
  mListed = listed;
  if (listed == mAsked) {
    mWaiting = false;
    return std::nullopt;
  }
  if (Waiting(nowMs)) return std::nullopt;
  mWaiting = false;
  // The manager's mode stands until it or the window changes it again.
  mAsked = listed;
  return listed;
}

}  // namespace platform
