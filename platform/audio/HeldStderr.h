#pragma once

// Holds the process's standard error for one scope and keeps what is written
// to it meanwhile. The sound library reports a missing sound device with
// dozens of raw lines of its own (the machine's audio layers print them, not
// SDL); the output holds them while it opens the device and then decides
// where they go: back to the terminal when a device opened, to the debug
// output when none did.

#include <string>

namespace platform {

class HeldStderr {
 public:
  HeldStderr();
  ~HeldStderr();
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  // Gives standard error back and returns what was written to it while held
  // ("" when nothing was, or when it could not be held and so reached the
  // terminal as usual).
  std::string Release();

 private:
  int mSaved = -1;     // the descriptor standard error had, or -1
  int mHolding = -1;   // the unnamed file that takes its place
};

}  // namespace platform
