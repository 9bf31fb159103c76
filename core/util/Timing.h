#pragma once

// The millisecond stopwatch of the frames-per-second overlay and the tick
// rate of the profiler's counter. Both read the platform's high-resolution
// counter, so a test's fake clock drives them.

#include <cstdint>

namespace Orvo {

void StopwatchStart();
// Keeps the time measured at the stop.
void StopwatchStop();
// While running, measures now; after a stop, the time measured at the stop.
double StopwatchElapsedMs();

// Ticks per second of the profiler's counter; 0 when there is none.
int64_t CalibrateTickRate();
// Calibrated once per process; never below 1.
int64_t GetTickRate();
// The profiler's counter now.
uint64_t ReadTickCounter();

}  // namespace Orvo
