// The window's rule for key messages, applied to a replay's recorded keys.
#include "app/demo/DemoKeyMessages.h"

namespace Orvo {

using namespace platform;

Message DemoKeyMessages::ForKey(bool down, int32_t key, bool system) {
  const size_t index = static_cast<size_t>(key) & 0xFFu;
  const bool wasDown = mDown.test(index);
  mDown.set(index, down);
  // The window's rule: Alt held without Ctrl, or the Alt and F10 keys themselves.
  const bool alt = mDown.test(VK_MENU);
  const bool systemKey = system || (!mDown.test(VK_CONTROL) && (alt || key == VK_MENU || key == VK_F10));
  Message message;
  message.mWindow = kMainWindowId;
  if (down)
    message.mMessage = systemKey ? WM_SYSKEYDOWN : WM_KEYDOWN;
  else
    message.mMessage = systemKey ? WM_SYSKEYUP : WM_KEYUP;
  message.mWParam = static_cast<uint64_t>(index);
  message.mLParam = MakeKeyLParam(0, false, systemKey && (alt || key == VK_MENU), !down || wasDown, !down);
  return message;
}

}  // namespace Orvo
