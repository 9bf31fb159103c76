/*
 * Judges each window message for a running screensaver: let it pass, swallow it, or ask for the
 * window to be closed. OnMessage sorts by message kind and counts pointer moves, and ClosingTest
 * makes the final decision for those that may end the program. Once closing has been asked for,
 * the busy flag stays set and later messages pass unjudged. A separate log writes error texts with
 * the time to a file.
 */
#include "app/settings/ScreenSaver.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace Orvo {
namespace {

// Messages and system commands the window layer does not name.
constexpr uint32_t kWmActivate = 0x0006;
constexpr uint32_t kWmNcActivate = 0x0086;
constexpr uint64_t kScNextWindow = 0xF040;
constexpr uint64_t kScPrevWindow = 0xF050;

bool IsActivation(uint32_t message) {
  return message == kWmActivate || message == platform::WM_ACTIVATEAPP || message == kWmNcActivate;
}

}  // namespace

ScreenSaverVerdict ScreenSaverInput::OnMessage(const platform::Message& message, bool mainWindow,
                                               int64_t msSinceMonitorPower, int32_t pointerX, int32_t pointerY) {
  // Keeps a close from being requested twice.
  if (mBusy) return {};
  const uint32_t id = message.mMessage;
  if (id == kCreateMessage) {
    // Only the first creation message sets the starting position; windows created later do not
    // move it.
    if (!mCreateSeen) {
      mCreateSeen = true;
      mLastX = pointerX;
      mLastY = pointerY;
    }
    return {};
  }
  if (IsActivation(id)) {
    // A nonzero parameter means activation is gained; only losing it can close the screensaver.
    if (message.mWParam != 0) return {};
    return ClosingTest(id, mainWindow, msSinceMonitorPower);
  }
  if (id == platform::WM_SYSCOMMAND) {
    // The low four bits of a system command are the system's own.
    const uint64_t command = message.mWParam & 0xFFF0u;
    if (command == kScNextWindow || command == kScPrevWindow || command == platform::SC_CLOSE ||
        command == platform::SC_SCREENSAVE) {
      return {true, 0, false};
    }
    return {};
  }
  if (id == platform::WM_MOUSEMOVE) {
    const int32_t x = platform::GetXLParam(message.mLParam);
    const int32_t y = platform::GetYLParam(message.mLParam);
    // A move message can arrive without the pointer having moved, so only a changed position
    // counts.
    if (x != mLastX || y != mLastY) {
      ++mMoveCount;
      mLastX = x;
      mLastY = y;
    }
    // The first three moves are swallowed and the fourth reaches ClosingTest. The count is not
    // reset, so each later move message is tested too.
    if (mMoveCount < kMovesBeforeClosing) return {true, 0, false};
    return ClosingTest(id, mainWindow, msSinceMonitorPower);
  }
  switch (id) {
    case platform::WM_CLOSE:
    case platform::WM_KEYDOWN:
    case platform::WM_SYSKEYDOWN:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
      return ClosingTest(id, mainWindow, msSinceMonitorPower);
    default:
      return {};
  }
}

ScreenSaverVerdict ScreenSaverInput::ClosingTest(uint32_t message, bool mainWindow, int64_t msSinceMonitorPower) {
  if (!mainWindow) return {};
  const bool graceMessage =
      IsActivation(message) || message == platform::WM_CLOSE || message == platform::WM_MOUSEMOVE;
  // Keys and mouse buttons skip this wait. Other messages are let through at 999 ms after the
  // power change and close at 1000; a negative time means no change was seen.
  if (graceMessage && msSinceMonitorPower >= 0 && msSinceMonitorPower < kMonitorPowerGraceMs) return {};
  mBusy = true;
  // The message itself is not swallowed: it goes on while the close is requested.
  return {false, 0, true};
}

std::string ScreenSaverErrorLog::FormatLine(const std::string& text, int hour, int minute, int second,
                                            uint32_t tickMs) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, " %02d:%02d:%02d %u\n", hour, minute, second, tickMs);
  return text + stamp;
}

void ScreenSaverErrorLog::Append(const std::string& text, uint32_t tickMs) {
  static std::mutex timeMutex;  // std::localtime shares one buffer
  int hour = 0, minute = 0, second = 0;
  {
    std::lock_guard<std::mutex> lock(timeMutex);
    const std::time_t now = std::time(nullptr);
    // If the local time cannot be told, the line carries 00:00:00.
    if (const std::tm* local = std::localtime(&now)) {
      hour = local->tm_hour;
      minute = local->tm_min;
      second = local->tm_sec;
    }
  }
  std::FILE* file = std::fopen(mPath.c_str(), mStarted ? "a+" : "w");
  if (file == nullptr) return;
  // Set only after a successful open, so a failed first attempt still leaves the next one to
  // replace the old contents.
  mStarted = true;
  const std::string line = FormatLine(text, hour, minute, second, tickMs);
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

}  // namespace Orvo
