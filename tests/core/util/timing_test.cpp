#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/math/MersenneTwister.h"
#include "core/debug/Profiler.h"
#include "core/util/Timing.h"
#include "platform/system/FakeClock.h"

namespace Orvo {
namespace {

TEST(StopwatchTest, MeasuresMillisecondsAndFreezesAtStop) {
  platform::FakeClock clock(1000);
  platform::ScopedClockSource use(&clock);
  StopwatchStart();
  clock.AdvanceMicros(1500);
  EXPECT_DOUBLE_EQ(StopwatchElapsedMs(), 1.5);
  clock.Advance(10);
  EXPECT_DOUBLE_EQ(StopwatchElapsedMs(), 11.5);
  StopwatchStop();
  clock.Advance(100);
  EXPECT_DOUBLE_EQ(StopwatchElapsedMs(), 11.5);
  EXPECT_DOUBLE_EQ(StopwatchElapsedMs(), 11.5);
  StopwatchStop();  // not running: keeps the value
  EXPECT_DOUBLE_EQ(StopwatchElapsedMs(), 11.5);
  StopwatchStart();  // restart, as the frame-rate overlay does every second
  clock.Advance(3);
  EXPECT_DOUBLE_EQ(StopwatchElapsedMs(), 3.0);
  StopwatchStop();
}

TEST(TickRateTest, NeverBelowOne) {
  EXPECT_GE(GetTickRate(), 1);
  EXPECT_EQ(GetTickRate(), GetTickRate());
}

class ProfilerTest : public ::testing::Test {
 protected:
  // The tick rate is measured once per process, perhaps on the system clock;
  // the fake clock's steps are scaled so that Spend(ms) costs ms milliseconds
  // at that rate.
  void SetUp() override { ASSERT_EQ(GetTickRate() % 1000, 0); }
  void Spend(uint32_t ms) { mClock.AdvanceMicros(static_cast<uint64_t>(ms) * static_cast<uint64_t>(GetTickRate()) / 1000); }

  platform::FakeClock mClock{0};
};

TEST_F(ProfilerTest, NoEventsGiveOnlyTheTotal) {
  platform::ScopedClockSource use(&mClock);
  ProfilerStart();
  EXPECT_TRUE(IsProfilerActive());
  Spend(5);
  ProfilerStop();
  EXPECT_FALSE(IsProfilerActive());
  EXPECT_EQ(ProfilerReport(), "Total Time: 5.00\n");
}

TEST_F(ProfilerTest, NestedBeginsCountEveryCallButTimeTheOutermost) {
  platform::ScopedClockSource use(&mClock);
  ProfilerStart();
  ProfilerBegin("Draw");
  Spend(1);
  ProfilerBegin("DRAW");  // names differ only in case: one section
  Spend(2);
  ProfilerEnd("draw");
  Spend(1);
  ProfilerEnd("Draw");
  ProfilerEnd("Unknown");  // an end without a begin is ignored
  Spend(4);
  {
    ProfileScope scope("apply");
    Spend(2);
  }
  ProfilerStop();
  const std::string expected =
      "Total Time: 10.00\n"
      "apply (1 calls, %20.00 time): 2.00 (2.00 avg, 2.00 longest)\n"
      "Draw (2 calls, %40.00 time): 4.00 (2.00 avg, 4.00 longest)\n";
  EXPECT_EQ(ProfilerReport(), expected);
  ProfilerStop();  // a second stop changes nothing
  EXPECT_EQ(ProfilerReport(), expected);
}

TEST_F(ProfilerTest, LongestAndCallsOverSeveralRounds) {
  platform::ScopedClockSource use(&mClock);
  ProfilerStart();
  for (uint32_t ms : {1u, 3u, 2u}) {
    ProfilerBegin("Update");
    Spend(ms);
    ProfilerEnd("Update");
    ProfilerFlush();  // flushing in between changes nothing
  }
  Spend(4);
  ProfilerStop();
  EXPECT_EQ(ProfilerReport(),
            "Total Time: 10.00\n"
            "Update (3 calls, %60.00 time): 6.00 (2.00 avg, 3.00 longest)\n");
  ProfilerStart();  // a new run forgets the sections
  ProfilerStop();
  EXPECT_EQ(ProfilerReport(), "Total Time: 0.00\n");
}

TEST_F(ProfilerTest, EventsOutsideARunAreIgnored) {
  platform::ScopedClockSource use(&mClock);
  ProfilerBegin("Ignored");
  ProfilerStart();
  ProfilerEnd("Ignored");
  Spend(1);
  ProfilerStop();
  EXPECT_EQ(ProfilerReport(), "Total Time: 1.00\n");
}

TEST(MersenneTwisterTest, MatchesTheStandardGenerator) {
  for (uint32_t seed : {1u, 4357u, 5489u, 0xFFFFFFFFu}) {
    MersenneTwister mt;
    mt.Seed(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(mt.Next(), reference()) << "seed " << seed << " draw " << i;
  }
  // The published check value: the 10000th draw after seed 5489.
  MersenneTwister mt;
  mt.Seed(5489);
  uint32_t value = 0;
  for (int i = 0; i < 10000; ++i) value = mt.Next();
  EXPECT_EQ(value, 4123659995u);
}

TEST(MersenneTwisterTest, SeedZeroMeansTheDefault) {
  MersenneTwister a;
  MersenneTwister b;
  a.Seed(0);
  b.Seed(4357);
  EXPECT_TRUE(std::equal(a.GetState(), a.GetState() + 624, b.GetState()));
  EXPECT_EQ(a.GetIndex(), 624);
  MersenneTwister fresh;  // made seeded with 4357
  EXPECT_EQ(fresh.Next(), b.Next());
  EXPECT_EQ(a.GetState()[1], 1812433253u * (4357u ^ (4357u >> 30)) + 1u);

  SeedRandom(0);
  std::mt19937 reference(4357);
  EXPECT_EQ(gMersenneTwister.Next(), reference());
  SeedRandom(77);
  std::mt19937 reference77(77);
  EXPECT_EQ(gMersenneTwister.Next(), reference77());
}

}  // namespace
}  // namespace Orvo
