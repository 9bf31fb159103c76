/*
 * Checks the clock functions twice: first against the machine's real time with no source
 * installed, then against a fake that moves only when slept on or advanced. The fake is installed
 * for one scope; leaving it must bring the system clock back, which the last lines check.
 */
#include <gtest/gtest.h>

#include "platform/system/FakeClock.h"
#include "platform/Platform.h"

namespace {

TEST(ClockTest, SystemClockMovesForwardAndSleeps) {
  platform::SetClockSource(nullptr);
  const int64_t f = platform::HighResFrequency();
  ASSERT_GE(f, 1);
  const uint32_t t0 = platform::TickMs();
  const int64_t c0 = platform::HighResCounter();
  platform::SleepMs(20);
  const uint32_t waited = platform::TickMs() - t0;  // unsigned: correct across a wrap
  const int64_t counted = platform::HighResCounter() - c0;
  // One less than the 20 slept, as a tick counts whole milliseconds.
  EXPECT_GE(waited, 19u);
  EXPECT_GE(counted * 1000 / f, 19);
}

TEST(ClockTest, FakeClockIsUsedWhileInstalledAndTheTickWraps) {
  platform::FakeClock fake(0xFFFFFFF0u);
  {
    platform::ScopedClockSource use(&fake);
    EXPECT_EQ(platform::TickMs(), 0xFFFFFFF0u);
    platform::SleepMs(0x10);
    EXPECT_EQ(platform::TickMs(), 0u);  // wrapped like a 32-bit tick count
    fake.Advance(5);
    EXPECT_EQ(platform::TickMs(), 5u);
    EXPECT_EQ(platform::TickMs() - 0xFFFFFFF0u, 21u);
    EXPECT_EQ(fake.SleptMs(), 16u);
    EXPECT_EQ(platform::HighResFrequency(), 1000000);
    const int64_t c0 = platform::HighResCounter();
    fake.AdvanceMicros(1500);
    EXPECT_EQ(platform::HighResCounter() - c0, 1500);
  }
  // The system clock is back: sleeping no longer moves the fake.
  platform::SleepMs(1);
  // 5 ms plus 1500 µs is 6.5 ms, read as 6; a sleep reaching the fake would give 7.
  EXPECT_EQ(fake.TickMs(), 6u);
  EXPECT_EQ(&platform::CurrentClock(), &platform::SystemClock());
}

}  // namespace
