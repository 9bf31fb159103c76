/*
 * Turns one window message into the demo events that record it. A mouse message gives up to two,
 * the pointer's movement before the button, so that a replay presses at the right place; other
 * messages give one event or none. mouseX and mouseY belong to the caller and carry the last
 * recorded position from call to call, since small moves are stored as differences from it.
 */
#include "app/demo/DemoMessageEvents.h"

#include <cstdlib>

namespace Orvo {

// The sign and size of button carry side and click count: 1 and 2 for left, -1 and -2 for right, 3
// for middle. All fit the event's signed 3-bit field, which holds -4 to 3. For other messages the
// outputs are left untouched.
bool DemoButtonOfMessage(uint32_t message, bool& down, int32_t& button) {
  switch (message) {
    case platform::WM_LBUTTONDOWN: down = true; button = 1; return true;
    case platform::WM_LBUTTONUP: down = false; button = 1; return true;
    case platform::WM_LBUTTONDBLCLK: down = true; button = 2; return true;
    case platform::WM_RBUTTONDOWN: down = true; button = -1; return true;
    case platform::WM_RBUTTONUP: down = false; button = -1; return true;
    case platform::WM_RBUTTONDBLCLK: down = true; button = -2; return true;
    case platform::WM_MBUTTONDOWN: down = true; button = 3; return true;
    case platform::WM_MBUTTONUP: down = false; button = 3; return true;
    default: return false;
  }
}

std::vector<DemoEvent> DemoEventsForMessage(const platform::Message& message, int32_t& mouseX, int32_t& mouseY) {
  std::vector<DemoEvent> events;
  const uint32_t id = message.mMessage;
  // Middle double clicks are neither handled nor recorded.
  if (id >= platform::WM_MOUSEMOVE && id <= platform::WM_MBUTTONUP) {
    const int32_t x = platform::GetXLParam(message.mLParam);
    const int32_t y = platform::GetYLParam(message.mLParam);
    // A long way on either axis is stored as an absolute position, as a difference has only 6 bits
    // per axis. A short move from (100, 50) to (103, 48) is stored as 3 and -2.
    if (std::abs(x - mouseX) >= kDemoAbsoluteMoveDistance || std::abs(y - mouseY) >= kDemoAbsoluteMoveDistance) {
      DemoEvent e = DemoEvent::Command(DemoCommand::MousePosition);
      e.mX = x;
      e.mY = y;
      events.push_back(e);
    } else if (x != mouseX || y != mouseY) {
      DemoEvent e = DemoEvent::Message(DemoMessage::MouseMove);
      e.mX = x - mouseX;
      e.mY = y - mouseY;
      events.push_back(e);
    }
    bool down = false;
    int32_t button = 0;
    if (DemoButtonOfMessage(id, down, button)) {
      DemoEvent e = DemoEvent::Message(DemoMessage::MouseButton);
      e.mFlag = down;
      e.mValue = button;
      events.push_back(e);
    }
    // Updated for every mouse message, or the next difference would count this move again.
    mouseX = x;
    mouseY = y;
    return events;
  }
  switch (id) {
    case platform::WM_MOUSEWHEEL: {
      DemoEvent e = DemoEvent::Command(DemoCommand::MouseWheel);
      // A notch is 120, so -180 becomes -1 step, and a turn of 60 is still recorded, with 0 steps.
      e.mValue = platform::GetWheelDelta(message.mWParam) / platform::kWheelDelta;  // truncates toward 0
      events.push_back(e);
      break;
    }
    case platform::WM_KEYDOWN:
    case platform::WM_SYSKEYDOWN:
    case platform::WM_KEYUP:
    case platform::WM_SYSKEYUP: {
      // Whether it was a system key is not kept; DemoKeyMessages works that out again from the
      // keys before it.
      const bool isDown = id == platform::WM_KEYDOWN || id == platform::WM_SYSKEYDOWN;
      DemoEvent e = DemoEvent::Command(isDown ? DemoCommand::KeyDown : DemoCommand::KeyUp);
      e.mValue = static_cast<int32_t>(message.mWParam & 0xFF);
      events.push_back(e);
      break;
    }
    case platform::WM_CHAR: {
      DemoEvent e = DemoEvent::Command(DemoCommand::KeyChar);
      // Marked wide, so the event's body stores all 16 bits.
      e.mFlag = true;
      e.mValue = static_cast<int32_t>(message.mWParam & 0xFFFF);
      events.push_back(e);
      break;
    }
    case platform::WM_SIZE: {
      DemoEvent e = DemoEvent::Command(DemoCommand::Minimize);
      // Every other size message is recorded too, as not minimised.
      e.mFlag = message.mWParam == platform::SIZE_MINIMIZED;
      events.push_back(e);
      break;
    }
    case platform::WM_CLOSE:
      if (message.mWindow == platform::kMainWindowId || message.mWindow == platform::kInvisibleWindowId) {
        events.push_back(DemoEvent::Command(DemoCommand::Close));
      }
      break;
    case platform::WM_ACTIVATEAPP:
      if (message.mWindow == platform::kMainWindowId) {
        DemoEvent e = DemoEvent::Command(DemoCommand::Activate);
        // wParam is nonzero when the application gains the focus and 0 when it loses it.
        e.mFlag = message.mWParam != 0;
        events.push_back(e);
      }
      break;
    default:
      break;
  }
  return events;
}

}  // namespace Orvo
