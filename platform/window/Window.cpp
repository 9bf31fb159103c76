/*
 * Gathers posted messages, the platform's events and due timers into one batch per pump and hands
 * them to the procedure in that order. The posted queue and the wake flag share one lock because
 * other threads may set them; the timers have none. Default handling sends its follow-up messages
 * through the procedure again, so each step towards closing can be intercepted.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/system/Clock.h"

namespace platform {

// Compacts in place: kept never runs ahead of i, so no unread message is overwritten. Move, move,
// click, move becomes move, click, move.
void CoalescePointerMoves(std::vector<Message>* messages) {
  std::vector<Message>& m = *messages;
  size_t kept = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    const bool moveFollows = i + 1 < m.size() && m[i].mMessage == WM_MOUSEMOVE && m[i + 1].mMessage == WM_MOUSEMOVE &&
                             m[i].mWindow == m[i + 1].mWindow;
    if (!moveFollows) m[kept++] = m[i];
  }
  m.resize(kept);
}

Message Window::MakeMessage(uint32_t id, uint64_t wParam, int64_t lParam) const {
  Message m;
  m.mWindow = GetId();
  m.mMessage = id;
  m.mWParam = wParam;
  m.mLParam = lParam;
  m.mTime = TickMs();
  // The point is kept in client coordinates: nothing here knows the screen.
  GetPointer(&m.mPointX, &m.mPointY);
  return m;
}

void Window::SetEnabled(bool enabled) {
  if (enabled == mEnabled) return;
  mEnabled = enabled;
  SendMessage(MakeMessage(WM_ENABLE, enabled ? 1 : 0, 0));
}

void Window::PostMessage(const Message& message) {
  {
    std::lock_guard<std::mutex> hold(mPostedLock);
    mPosted.push_back(message);
  }
  mWakeSignal.notify_all();
  WakeEvents();
}

void Window::Wake() {
  {
    std::lock_guard<std::mutex> hold(mPostedLock);
    mWakePending = true;
  }
  mWakeSignal.notify_all();
  WakeEvents();
}

void Window::WaitForMessages(uint32_t timeoutMs) {
  {
    std::lock_guard<std::mutex> hold(mPostedLock);
    // The exchange comes first so that a pending wake is used up even when posted messages would
    // end the wait anyway.
    if (std::exchange(mWakePending, false) || !mPosted.empty()) return;
  }
  if (timeoutMs == 0) return;
  // A wake that comes after the look above still ends the platform's wait:
  // it leaves an event in the platform's queue.
  if (WaitForEvents(timeoutMs)) {
    std::lock_guard<std::mutex> hold(mPostedLock);
    mWakePending = false;
    return;
  }
  std::unique_lock<std::mutex> hold(mPostedLock);
  mWakeSignal.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                       [this] { return mWakePending || !mPosted.empty(); });
  mWakePending = false;
}

void Window::SetTimer(uint32_t id, uint32_t intervalMs) {
  const uint32_t now = TickMs();
  for (Timer& t : mTimers) {
    if (t.mId == id) {
      t.mIntervalMs = intervalMs;
      t.mLastTick = now;
      return;
    }
  }
  mTimers.push_back(Timer{id, intervalMs, now});
}

void Window::KillTimer(uint32_t id) {
  std::erase_if(mTimers, [id](const Timer& t) { return t.mId == id; });
}

int32_t Window::PumpMessages() {
  std::vector<Message> batch;
  {
    std::lock_guard<std::mutex> hold(mPostedLock);
    // Only the swap needs the lock. A message posted while the batch is being handled waits for
    // the next pump.
    batch.swap(mPosted);
  }
  CollectEvents(&batch);
  CoalescePointerMoves(&batch);
  const uint32_t now = TickMs();
  for (Timer& t : mTimers) {
    // Unsigned difference: correct across the tick's wrap.
    if (now - t.mLastTick >= t.mIntervalMs) {
      // Counted from now, not from the missed due time: a 100 ms timer pumped after 350 ms ticks
      // once and is next due 100 ms later.
      t.mLastTick = now;
      batch.push_back(MakeMessage(WM_TIMER, t.mId, 0));
    }
  }
  // Sent after the timer loop, so a handler may set or kill timers without upsetting the
  // iteration; a tick already in the batch still arrives.
  for (const Message& m : batch) SendMessage(m);
  return static_cast<int32_t>(batch.size());
}

int64_t Window::SendMessage(const Message& message) {
  if (mProcedure == nullptr) return DefaultHandling(message);
  return mProcedure->HandleWindowMessage(message);
}

int64_t Window::DefaultHandling(const Message& message) {
  switch (message.mMessage) {
    case WM_SYSKEYDOWN:
      // Alt+F4 is the system menu's close command.
      if (message.mWParam == static_cast<uint64_t>(VK_F4)) SendMessage(MakeMessage(WM_SYSCOMMAND, SC_CLOSE, 0));
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits take no part in the comparison. A procedure can keep the window open by
      // not passing WM_CLOSE on to here.
      if ((message.mWParam & 0xFFF0u) == SC_CLOSE) SendMessage(MakeMessage(WM_CLOSE, 0, 0));
      return 0;
    case WM_QUERYOPEN:
    case WM_ERASEBKGND:
      return 1;
    case WM_CLOSE:
      Close();
      return 0;
    default:
      return 0;
  }
}

}  // namespace platform
