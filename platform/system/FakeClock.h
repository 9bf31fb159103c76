#pragma once

// A clock for tests: time stands still until Advance is called, and sleeping
// advances it by the time slept. Counter steps are microseconds.

#include <atomic>
#include <cstdint>

#include "platform/system/Clock.h"

namespace platform {

class FakeClock : public ClockSource {
 public:
  explicit FakeClock(uint32_t startTickMs = 0)
      : micros_(static_cast<uint64_t>(startTickMs) * 1000u) {}

  void Advance(uint32_t ms) { micros_ += static_cast<uint64_t>(ms) * 1000u; }
  void AdvanceMicros(uint64_t us) { micros_ += us; }
  // Total milliseconds slept through SleepMs.
  uint64_t SleptMs() const { return slept_; }

  uint32_t TickMs() override { return static_cast<uint32_t>(micros_ / 1000u); }
  int64_t Counter() override { return static_cast<int64_t>(micros_.load()); }
  int64_t CounterFrequency() override { return 1000000; }
  void SleepMs(uint32_t ms) override {
    slept_ += ms;
    Advance(ms);
  }

 private:
  std::atomic<uint64_t> micros_;
  std::atomic<uint64_t> slept_{0};
};

}  // namespace platform
