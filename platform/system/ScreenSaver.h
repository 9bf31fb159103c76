#pragma once

// What the main loop asks of the desktop to stand still while the system's
// screen saver would be running: the screen saver's settings and the time of
// the user's last input. A desktop that tells neither answers false, and the
// program then never goes idle.

#include <cstdint>

namespace platform {

struct ScreenSaverState {
  bool mActive = false;        // a screen saver is set up
  int32_t mTimeoutSeconds = 0; // idle time before it starts
  bool mRunning = false;       // it is running now
};

// False when the desktop does not tell.
bool QueryScreenSaver(ScreenSaverState* state);
// The tick (TickMs) of the user's last input anywhere on the desktop; false
// when the desktop does not tell.
bool QueryLastInputTick(uint32_t* tick);

}  // namespace platform
