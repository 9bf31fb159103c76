#pragma once

// Window messages for scripted demo runs.

#include <cstdint>

#include "platform/window/Messages.h"

namespace Orvo::demo_test {

// A pointer message at (x, y) in the main window.
inline platform::Message Pointer(uint32_t id, int32_t x, int32_t y) {
  platform::Message m;
  m.mWindow = platform::kMainWindowId;
  m.mMessage = id;
  m.mLParam = platform::MakePointLParam(x, y);
  return m;
}

// Any other message to the main window with its wParam.
inline platform::Message Plain(uint32_t id, uint64_t wParam) {
  platform::Message m;
  m.mWindow = platform::kMainWindowId;
  m.mMessage = id;
  m.mWParam = wParam;
  return m;
}

}  // namespace Orvo::demo_test
