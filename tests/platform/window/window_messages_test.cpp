/*
 * Tests the message side of a headless window: what is posted, sent or produced by a timer, and in
 * which order it reaches the window's procedure. Posted messages and timer ticks come out at
 * PumpMessages, which returns how many it delivered, while SendMessage and SetEnabled reach the
 * procedure without a pump. The procedure used here logs what it gets and hands it back to the
 * window's default handling, which can send follow-up messages through the same procedure. The
 * timer tests run on a fake clock; the wait tests measure real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/system/FakeClock.h"
#include "platform/window/WindowHeadless.h"

namespace platform {
namespace {

// Logs each message before the default handling runs. That order matters because the default can
// send further messages into this same method: logged afterwards, an Alt+F4 would read backwards,
// with WM_CLOSE first.
class LoggingProcedure : public WindowProcedure {
 public:
  explicit LoggingProcedure(Window* window) : mWindow(window) {}
  int64_t HandleWindowMessage(const Message& message) override {
    mSeen.push_back(message);
    return mWindow->DefaultHandling(message);
  }
  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> ids;
    for (const Message& m : mSeen) ids.push_back(m.mMessage);
    return ids;
  }
  Window* mWindow;
  std::vector<Message> mSeen;
};

Message Msg(uint32_t id, uint64_t wParam = 0, int64_t lParam = 0) {
  Message m;
  m.mWindow = kMainWindowId;
  m.mMessage = id;
  m.mWParam = wParam;
  m.mLParam = lParam;
  return m;
}

TEST(WindowMessages, TimerFiresOncePerIntervalAtPumps) {
  // The fake clock is installed before the timer is set, so the timer's start is read from it. Set
  // at 1000 with an interval of 10, the timer is due at 1010: the pump at 1009 delivers nothing,
  // the one at 1010 delivers the tick with that time in mTime.
  FakeClock clock(1000);
  ScopedClockSource useClock(&clock);
  WindowHeadless window;
  LoggingProcedure proc(&window);
  window.SetProcedure(&proc);
  window.SetTimer(100, 10);
  EXPECT_EQ(window.PumpMessages(), 0);
  clock.Advance(9);
  EXPECT_EQ(window.PumpMessages(), 0);
  clock.Advance(1);
  EXPECT_EQ(window.PumpMessages(), 1);
  ASSERT_EQ(proc.mSeen.size(), 1u);
  EXPECT_EQ(proc.mSeen[0].mMessage, WM_TIMER);
  EXPECT_EQ(proc.mSeen[0].mWParam, 100u);
  EXPECT_EQ(proc.mSeen[0].mTime, 1010u);
  // A late pump gives one tick, not one per missed interval.
  clock.Advance(55);
  // The clock stands at 1065, which is 55 past the last tick and so five whole intervals, yet one
  // message comes.
  EXPECT_EQ(window.PumpMessages(), 1);
  window.KillTimer(100);
  clock.Advance(100);
  EXPECT_EQ(window.PumpMessages(), 0);
}

TEST(WindowMessages, TimerSurvivesTheTickWrap) {
  FakeClock clock(0xFFFFFFF0u);
  ScopedClockSource useClock(&clock);
  WindowHeadless window;
  LoggingProcedure proc(&window);
  window.SetProcedure(&proc);
  window.SetTimer(100, 10);
  clock.Advance(12);  // the tick wrapped past zero
  EXPECT_EQ(window.PumpMessages(), 1);
}

// Seven messages go in and five come out. Moves are merged only with their direct neighbours, and
// the last position wins: (1,1) and (2,2) become (2,2), (4,4) and (5,5) become (5,5). The move to
// (3,3) stays, as a button press and a key press stand on either side of it.
TEST(WindowMessages, PostedMessagesArriveInOrderWithMovesReduced) {
  WindowHeadless window;
  LoggingProcedure proc(&window);
  window.SetProcedure(&proc);
  window.PostMessage(Msg(WM_MOUSEMOVE, 0, MakePointLParam(1, 1)));
  window.PostMessage(Msg(WM_MOUSEMOVE, 0, MakePointLParam(2, 2)));
  window.PostMessage(Msg(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(2, 2)));
  window.PostMessage(Msg(WM_MOUSEMOVE, 0, MakePointLParam(3, 3)));
  window.PostMessage(Msg(WM_KEYDOWN, 'A'));
  window.PostMessage(Msg(WM_MOUSEMOVE, 0, MakePointLParam(4, 4)));
  window.PostMessage(Msg(WM_MOUSEMOVE, 0, MakePointLParam(5, 5)));
  EXPECT_EQ(window.PumpMessages(), 5);
  EXPECT_EQ(proc.Ids(), (std::vector<uint32_t>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_KEYDOWN, WM_MOUSEMOVE}));
  EXPECT_EQ(GetXLParam(proc.mSeen[0].mLParam), 2);  // the last of the first two
  EXPECT_EQ(GetXLParam(proc.mSeen[4].mLParam), 5);
  // The merged moves are dropped, not kept for a later pump.
  EXPECT_EQ(window.PumpMessages(), 0);
}

TEST(WindowMessages, PostingFromAnotherThread) {
  WindowHeadless window;
  LoggingProcedure proc(&window);
  window.SetProcedure(&proc);
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) window.PostMessage(Msg(WM_USER + 1, static_cast<uint64_t>(i)));
  });
  // Pumps while the other thread is still posting, so the messages may arrive over several pumps.
  // A lost message would keep this loop from ending.
  int32_t seen = 0;
  while (seen < 100) seen += window.PumpMessages();
  poster.join();
  ASSERT_EQ(proc.mSeen.size(), 100u);
  // The numbers posted as wParam come back as 0 to 99, so the one poster's order is kept.
  for (size_t i = 0; i < proc.mSeen.size(); ++i) EXPECT_EQ(proc.mSeen[i].mWParam, i);
}

TEST(WindowMessages, AWaitEndsAtOnceForWhatIsAlreadyThere) {
  // What arrived before the wait is not waited for; the long timeout would
  // show as a hung test.
  const struct {
    const char* name;
    bool post;
  } cases[] = {{"posted message", true}, {"wake", false}};
  for (const auto& c : cases) {
    WindowHeadless window;
    if (c.post) {
      window.PostMessage(Msg(WM_USER));
    } else {
      window.Wake();
    }
    const auto start = std::chrono::steady_clock::now();
    window.WaitForMessages(60000);
    // Half the timeout: a wait that ran its full 60 seconds fails here, while a slow machine has
    // ample room.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.name;
  }
}

TEST(WindowMessages, AWakeOrAPostFromAnotherThreadEndsAWait) {
  for (const bool post : {false, true}) {
    WindowHeadless window;
    LoggingProcedure proc(&window);
    window.SetProcedure(&proc);
    // A wake consumed by one wait does not end the next one early.
    window.Wake();
    window.WaitForMessages(60000);
    // The delay lets this thread enter its wait first. Should the waker win the race, the wait
    // still ends at once, as the test above shows.
    std::thread waker([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (post) {
        window.PostMessage(Msg(WM_USER));
      } else {
        window.Wake();
      }
    });
    const auto start = std::chrono::steady_clock::now();
    window.WaitForMessages(60000);
    const auto waited = std::chrono::steady_clock::now() - start;
    waker.join();
    EXPECT_LT(waited, std::chrono::seconds(30)) << (post ? "post" : "wake");
    EXPECT_EQ(window.PumpMessages(), post ? 1 : 0) << "a wake is no message";
  }
}

TEST(WindowMessages, DefaultHandling) {
  WindowHeadless window;
  window.Open(WindowStyle{});
  LoggingProcedure proc(&window);
  window.SetProcedure(&proc);
  // Alt+F4 goes through the close command to a close request, which closes.
  window.SendMessage(Msg(WM_SYSKEYDOWN, VK_F4));
  EXPECT_EQ(proc.Ids(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE}));
  EXPECT_EQ(proc.mSeen[1].mWParam, SC_CLOSE);
  EXPECT_FALSE(window.IsOpen());
  proc.mSeen.clear();
  // Alt with another key does nothing more.
  window.SendMessage(Msg(WM_SYSKEYDOWN, 'X'));
  window.SendMessage(Msg(WM_SYSKEYDOWN, VK_SPACE));
  EXPECT_EQ(proc.Ids(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN}));
  // Asked directly, past the procedure, since the answer is the return value.
  EXPECT_EQ(window.DefaultHandling(Msg(WM_QUERYOPEN)), 1);
}

TEST(WindowMessages, EnablingSendsOnlyChanges) {
  WindowHeadless window;
  LoggingProcedure proc(&window);
  window.SetProcedure(&proc);
  // A new window counts as enabled, so this call sends nothing. Of the four calls only the second
  // and the fourth change the state, which gives wParam 0 and then 1.
  window.SetEnabled(true);
  window.SetEnabled(false);
  window.SetEnabled(false);
  window.SetEnabled(true);
  ASSERT_EQ(proc.Ids(), (std::vector<uint32_t>{WM_ENABLE, WM_ENABLE}));
  EXPECT_EQ(proc.mSeen[0].mWParam, 0u);
  EXPECT_EQ(proc.mSeen[1].mWParam, 1u);
}

// With no procedure set, the pump still delivers and counts the message, and the default handling
// of WM_CLOSE closes the window.
TEST(WindowMessages, NoProcedureMeansDefaultHandling) {
  WindowHeadless window;
  window.Open(WindowStyle{});
  window.PostMessage(Msg(WM_CLOSE));
  EXPECT_EQ(window.PumpMessages(), 1);
  EXPECT_FALSE(window.IsOpen());
}

}  // namespace
}  // namespace platform
