#pragma once
// The queue of window messages handed from the window to the main loop, one
// message per pass. Queueing folds repeated timer ticks and colour or display
// changes together and takes nothing after a pending close.
#include <cstddef>
#include <deque>
#include "platform/window/Messages.h"

namespace Orvo {

class DeferredMessageQueue {
 public:
  // Returns whether the message was appended.
  bool Queue(const platform::Message& message);
  // False when the queue is empty.
  bool Take(platform::Message* out);
  bool IsEmpty() const { return mMessages.empty(); }
  size_t Size() const { return mMessages.size(); }
  void Clear() { mMessages.clear(); }

 private:
  std::deque<platform::Message> mMessages;
};

}  // namespace Orvo
