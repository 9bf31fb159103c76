#include "platform/system/ScreenSaver.h"

namespace platform {

// SDL can keep the screen saver from starting but cannot read its settings,
// and desktops differ in how they would tell; the program does without.
bool QueryScreenSaver(ScreenSaverState* state) {
  if (state != nullptr) *state = ScreenSaverState();
  return false;
}

bool QueryLastInputTick(uint32_t* /*tick*/) { return false; }

}  // namespace platform
