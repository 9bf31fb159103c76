#pragma once
// The demo player's typed keys and the time arithmetic of its two dialogs.
// Times count back from the end of the recording.
#include <cstdint>
#include <string>

namespace Orvo {

enum class DemoKeyAction {
  None,
  SpeedUp,      // "+": speed x 1.5
  SpeedDown,    // "-": speed / 1.5
  SpeedReset,   // "=": speed 1
  JumpBeforeEnd,  // "0" and "4" to "9": run to a time before the end
  SingleStep,   // "N": one update, one frame
  FastForward,  // "M": run to the end of the stream
  TogglePause,  // "P"
  MarkerList,   // "L"
  JumpDialog,   // "J"
  ToggleSound,  // "S"
};

DemoKeyAction DemoKeyActionFor(wchar_t c);

// For "0" and "4" to "9": the update to run to, demoLength less 0, 120, 90,
// 60, 30, 10 or 5 seconds of updates of frameTime ms. Clamped to int32.
int32_t DemoJumpTargetForDigit(wchar_t digit, int32_t demoLength, int32_t frameTime);

// Numbers separated by ':', each step multiplying by 60 ("1:30" is 90).
// A part that is not a number counts as 0, as do leading blanks before one.
int64_t ParseDemoJumpSeconds(const std::string& text);

// The update seconds before the end (plus the one second the dialog always
// adds): demoLength - (seconds + 1) x 1000 / frameTime, clamped to int32.
int32_t DemoJumpTargetForSeconds(int64_t seconds, int32_t demoLength, int32_t frameTime);

// "name (hh:mm:ss)": the marker's time before the end of the recording.
std::string DemoMarkerLine(const std::string& name, int32_t markerUpdate, int32_t demoLength, int32_t frameTime);

}  // namespace Orvo
