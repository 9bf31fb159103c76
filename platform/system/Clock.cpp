#include "platform/system/Clock.h"

#include <cerrno>
#include <ctime>
#include <atomic>

namespace platform {
namespace {

uint64_t MonotonicNanos() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

class MonotonicClock : public ClockSource {
 public:
  // Truncating to 32 bits gives the same wrap-around as a Windows tick count.
  uint32_t TickMs() override { return static_cast<uint32_t>(MonotonicNanos() / 1000000u); }
  int64_t Counter() override { return static_cast<int64_t>(MonotonicNanos()); }
  int64_t CounterFrequency() override { return 1000000000; }
  void SleepMs(uint32_t ms) override {
    timespec left{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
    // A signal cuts nanosleep short; go on sleeping for what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
};

MonotonicClock gSystemClock;
std::atomic<ClockSource*> gCurrent{nullptr};

}  // namespace

ClockSource& SystemClock() { return gSystemClock; }

void SetClockSource(ClockSource* source) { gCurrent.store(source); }

ClockSource& CurrentClock() {
  ClockSource* c = gCurrent.load();
  return c != nullptr ? *c : gSystemClock;
}

ScopedClockSource::ScopedClockSource(ClockSource* source) : previous_(gCurrent.load()) {
  SetClockSource(source);
}

ScopedClockSource::~ScopedClockSource() { SetClockSource(previous_); }

}  // namespace platform
