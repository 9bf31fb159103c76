#include "core/util/Timing.h"

#include "platform/system/Clock.h"

namespace Orvo {
namespace {

int64_t gStopwatchStart = 0;
double gStopwatchElapsed = 0.0;
bool gStopwatchRunning = false;
int64_t gTickRate = 0;

void UpdateStopwatch() {
  const int64_t now = platform::HighResCounter();
  const int64_t frequency = platform::HighResFrequency();
  const int64_t d = (now - gStopwatchStart) * 1000;
  gStopwatchElapsed = static_cast<double>(d) / static_cast<double>(frequency);
}

}  // namespace

void StopwatchStart() {
  gStopwatchRunning = true;
  gStopwatchStart = platform::HighResCounter();
}

void StopwatchStop() {
  if (!gStopwatchRunning) return;
  UpdateStopwatch();
  gStopwatchRunning = false;
}

double StopwatchElapsedMs() {
  if (gStopwatchRunning) UpdateStopwatch();
  return gStopwatchElapsed;
}

// The profiler counts in steps of the platform's high-resolution counter
// rather than a processor-specific cycle counter, so its rate is known
// exactly and needs no measuring against a second clock.
uint64_t ReadTickCounter() { return static_cast<uint64_t>(platform::HighResCounter()); }

int64_t CalibrateTickRate() { return platform::HighResFrequency(); }

int64_t GetTickRate() {
  if (gTickRate == 0) {
    gTickRate = CalibrateTickRate();
    if (gTickRate <= 0) gTickRate = 1;
  }
  return gTickRate;
}

}  // namespace Orvo
