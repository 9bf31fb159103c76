/*
 * Keeps window messages in arrival order and drops newcomers that a waiting message makes
 * redundant.
 */
#include "app/window/MessageQueue.h"

namespace Orvo {

using namespace platform;

namespace {

bool IsColorOrDisplayChange(uint32_t message) { return message == WM_SYSCOLORCHANGE || message == WM_DISPLAYCHANGE; }

}  // namespace

bool DeferredMessageQueue::Queue(const Message& message) {
  if (!mMessages.empty()) {
    const uint32_t last = mMessages.back().mMessage;
    // Ticks fold only when adjacent; one behind another message is queued.
    if (message.mMessage == WM_TIMER && last == WM_TIMER) return false;
    if (last == WM_CLOSE) return false;
    if (IsColorOrDisplayChange(message.mMessage)) {
      // Searches the whole queue, and either kind of change blocks the other.
      for (const Message& queued : mMessages)
        if (IsColorOrDisplayChange(queued.mMessage)) return false;
    }
  }
  mMessages.push_back(message);
  return true;
}

bool DeferredMessageQueue::Take(Message* out) {
  if (mMessages.empty()) return false;
  *out = mMessages.front();
  mMessages.pop_front();
  return true;
}

}  // namespace Orvo
