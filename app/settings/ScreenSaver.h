#pragma once

// What changes when the program runs as a screensaver: input closes it
// (after a few pointer moves, so that a nudged mouse does not end it at
// once), window-switching system commands are swallowed, and error texts go
// to "ScrError.txt" instead of message boxes.
//
// There is no screensaver password check on this system: the screensaver
// closes on input without asking, and it claims no screen lock.

#include <cstdint>
#include <string>

#include "platform/window/Messages.h"

namespace Orvo {

struct ScreenSaverVerdict {
  // The message is answered with result and goes no further.
  bool handled = false;
  int64_t result = 0;
  // Post a close message to the window: the screensaver ends.
  bool close = false;
};

class ScreenSaverInput {
 public:
  // Pointer moves to new positions tolerated before input closes.
  static constexpr int32_t kMovesBeforeClosing = 4;
  // After a monitor power change, activation, close and pointer messages
  // are the system's own for this long.
  static constexpr uint32_t kMonitorPowerGraceMs = 1000;

  // mainWindow: the message is for the main window (or there is no
  // application object); msSinceMonitorPower: time since the last
  // monitor-power command, negative when none was seen; pointerX and
  // pointerY: where the pointer is now.
  ScreenSaverVerdict OnMessage(const platform::Message& message, bool mainWindow, int64_t msSinceMonitorPower,
                               int32_t pointerX, int32_t pointerY);

  // The creation message of the window; the pointer position it brings is
  // where moves are counted from.
  static constexpr uint32_t kCreateMessage = 0x0001;
  bool HasSeenCreate() const { return mCreateSeen; }
  bool IsBusy() const { return mBusy; }
  int32_t GetMoveCount() const { return mMoveCount; }

 private:
  ScreenSaverVerdict ClosingTest(uint32_t message, bool mainWindow, int64_t msSinceMonitorPower);

  bool mBusy = false;
  bool mCreateSeen = false;
  int32_t mMoveCount = 0;
  int32_t mLastX = 0;
  int32_t mLastY = 0;
};

// Appends "text HH:MM:SS tick\n" (local time, tick in milliseconds) to the
// file: the first line of a run replaces what the file held, later lines
// are appended. Nothing happens when the file cannot be opened.
class ScreenSaverErrorLog {
 public:
  explicit ScreenSaverErrorLog(std::string path = "ScrError.txt") : mPath(std::move(path)) {}
  void Append(const std::string& text, uint32_t tickMs);
  // The line as written, without the file.
  static std::string FormatLine(const std::string& text, int hour, int minute, int second, uint32_t tickMs);

 private:
  std::string mPath;
  bool mStarted = false;
};

}  // namespace Orvo
