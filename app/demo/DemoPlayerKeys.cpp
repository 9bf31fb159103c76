/*
 * Maps typed characters to player actions, and turns digits, typed times and marker positions into
 * update numbers or clock text. ParseDemoJumpSeconds yields the seconds that
 * DemoJumpTargetForSeconds takes, while a digit goes straight to DemoJumpTargetForDigit. No state
 * is shared; sums run in 64 bits and jump targets are clamped to int32 last.
 */
#include "app/demo/DemoPlayerKeys.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace Orvo {

namespace {

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Far beyond any recording; keeps the arithmetic below from overflowing.
constexpr int64_t kMaxSeconds = int64_t{1} << 40;

// A time of ms as "hh:mm:ss".
std::string ClockText(int64_t ms) {
  // The total minutes, not the clock field: 3,725,000 ms gives 62, so the fields are 1, 62 % 60 =
  // 2 and 3725 - 3720 = 5, "01:02:05".
  const int64_t minutes = ms / 60000;
  char text[64];
  std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64, ms / 3600000, minutes % 60,
                ms / 1000 - minutes * 60);
  return text;
}

// A zero or negative frame time counts as 1 ms, so the jump divisions never divide by zero.
int64_t Step(int32_t frameTime) { return frameTime > 0 ? frameTime : 1; }

}  // namespace

DemoKeyAction DemoKeyActionFor(wchar_t c) {
  switch (c) {
    case L'+': return DemoKeyAction::SpeedUp;
    case L'-': return DemoKeyAction::SpeedDown;
    case L'=': return DemoKeyAction::SpeedReset;
    case L'0': case L'4': case L'5': case L'6': case L'7': case L'8': case L'9':
      return DemoKeyAction::JumpBeforeEnd;
    case L'N': case L'n': return DemoKeyAction::SingleStep;
    case L'M': case L'm': return DemoKeyAction::FastForward;
    case L'P': case L'p': return DemoKeyAction::TogglePause;
    case L'L': case L'l': return DemoKeyAction::MarkerList;
    case L'J': case L'j': return DemoKeyAction::JumpDialog;
    case L'S': case L's': return DemoKeyAction::ToggleSound;
    default: return DemoKeyAction::None;
  }
}

int32_t DemoJumpTargetForDigit(wchar_t digit, int32_t demoLength, int32_t frameTime) {
  int64_t ms = 0;
  switch (digit) {
    case L'4': ms = 120000; break;
    case L'5': ms = 90000; break;
    case L'6': ms = 60000; break;
    case L'7': ms = 30000; break;
    case L'8': ms = 10000; break;
    case L'9': ms = 5000; break;
    default: break;
  }
  // '0' leaves ms at 0 and gives demoLength itself. '8' with 10 ms updates and a length of 5000
  // gives 5000 - 1000 = 4000.
  return ClampToInt32(int64_t{demoLength} - ms / Step(frameTime));
}

int64_t ParseDemoJumpSeconds(const std::string& text) {
  int64_t total = 0;
  size_t i = 0;
  for (;;) {
    // One part, read the way atoi would: blanks, a sign, digits.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t part = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      part = std::min(part * 10 + (text[i] - '0'), kMaxSeconds);
      ++i;
    }
    // A sign covers its own part only: "-1:30" is -60 + 30 = -30. An empty part still multiplies,
    // so "5:" is 300.
    total = std::clamp(total * 60 + (negative ? -part : part), -kMaxSeconds, kMaxSeconds);
    while (i < text.size() && text[i] != ':') ++i;
    if (i >= text.size()) return total;
    ++i;
  }
}

int32_t DemoJumpTargetForSeconds(int64_t seconds, int32_t demoLength, int32_t frameTime) {
  seconds = std::clamp(seconds, -kMaxSeconds, kMaxSeconds);
  // Multiplying before dividing keeps the precision: 90 seconds at 16 ms is 91000 / 16 = 5687
  // updates.
  return ClampToInt32(int64_t{demoLength} - (seconds + 1) * 1000 / Step(frameTime));
}

std::string DemoMarkerLine(const std::string& name, int32_t markerUpdate, int32_t demoLength, int32_t frameTime) {
  const int64_t ms = (int64_t{demoLength} - markerUpdate) * frameTime;
  return name + " (" + ClockText(ms) + ")";
}

}  // namespace Orvo
