#pragma once
// The window message a replayed key event stands for. A recording keeps
// which key went down or up, not whether the window took it as a system key
// (Alt held, Ctrl not) or as a held key's repeat; the replay tells both from
// the keys before it, as the window does from the keys it sees, so the
// widgets get an Alt+Enter's keys as the live run gave them.
#include <bitset>
#include <cstdint>

#include "platform/window/Messages.h"

namespace Orvo {

class DemoKeyMessages {
 public:
  // The message of a recorded press or release of key. `system` marks a
  // press the recording shows to be a system key's though no Alt press came
  // before it (Alt went down while another window had the focus).
  platform::Message ForKey(bool down, int32_t key, bool system = false);
  // The window lost the focus: keys let go elsewhere never come back.
  void Forget() { mDown.reset(); }

 private:
  std::bitset<256> mDown;
};

}  // namespace Orvo
