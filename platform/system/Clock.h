#pragma once

// Time as the program sees it: a millisecond tick that wraps like a 32-bit
// counter, a high-resolution counter with its frequency, and sleeping.
//
// Every call goes through the installed ClockSource, so a test can install a
// FakeClock (platform/system/FakeClock.h) and drive time by hand.

#include <cstdint>

namespace platform {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Milliseconds since an arbitrary start; wraps after 2^32 ms (about 49.7 days).
  virtual uint32_t TickMs() = 0;
  virtual int64_t Counter() = 0;
  // Counter steps per second, always at least 1.
  virtual int64_t CounterFrequency() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

// The monotonic system clock (CLOCK_MONOTONIC); the default source.
ClockSource& SystemClock();

// Installs a clock for every call below; null puts the system clock back.
// Not owned: the caller keeps it alive while installed.
void SetClockSource(ClockSource* source);
ClockSource& CurrentClock();

inline uint32_t TickMs() { return CurrentClock().TickMs(); }
inline int64_t HighResCounter() { return CurrentClock().Counter(); }
inline int64_t HighResFrequency() { return CurrentClock().CounterFrequency(); }
inline void SleepMs(uint32_t ms) { CurrentClock().SleepMs(ms); }

// Installs a clock for one scope and puts the previous one back afterwards.
class ScopedClockSource {
 public:
  explicit ScopedClockSource(ClockSource* source);
  ~ScopedClockSource();
  ScopedClockSource(const ScopedClockSource&) = delete;
  ScopedClockSource& operator=(const ScopedClockSource&) = delete;

 private:
  ClockSource* previous_;
};

}  // namespace platform
