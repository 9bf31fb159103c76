/*
 * Checks the rules behind the main window without opening one: what the message queue merges,
 * which screen mode and position are chosen, how a failed display start is answered, and what
 * input does to the widgets. Messages built by Msg go through DispatchInputMessage, which passes
 * them to a widget by way of a WidgetManager and returns flags for the caller to act on, such as
 * toggling the mode or taking the capture. Two pieces of state must be carried from call to call:
 * HeldBackKeys between input messages, and ScreenModeRefusals between a failed start and the next
 * choice of mode.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/window/MainWindowLogic.h"
#include "app/window/MessageQueue.h"
#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"

namespace Orvo {
namespace {

using namespace platform;

// Addresses the message to the main window, with both parameters zero unless given.
Message Msg(uint32_t id, uint64_t wParam = 0, int64_t lParam = 0) {
  Message m;
  m.mWindow = kMainWindowId;
  m.mMessage = id;
  m.mWParam = wParam;
  m.mLParam = lParam;
  return m;
}

// Three merging rules are covered. A tick is dropped only when the newest entry is also a tick, so
// a key between two ticks keeps both. A colour or display change is dropped if either kind is
// waiting anywhere in the queue, even with a key in between. Nothing is accepted behind a close.
// Mouse moves are not merged.
TEST(MessageQueue, CoalescingTable) {
  struct Case {
    std::vector<uint32_t> sent;
    std::vector<uint32_t> queued;
  };
  const Case cases[] = {
      {{WM_TIMER, WM_TIMER, WM_TIMER}, {WM_TIMER}},
      {{WM_TIMER, WM_KEYDOWN, WM_TIMER, WM_TIMER}, {WM_TIMER, WM_KEYDOWN, WM_TIMER}},
      {{WM_KEYDOWN, WM_CLOSE, WM_KEYUP, WM_TIMER, WM_CLOSE}, {WM_KEYDOWN, WM_CLOSE}},
      {{WM_CLOSE}, {WM_CLOSE}},
      {{WM_SYSCOLORCHANGE, WM_KEYDOWN, WM_DISPLAYCHANGE, WM_SYSCOLORCHANGE}, {WM_SYSCOLORCHANGE, WM_KEYDOWN}},
      {{WM_DISPLAYCHANGE, WM_DISPLAYCHANGE}, {WM_DISPLAYCHANGE}},
      {{WM_MOUSEMOVE, WM_MOUSEMOVE}, {WM_MOUSEMOVE, WM_MOUSEMOVE}},
  };
  for (const Case& c : cases) {
    // A new queue for each row, so that no row starts with entries from the one before.
    DeferredMessageQueue queue;
    for (uint32_t id : c.sent) queue.Queue(Msg(id));
    std::vector<uint32_t> got;
    Message m;
    while (queue.Take(&m)) got.push_back(m.mMessage);
    EXPECT_EQ(got, c.queued);
  }
  DeferredMessageQueue queue;
  queue.Queue(Msg(WM_CLOSE));
  Message m;
  queue.Take(&m);
  EXPECT_TRUE(queue.Queue(Msg(WM_TIMER)));  // the close was taken: queueing resumes
}

// Wide means that three widths exceed four heights: 1366x768 gives 4098 against 3072, while
// 1024x768 gives 3072 on both sides and is not wide. An empty height needs care, since 1280x0
// would pass that comparison and yet must count as not wide.
TEST(MainWindowLogic, DesktopWiderThan4By3) {
  struct Case {
    int32_t w, h;
    bool wide;
  };
  const Case cases[] = {{1920, 1080, true}, {1280, 800, true}, {1280, 1024, false}, {1024, 768, false},
                        {800, 600, false},  {2560, 1080, true}, {0, 0, false},     {1280, 0, false},
                        {768, 1024, false}, {1366, 768, true}};
  for (const Case& c : cases) EXPECT_EQ(IsDesktopWiderThan4By3(c.w, c.h), c.wide) << c.w << "x" << c.h;
}

// The desktop's shape picks the width, 1280 if wide and 1024 if not, and the height is 768 either
// way. A refused mode is replaced by the other one.
TEST(MainWindowLogic, ScreenModeChoice) {
  ScreenModeRefusals none;
  ScreenModeChoice c = ChooseScreenMode(true, none, 1280, 1024);
  EXPECT_EQ(c.mWidth, 1024);
  EXPECT_EQ(c.mHeight, 768);
  c = ChooseScreenMode(true, none, 1920, 1080);
  EXPECT_EQ(c.mWidth, 1280);
  EXPECT_EQ(c.mHeight, 768);
  // Full screen draws what the window draws; the presenter scales it.
  c = ChooseScreenMode(false, none, 1920, 1080);
  EXPECT_FALSE(c.mWindowed);
  EXPECT_EQ(c.mWidth, 1280);
  EXPECT_EQ(c.mHeight, 768);
  c = ChooseScreenMode(false, none, 1280, 1024);
  EXPECT_FALSE(c.mWindowed);
  EXPECT_EQ(c.mWidth, 1024);
  EXPECT_EQ(c.mHeight, 768);
  ScreenModeRefusals windowedRefused{true, false};
  EXPECT_FALSE(ChooseScreenMode(true, windowedRefused, 1920, 1080).mWindowed);
  ScreenModeRefusals fullRefused{false, true};
  c = ChooseScreenMode(false, fullRefused, 1920, 1080);
  EXPECT_TRUE(c.mWindowed);
  EXPECT_EQ(c.mWidth, 1280);
  // With both modes refused the result is a window. The loop in RefusedModesEndTheRecursion relies
  // on this to come to its end.
  EXPECT_TRUE(ChooseScreenMode(false, ScreenModeRefusals{true, true}, 1920, 1080).mWindowed);
}

TEST(MainWindowLogic, WindowPlacement) {
  const IntRect work(0, 0, 1920, 1040);
  // Asking for -1 places the window by itself: centred across, (1920 - 1030) / 2 = 445, and above
  // the middle, 243 * 0.382 = 92.8, cut to 92.
  IntPoint p = PlaceMainWindow(1030, 797, work, -1, -1);
  EXPECT_EQ(p.mX, (1920 - 1030) / 2);
  EXPECT_EQ(p.mY, static_cast<int32_t>((1040 - 797) * 0.382));
  // An x of -1 is enough to place both coordinates, so the 0 for y is ignored. The origin of the
  // work area is added to the result.
  p = PlaceMainWindow(1030, 797, IntRect(100, 50, 1920, 1040), -1, 0);
  EXPECT_EQ(p.mX, 100 + 445);
  EXPECT_EQ(p.mY, 50 + 92);
  struct Case {
    int32_t px, py, x, y;
  };
  // A wanted position is kept 4 pixels inside the work area. The largest x is 1920 - 4 - 1030 =
  // 886 and the largest y is 1040 - 4 - 797 = 239, so 887,240 moves back by one each way. An x of
  // -50 is a real position to be pulled in, not a request to centre.
  const Case cases[] = {
      {200, 100, 200, 100},                // fits
      {-50, -20, 4, 4},                    // kept inside the left and top margins
      {1000, 500, 1920 - 4 - 1030, 1040 - 4 - 797},  // pushed back from the far edges
      {886, 239, 886, 239},                // right edge 1916 + 0: exactly at the margin minus one
      {887, 240, 886, 239},
  };
  for (const Case& c : cases) {
    p = PlaceMainWindow(1030, 797, work, c.px, c.py);
    EXPECT_EQ(p.mX, c.x) << c.px;
    EXPECT_EQ(p.mY, c.y) << c.py;
  }
  // Half the spare width goes on the left, (1280 - 1024) / 2 = 128; the heights are equal, so y is
  // 0.
  EXPECT_EQ(CenteredScreenRect(1280, 768, 1024, 768), IntRect(128, 0, 1024, 768));
}

// The same result number means different things by mode: 6 in a window leads to full screen, but
// in full screen it ends the program. A switch marks the mode that failed as refused, and if the
// other mode was refused before, there is nothing left to try. A 3 leaves 3D only when
// acceleration is on. The rows that switch to no other mode leave the refusals as they were.
TEST(MainWindowLogic, DisplayResultReactions) {
  struct Case {
    int32_t result;
    bool windowed, accelerated;
    ScreenModeRefusals before;
    DisplayReaction reaction;
    ScreenModeRefusals after;
  };
  const Case cases[] = {
      {0, true, false, {}, DisplayReaction::Success, {}},
      {6, true, false, {}, DisplayReaction::SwitchToFullScreen, {true, false}},
      {6, true, false, {false, true}, DisplayReaction::ExitColorDepth, {false, true}},
      {4, false, false, {}, DisplayReaction::SwitchToWindowedThenSuccess, {false, true}},
      {5, false, true, {}, DisplayReaction::SwitchToWindowedThenSuccess, {false, true}},
      {6, false, false, {}, DisplayReaction::ExitDisplayFailed, {}},
      {4, true, false, {}, DisplayReaction::ExitDisplayFailed, {}},
      {7, true, false, {}, DisplayReaction::Leave3D, {}},
      {3, false, true, {}, DisplayReaction::Leave3D, {}},
      {3, false, false, {}, DisplayReaction::ExitDisplayFailed, {}},
  };
  for (const Case& c : cases) {
    // Works on a copy, because the function writes the new refusals through the pointer.
    ScreenModeRefusals r = c.before;
    EXPECT_EQ(ReactToDisplayResult(c.result, c.windowed, c.accelerated, &r), c.reaction) << c.result;
    EXPECT_EQ(r.mWindowedRefused, c.after.mWindowedRefused);
    EXPECT_EQ(r.mFullScreenRefused, c.after.mFullScreenRefused);
  }
  // The same failure, 3, is shown and undone when the first argument is true, but ends the program
  // when it is false.
  EXPECT_EQ(ReactTo3DSwitchResult(true, 0), Accel3DReaction::Done);
  EXPECT_EQ(ReactTo3DSwitchResult(true, 3), Accel3DReaction::ShowErrorAndSwitchOff);
  EXPECT_EQ(ReactTo3DSwitchResult(false, 3), Accel3DReaction::ExitDisplayFailed);
}

// A display that fails both modes: the switches must end, not recurse forever.
TEST(MainWindowLogic, RefusedModesEndTheRecursion) {
  ScreenModeRefusals refusals;
  bool windowed = true;
  int32_t starts = 0;
  DisplayReaction reaction = DisplayReaction::Success;
  // The window fails with 6 and is refused, full screen then fails with 4 and is refused too, and
  // the third start is a window again. This time its 6 finds full screen refused and gives
  // ExitColorDepth, hence three starts.
  for (;;) {
    // A limit well above the three starts needed, so that an endless switch fails the test instead
    // of hanging it.
    ASSERT_LT(++starts, 10);
    windowed = ChooseScreenMode(windowed, refusals, 1920, 1080).mWindowed;
    reaction = ReactToDisplayResult(windowed ? 6 : 4, windowed, false, &refusals);
    if (reaction == DisplayReaction::SwitchToFullScreen) {
      windowed = false;
      continue;
    }
    if (reaction == DisplayReaction::SwitchToWindowedThenSuccess) {
      windowed = true;
      continue;
    }
    break;
  }
  EXPECT_EQ(reaction, DisplayReaction::ExitColorDepth);
  EXPECT_EQ(starts, 3);
}

// Writes the calls it receives to mLog as short texts, in order. A press is logged as position,
// then button and click count, so 1x2 is a double click of button 1; a release keeps the button
// only.
class KeyWidget : public Widget {
 public:
  void KeyDown(int32_t key) override { mLog.push_back("down " + std::to_string(key)); }
  void KeyUp(int32_t key) override { mLog.push_back("up " + std::to_string(key)); }
  void KeyChar(wchar_t c) override { mLog.push_back("char " + std::to_string(static_cast<int>(c))); }
  void MouseButtonDown(int32_t x, int32_t y, int32_t b, int32_t n) override {
    mLog.push_back("mdown " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(b) + "x" +
                   std::to_string(n));
  }
  void MouseButtonUp(int32_t, int32_t, int32_t b, int32_t) override { mLog.push_back("mup " + std::to_string(b)); }
  void MouseWheel(int32_t steps) override { mLog.push_back("wheel " + std::to_string(steps)); }
  std::vector<std::string> mLog;
};

TEST(MainWindowLogic, AltEnterTogglesUnlessRefused) {
  HeldBackKeys held;
  WidgetManager manager(nullptr);
  KeyWidget w;
  manager.AddChild(&w);
  InputDispatch d = DispatchInputMessage(&manager, Msg(WM_SYSKEYDOWN, VK_RETURN), true, {}, &held);
  EXPECT_TRUE(d.mToggleScreenMode);
  EXPECT_TRUE(w.mLog.empty());
  // A refusal of either mode stops the toggle, since there would be no way to switch there or
  // back. Here it is full screen, in the table of the next test the window.
  d = DispatchInputMessage(&manager, Msg(WM_SYSKEYDOWN, VK_RETURN), true, ScreenModeRefusals{false, true}, &held);
  EXPECT_FALSE(d.mToggleScreenMode);
  // Return without Alt comes as WM_KEYDOWN and is an ordinary key for the widget.
  d = DispatchInputMessage(&manager, Msg(WM_KEYDOWN, VK_RETURN), true, {}, &held);
  EXPECT_FALSE(d.mToggleScreenMode);
  EXPECT_EQ(w.mLog, (std::vector<std::string>{"down 13"}));
  KeyModifierState mods;
  mods.Track(Msg(WM_SYSKEYDOWN, VK_MENU));
  mods.Track(Msg(WM_KEYDOWN, VK_CONTROL));
  EXPECT_TRUE(mods.mAltDown && mods.mCtrlDown);
  mods.Track(Msg(WM_SYSKEYUP, VK_MENU));
  EXPECT_FALSE(mods.mAltDown);
  // Return went down above and was never released, and Ctrl is still down. Both are forgotten here
  // without a release message.
  ClearKeyStates(&manager, &mods);
  EXPECT_FALSE(mods.mCtrlDown);
  EXPECT_FALSE(manager.IsKeyDown(VK_RETURN));
  // The widget is declared after the manager and so destroyed first; taking it out keeps the
  // manager from holding a dangling pointer.
  manager.RemoveChild(&w);
}

// Alt+Enter's keys reach the widgets as a switch, not as keys: its Return
// neither pressed nor released (the dialogs act on Enter at its release),
// the Alt held for it not released (the loading screen moves on at any
// key's release), in whichever order they are let go and whether or not the
// toggle was refused; the next plain press of either is the widgets' again.
TEST(MainWindowLogic, AltEnterKeepsItsKeysFromTheWidgetsUntilReleased) {
  const Message altDown = Msg(WM_SYSKEYDOWN, VK_MENU);
  // Bit 30 of the parameter says that the key was already down, which marks an automatic repeat.
  // Such a repeat must not end the holding back of Alt's release, whereas a fresh press does.
  const Message altRepeat = Msg(WM_SYSKEYDOWN, VK_MENU, int64_t{1} << 30);
  const Message altUp = Msg(WM_SYSKEYUP, VK_MENU);
  const Message altUpPlain = Msg(WM_KEYUP, VK_MENU);
  const Message altEnter = Msg(WM_SYSKEYDOWN, VK_RETURN);
  const Message returnDown = Msg(WM_KEYDOWN, VK_RETURN);
  const Message returnUp = Msg(WM_KEYUP, VK_RETURN);
  const Message returnUpWithAlt = Msg(WM_SYSKEYUP, VK_RETURN);
  struct Case {
    const char* name;
    std::vector<Message> messages;
    ScreenModeRefusals refusals;
    int toggles;
    std::vector<std::string> log;
  };
  // A held Return toggles once for each repeat, so two messages give two toggles. In the last row
  // one release of each key is swallowed, even though no press of Alt was seen, and the second one
  // passes.
  const Case cases[] = {
      {"Return let go before Alt", {altDown, altEnter, returnUpWithAlt, altUp}, {}, 1, {"down 18"}},
      {"Alt let go before Return", {altDown, altEnter, altUpPlain, returnUp}, {}, 1, {"down 18"}},
      {"a held Return repeating", {altDown, altEnter, altEnter, returnUpWithAlt}, {}, 2, {"down 18"}},
      {"a held Alt repeating", {altDown, altEnter, altRepeat, returnUpWithAlt, altUp}, {}, 1,
       {"down 18", "down 18"}},
      {"a refused toggle", {altDown, altEnter, returnUpWithAlt, altUp}, ScreenModeRefusals{true, false}, 0,
       {"down 18"}},
      {"a plain Return after it", {altEnter, returnUp, returnDown, returnUp}, {}, 1, {"down 13", "up 13"}},
      {"Alt alone after it", {altDown, altEnter, returnUpWithAlt, altUp, altDown, altUp}, {}, 1,
       {"down 18", "down 18", "up 18"}},
      {"other keys meanwhile", {altEnter, Msg(WM_KEYDOWN, 'A'), Msg(WM_KEYUP, 'A'), returnUp}, {}, 1,
       {"down 65", "up 65"}},
      // Its release went to another window: the next plain press starts afresh.
      {"a plain press before the release", {altEnter, returnDown, returnUp}, {}, 1, {"down 13", "up 13"}},
      {"only one release is held back", {altEnter, returnUp, returnUp, altUp, altUp}, {}, 1, {"up 13", "up 18"}},
  };
  for (const Case& c : cases) {
    HeldBackKeys held;
    WidgetManager manager(nullptr);
    KeyWidget w;
    manager.AddChild(&w);
    int toggles = 0;
    for (const Message& m : c.messages) {
      const InputDispatch d = DispatchInputMessage(&manager, m, true, c.refusals, &held);
      // A key kept from the widgets still counts as handled.
      EXPECT_TRUE(d.mHandled) << c.name;
      if (d.mToggleScreenMode) ++toggles;
    }
    EXPECT_EQ(toggles, c.toggles) << c.name;
    EXPECT_EQ(w.mLog, c.log) << c.name;
    manager.RemoveChild(&w);
  }
}

// Of the Alt combinations tried, F4 alone is passed on, and closing needs the WM_SYSKEYDOWN form:
// a plain F4 does not close. Ordinary keys are passed on without closing anything.
TEST(MainWindowLogic, AltF4AloneReachesDefaultHandling) {
  EXPECT_TRUE(PassesToDefaultHandling(Msg(WM_SYSKEYDOWN, VK_F4)));
  EXPECT_TRUE(DefaultHandlingCloses(Msg(WM_SYSKEYDOWN, VK_F4)));
  EXPECT_FALSE(PassesToDefaultHandling(Msg(WM_SYSKEYDOWN, 'X')));
  EXPECT_FALSE(DefaultHandlingCloses(Msg(WM_KEYDOWN, VK_F4)));
  EXPECT_FALSE(PassesToDefaultHandling(Msg(WM_CLOSE)));
  EXPECT_TRUE(PassesToDefaultHandling(Msg(WM_KEYDOWN, 'X')));
}

TEST(MainWindowLogic, PointerMessagesReachTheWidgets) {
  HeldBackKeys held;
  WidgetManager manager(nullptr);
  KeyWidget w;
  w.Resize(0, 0, 800, 600);
  manager.AddChild(&w);
  // The third argument says whether the pointer was already in the window. With false, the first
  // pointer message reports an entry as well.
  InputDispatch d = DispatchInputMessage(&manager, Msg(WM_LBUTTONDOWN, 0, MakePointLParam(10, 20)), false, {}, &held);
  EXPECT_TRUE(d.mMouseEntered);
  EXPECT_TRUE(d.mSetCapture);
  // At x = -5 the pointer is outside the widget, but the held left button keeps the messages going
  // to it.
  d = DispatchInputMessage(&manager, Msg(WM_RBUTTONDBLCLK, 0, MakePointLParam(-5, 20)), true, {}, &held);
  EXPECT_FALSE(d.mMouseEntered);
  // The right button goes up while the left is held: the capture stays.
  d = DispatchInputMessage(&manager, Msg(WM_RBUTTONUP, 0, MakePointLParam(-5, 20)), true, {}, &held);
  EXPECT_FALSE(d.mReleaseCapture);
  d = DispatchInputMessage(&manager, Msg(WM_LBUTTONUP, 0, MakePointLParam(-5, 20)), true, {}, &held);
  EXPECT_TRUE(d.mReleaseCapture);
  DispatchInputMessage(&manager, Msg(WM_MBUTTONDOWN, 0, MakePointLParam(1, 2)), true, {}, &held);
  // No widget has the focus yet, so this turn of the wheel is lost. The log holds just the two
  // turns sent after SetFocus.
  DispatchInputMessage(&manager, Msg(WM_MOUSEWHEEL, MakeWheelWParam(-240), 0), true, {}, &held);
  manager.SetFocus(&w);
  // Steps are whole units of 120 cut towards zero: -250 gives -2, not -3, and 119 gives 0, which
  // is still reported.
  DispatchInputMessage(&manager, Msg(WM_MOUSEWHEEL, MakeWheelWParam(-250), 0), true, {}, &held);
  DispatchInputMessage(&manager, Msg(WM_MOUSEWHEEL, MakeWheelWParam(119), 0), true, {}, &held);
  DispatchInputMessage(&manager, Msg(WM_CHAR, 0x263A), true, {}, &held);
  const std::vector<std::string> expected = {"mdown 10,20 0x1", "mdown -5,20 1x2", "mup 1", "mup 0",
                                             "mdown 1,2 2x1",   "wheel -2",        "wheel 0", "char 9786"};
  EXPECT_EQ(w.mLog, expected);
  manager.RemoveChild(&w);
}

// Both coordinates share one parameter, x in the low 16 bits and y in the next 16, and get their
// sign back on reading. The points include both ends of the signed 16-bit range.
TEST(Messages, PointAndWheelPacking) {
  const std::pair<int32_t, int32_t> points[] = {{0, 0}, {-1, -1}, {32767, -32768}, {1024, 768}, {-300, 5}};
  for (const auto& [x, y] : points) {
    const int64_t l = MakePointLParam(x, y);
    EXPECT_EQ(GetXLParam(l), x);
    EXPECT_EQ(GetYLParam(l), y);
    // The parameter has 64 bits, so a negative y must not spread its sign into the upper half.
    EXPECT_GE(l, 0);
    EXPECT_LE(l, 0xFFFFFFFF);
  }
  // The -1 becomes FFFF in the low half and must not disturb the 2 above it.
  EXPECT_EQ(MakePointLParam(-1, 2), 0x0002FFFF);
  EXPECT_EQ(GetWheelDelta(MakeWheelWParam(-120)), -120);
  // The wheel's turn sits in the high half: 120 is 0x78, giving 0x00780000.
  EXPECT_EQ(MakeWheelWParam(120), 0x00780000u);
}

}  // namespace
}  // namespace Orvo
