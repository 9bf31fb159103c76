/*
 * Checks the lock, the thread priority calls and the debug output. The lock tests ask from a
 * second thread whether the lock is held, since its owner may enter again and so learns nothing
 * from its own TryEnter. The threads are joined before their results are read, so plain variables
 * can carry the answers back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/system/CriticalSection.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/ThreadPriority.h"
#include "TempFolder.h"

namespace {

TEST(CriticalSectionTest, OwnerMayEnterAgainOthersMayNot) {
  platform::CriticalSection cs;
  platform::ScopedLock outer(&cs);
  {
    platform::ScopedLock inner(&cs);  // recursive: no deadlock
    bool otherGotIt = true;
    // otherGotIt starts as true, so the check below passes only if the other thread ran and was
    // refused.
    std::thread([&] { otherGotIt = cs.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIt);
  }
  bool stillHeld = true;
  std::thread([&] { stillHeld = !cs.TryEnter(); }).join();
  EXPECT_TRUE(stillHeld) << "leaving the inner scope released the outer hold";
}

TEST(CriticalSectionTest, ScopedLockReleasesAtScopeEnd) {
  platform::CriticalSection cs;
  { platform::ScopedLock lock(&cs); }
  bool got = false;
  std::thread([&] {
    got = cs.TryEnter();
    // The thread that entered also leaves, as the hold belongs to it.
    if (got) cs.Leave();
  }).join();
  EXPECT_TRUE(got);
  platform::ScopedLock none(nullptr);  // holds nothing, must not crash
}

TEST(CriticalSectionTest, GuardsACounterAcrossThreads) {
  platform::CriticalSection cs;
  uint32_t counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        platform::ScopedLock lock(&cs);
        ++counter;
      }
    });
  }
  for (auto& th : threads) th.join();
  // Four threads of 20000 steps give 80000; an update lost between threads would leave less.
  EXPECT_EQ(counter, 80000u);
}

TEST(ThreadPriorityTest, NormalIsAlwaysAcceptedAndRemembered) {
  // A thread of its own keeps the changed priority off the thread that runs the other tests.
  std::thread([] {
    EXPECT_EQ(platform::GetCurrentThreadPriority(), platform::ThreadPriority::Normal);
    const bool raised = platform::SetCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
    // The system may refuse to raise the priority; the remembered value must then still be Normal.
    EXPECT_EQ(platform::GetCurrentThreadPriority(),
              raised ? platform::ThreadPriority::AboveNormal : platform::ThreadPriority::Normal);
    EXPECT_TRUE(platform::SetCurrentThreadPriority(platform::ThreadPriority::Normal));
    EXPECT_EQ(platform::GetCurrentThreadPriority(), platform::ThreadPriority::Normal);
  }).join();
}

TEST(DebugOutputTest, WritesToStderrOnlyWhenAskedFor) {
  {
    platform_test::ScopedEnv env("SILVAQUEN_DEBUG", nullptr);
    testing::internal::CaptureStderr();
    platform::DebugOutput("hidden\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  {
    platform_test::ScopedEnv env("SILVAQUEN_DEBUG", "0");
    EXPECT_FALSE(platform::DebugOutputEnabled());
  }
  {
    platform_test::ScopedEnv env("SILVAQUEN_DEBUG", "1");
    testing::internal::CaptureStderr();
    platform::DebugOutput("DESTROYED HWND: 1\r\n");
    platform::DebugOutput(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DESTROYED HWND: 1\r\n");
  }
}

}  // namespace
