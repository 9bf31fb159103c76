/*
 * Drives the application's message handling on a fixture's test window and checks what happens on
 * arrival apart from what happens later. Send hands one message to the application, which may
 * answer it at once, drop it or queue it; Drain then works through the queue, and log lists what
 * the widget on top was told. An expectation placed between Send and Drain therefore pins an
 * immediate effect, and moving it past the Drain would weaken the test. The window has to be
 * opened, by OpenWindowed or SwitchScreenMode, before messages are sent. The last test reads the
 * demo buffer back to see which activation was recorded.
 */
#include <algorithm>
#include "app/demo/DemoEvents.h"
#include "tests/app/window/AppWindowFixture.h"

namespace Orvo::test {
namespace {

using namespace platform;

// Nine messages leave four entries. The first four ticks fold into one, the key press ends that
// run so the next two ticks make a second entry, and the display change folds into the colour
// change already waiting.
TEST_F(AppWindowFixture, RepeatedTimerTicksQueueOnce) {
  OpenWindowed();
  for (int i = 0; i < 4; ++i) Send(Msg(WM_TIMER, 100));
  Send(Msg(WM_KEYDOWN, 'A'));
  Send(Msg(WM_TIMER, 100));
  Send(Msg(WM_TIMER, 100));
  Send(Msg(WM_SYSCOLORCHANGE));
  Send(Msg(WM_DISPLAYCHANGE));
  EXPECT_EQ(QueuedIds(), (std::vector<uint32_t>{WM_TIMER, WM_KEYDOWN, WM_TIMER, WM_SYSCOLORCHANGE}));
}

// A queued close shuts the queue behind it: the key press and the second close are dropped,
// leaving one entry. The second close is still counted, because mCloseRequests goes up on arrival
// and not when the message is taken out.
TEST_F(AppWindowFixture, NothingIsQueuedAfterAClose) {
  OpenWindowed();
  EXPECT_EQ(Send(Msg(WM_CLOSE)), 0);
  Send(Msg(WM_KEYDOWN, 'A'));
  Send(Msg(WM_CLOSE));
  EXPECT_EQ(app.mCloseRequests, 2);
  EXPECT_TRUE(window.IsOpen());  // the window stays; the queued close shuts down
  EXPECT_EQ(app.mDeferredMessages.Size(), 1u);
  Drain();
  EXPECT_TRUE(app.mShutdown);
  EXPECT_TRUE(app.mDemoClosed);
}

// Alt+F4 is queued as a key like the other two, and its default handling then puts a WM_CLOSE
// behind it. Alt alone or Alt+X asks for no close.
TEST_F(AppWindowFixture, AltF4ClosesThroughTheQueue) {
  OpenWindowed();
  EXPECT_EQ(Send(Msg(WM_SYSKEYDOWN, VK_MENU)), 0);
  EXPECT_EQ(Send(Msg(WM_SYSKEYDOWN, 'X')), 0);
  EXPECT_EQ(app.mCloseRequests, 0);
  Send(Msg(WM_SYSKEYDOWN, VK_F4));
  EXPECT_EQ(app.mCloseRequests, 1);
  EXPECT_EQ(QueuedIds(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_CLOSE}));
  // Nothing has been drained here, so the Alt state is tracked as messages arrive.
  EXPECT_TRUE(app.mAltDown);
  Send(Msg(WM_SYSKEYUP, VK_MENU));
  EXPECT_FALSE(app.mAltDown);
}

TEST_F(AppWindowFixture, AltEnterTogglesTheModeAndForgetsTheKeys) {
  OpenWindowed();
  ASSERT_TRUE(app.mWindowed);
  EXPECT_EQ(app.mWidth, 1280);  // 16:9 desktop
  Send(Msg(WM_SYSKEYDOWN, VK_MENU));
  Send(Msg(WM_SYSKEYDOWN, VK_RETURN));
  // The switch happens while the queue is worked through, not inside Send.
  Drain();
  EXPECT_FALSE(app.mWindowed);
  EXPECT_FALSE(app.mPhysWindowed);
  EXPECT_TRUE(window.GetStyle().mFullScreen);
  // The same picture, which the presenter scales to the desktop.
  EXPECT_EQ(app.mWidth, 1280);
  EXPECT_EQ(app.mHeight, 768);
  EXPECT_EQ(window.GetStyle().mClientWidth, 1280);
  EXPECT_EQ(window.GetStyle().mClientHeight, 768);
  // No release of Alt was sent. The switch itself clears the key state, otherwise Alt would stay
  // down for both the application and the widget manager.
  EXPECT_FALSE(app.mAltDown);
  EXPECT_FALSE(app.mWidgetManager->IsKeyDown(VK_MENU));
  // The Enter never reached the widgets; the Alt's press did (nothing told it
  // from a plain Alt yet).
  EXPECT_EQ(log, (std::vector<std::string>{"screen:keydown 18"}));
  // Alt is not pressed again: a WM_SYSKEYDOWN carrying Return is enough for the toggle, whatever
  // mAltDown says.
  Send(Msg(WM_SYSKEYDOWN, VK_RETURN));
  Drain();
  EXPECT_TRUE(app.mWindowed);
  EXPECT_FALSE(window.GetStyle().mFullScreen);
}

// The dialogs act on Enter when it is released, the loading screen on any
// key's release: the releases of Alt+Enter's keys must not reach them,
// whether Alt or Return is let go first.
TEST_F(AppWindowFixture, AltEnterReleaseNeverReachesTheWidgets) {
  OpenWindowed();
  Send(Msg(WM_SYSKEYDOWN, VK_MENU));
  Send(Msg(WM_SYSKEYDOWN, VK_RETURN));
  Send(Msg(WM_SYSKEYUP, VK_MENU));
  // With Alt already up, the release of Return comes as a plain WM_KEYUP, so it cannot be told
  // from an ordinary one by its message alone.
  Send(Msg(WM_KEYUP, VK_RETURN));
  Drain();
  EXPECT_FALSE(app.mWindowed);
  Send(Msg(WM_SYSKEYDOWN, VK_MENU));
  Send(Msg(WM_SYSKEYDOWN, VK_RETURN));
  Send(Msg(WM_SYSKEYUP, VK_RETURN));
  Send(Msg(WM_SYSKEYUP, VK_MENU));
  Drain();
  EXPECT_TRUE(app.mWindowed);
  EXPECT_EQ(log, (std::vector<std::string>{"screen:keydown 18", "screen:keydown 18"}));
  log.clear();
  // Holding back ends with the release, so a later plain Return arrives in full, as 13 down and
  // up.
  Send(Msg(WM_KEYDOWN, VK_RETURN));
  Send(Msg(WM_KEYUP, VK_RETURN));
  Drain();
  EXPECT_EQ(log, (std::vector<std::string>{"screen:keydown 13", "screen:keyup 13"}));
}

TEST_F(AppWindowFixture, AltEnterDoesNothingOnceAModeWasRefused) {
  OpenWindowed();
  // Set by hand, as if an earlier attempt at full screen had failed. The open count of 1 below
  // shows that the window is not even reopened.
  app.mFullScreenRefused = true;
  Send(Msg(WM_SYSKEYDOWN, VK_RETURN));
  Send(Msg(WM_SYSKEYUP, VK_RETURN));
  Drain();
  EXPECT_TRUE(app.mWindowed);
  EXPECT_EQ(window.GetOpenCount(), 1);
  EXPECT_TRUE(log.empty()) << "neither the press nor the release of its Return";
}

TEST_F(AppWindowFixture, MaximisingSwitchesToFullScreen) {
  // Has to be set before the window opens, so that the style it is opened with carries the
  // maximise box.
  app.mHasMaximizeBox = true;
  OpenWindowed();
  EXPECT_TRUE(window.GetStyle().mMaximizeBox);
  Send(Msg(WM_SIZE, SIZE_MAXIMIZED, MakePointLParam(1920, 1040)));
  Drain();
  EXPECT_FALSE(app.mWindowed);
  EXPECT_TRUE(window.GetStyle().mFullScreen);
}

// While a demo plays, real mouse, key and activation messages leave no trace in the widgets or in
// mActive. Closing is the exception, and it ends the demo as well.
TEST_F(AppWindowFixture, PlaybackKeepsRealInputFromTheWidgetsButCloses) {
  OpenWindowed();
  app.mPlayingDemo = true;
  Send(Msg(WM_MOUSEMOVE, 0, MakePointLParam(10, 10)));
  Send(Msg(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(10, 10)));
  Send(Msg(WM_KEYDOWN, 'A'));
  Send(Msg(WM_CHAR, 'a'));
  Send(Msg(WM_ACTIVATEAPP, 0));
  Drain();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(app.mActive);  // real activation is ignored too
  EXPECT_FALSE(app.mShutdown);
  // The close is addressed to the invisible window instead of the main one and must work just the
  // same.
  Send(Msg(WM_CLOSE, 0, 0, kInvisibleWindowId));
  Drain();
  EXPECT_TRUE(app.mShutdown);
  EXPECT_TRUE(app.mDemoClosed);
}

// The capture belongs to the buttons as a group: it is taken with the first press and given up
// when the last held button is released. In the log a button message first reports the pointer's
// place, as a move with no button held and as a drag otherwise, which is why a drag stands before
// the second press and before both releases.
TEST_F(AppWindowFixture, RightReleaseWhileLeftHeldKeepsTheCapture) {
  OpenWindowed();
  Send(Msg(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(10, 10)));
  Drain();
  EXPECT_TRUE(window.HasCapture());
  Send(Msg(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MakePointLParam(10, 10)));
  Send(Msg(WM_RBUTTONUP, MK_LBUTTON, MakePointLParam(10, 10)));
  Drain();
  EXPECT_TRUE(window.HasCapture());
  Send(Msg(WM_LBUTTONUP, 0, MakePointLParam(10, 10)));
  Drain();
  EXPECT_FALSE(window.HasCapture());
  EXPECT_EQ(log, (std::vector<std::string>{"screen:enter", "screen:move 10,10", "screen:down 0x1", "screen:drag 10,10",
                                           "screen:down 1x1", "screen:drag 10,10", "screen:up 1x1", "screen:drag 10,10",
                                           "screen:up 0x1"}));
}

// A middle double click arrives with a click count of 1, as 2x1, where a right double click counts
// 2. No move is logged before the second press, since the pointer has not moved and no button is
// held.
TEST_F(AppWindowFixture, MiddleDoubleClickIsAPress) {
  OpenWindowed();
  Send(Msg(WM_MBUTTONDOWN, MK_MBUTTON, MakePointLParam(3, 4)));
  Send(Msg(WM_MBUTTONUP, 0, MakePointLParam(3, 4)));
  Send(Msg(WM_MBUTTONDBLCLK, MK_MBUTTON, MakePointLParam(3, 4)));
  Send(Msg(WM_MBUTTONUP, 0, MakePointLParam(3, 4)));
  Drain();
  EXPECT_EQ(log, (std::vector<std::string>{"screen:enter", "screen:move 3,4", "screen:down 2x1", "screen:drag 3,4",
                                           "screen:up 2x1", "screen:down 2x1", "screen:drag 3,4", "screen:up 2x1"}));
}

TEST_F(AppWindowFixture, KeysWheelAndCharactersReachTheFocusWidget) {
  OpenWindowed();
  Send(Msg(WM_KEYDOWN, VK_LEFT));
  Send(Msg(WM_CHAR, 0xE9));
  Send(Msg(WM_KEYUP, VK_LEFT));
  Send(Msg(WM_MOUSEWHEEL, MakeWheelWParam(-360)));
  // Set after the sends and before the Drain: finding 777 in mLastInputTick shows that input is
  // stamped when it is taken from the queue, with the tick of the last timer. The wheel's -360 is
  // three steps of 120.
  app.mLastTimerTick = 777;
  Drain();
  EXPECT_EQ(log, (std::vector<std::string>{"screen:keydown 37", "screen:char 233", "screen:keyup 37", "screen:wheel -3"}));
  EXPECT_EQ(app.mLastInputTick, 777u);
}

// A key that the preview swallows is answered with 0 and goes no further. While mInPopup is set,
// neither keys nor timer ticks are queued.
TEST_F(AppWindowFixture, PreviewedKeysAndPopupsQueueNothing) {
  OpenWindowed();
  app.mSwallowKey = 'P';
  EXPECT_EQ(Send(Msg(WM_KEYDOWN, 'P')), 0);
  EXPECT_EQ(app.mPreviewed, (std::vector<int32_t>{'P'}));
  app.mInPopup = true;
  Send(Msg(WM_KEYDOWN, 'Q'));
  Send(Msg(WM_TIMER, 100));
  EXPECT_TRUE(app.mDeferredMessages.IsEmpty());
}

TEST_F(AppWindowFixture, FocusFollowsActivationAndMinimising) {
  OpenWindowed();
  const int mutesBefore = app.GetAutoMuteCount();
  // A key and a button are left held on purpose, so that losing the focus has something to let go.
  // The log is cleared afterwards to leave just those releases.
  Send(Msg(WM_KEYDOWN, 'K'));
  Send(Msg(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(5, 5)));
  Drain();
  log.clear();
  Send(Msg(WM_ACTIVATEAPP, 0));
  EXPECT_FALSE(app.mActive);  // set at once, before the queue
  Drain();
  EXPECT_FALSE(app.mHasFocus);
  // Losing the focus adds one automatic mute and gaining it takes one away, so the two must stay
  // paired or the sound would remain muted.
  EXPECT_EQ(app.GetAutoMuteCount(), mutesBefore + 1);
  EXPECT_FALSE(window.HasCapture());
  EXPECT_EQ(app.mHooks, (std::vector<std::string>{"lostfocus"}));
  // The held key and button are let go.
  EXPECT_NE(std::find(log.begin(), log.end(), "screen:keyup 75"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "screen:up 0x1"), log.end());
  Send(Msg(WM_ACTIVATEAPP, 1));
  Drain();
  EXPECT_TRUE(app.mHasFocus);
  EXPECT_EQ(app.GetAutoMuteCount(), mutesBefore);
  // Minimising has two flags: mMinimizedNow follows the message at once, mMinimized follows when
  // the queue is drained and takes the focus with it.
  Send(Msg(WM_SIZE, SIZE_MINIMIZED));
  EXPECT_TRUE(app.mMinimizedNow);
  Drain();
  EXPECT_TRUE(app.mMinimized);
  EXPECT_FALSE(app.mHasFocus);
  Send(Msg(WM_SIZE, SIZE_RESTORED, MakePointLParam(1280, 768)));
  EXPECT_FALSE(app.mMinimizedNow);
  Drain();
  EXPECT_FALSE(app.mMinimized);
  EXPECT_TRUE(app.mHasFocus);
  EXPECT_EQ(app.mHooks, (std::vector<std::string>{"lostfocus", "gotfocus", "lostfocus", "gotfocus"}));
}

TEST_F(AppWindowFixture, FullScreenStepsAsideWhenDeactivated) {
  app.mIsWindows8OrLater = true;
  app.SwitchScreenMode(false, false, true);
  ASSERT_FALSE(app.mPhysWindowed);
  // Drops the show commands issued while opening, so that only those caused by the activation
  // messages are compared. Both come straight from Send, with no Drain.
  window.mShowCommands.clear();
  Send(Msg(WM_ACTIVATEAPP, 0));
  Send(Msg(WM_ACTIVATEAPP, 1));
  EXPECT_EQ(window.mShowCommands, (std::vector<ShowCommand>{SW_MINIMIZE, SW_SHOWMAXIMIZED}));
}

TEST_F(AppWindowFixture, TimerFindsThePointerLeavingAndComingBack) {
  OpenWindowed();
  // Without this the timer would not look at the pointer at all, as the next test shows.
  app.mInMainLoop = true;
  Send(Msg(WM_MOUSEMOVE, 0, MakePointLParam(20, 20)));
  Drain();
  EXPECT_TRUE(app.mMouseInWindow);
  window.mPointerInside = true;
  // Columns run from 0 to 1279, so 1280 is the first one outside.
  window.mPointerX = 1280;  // just past the picture's right edge
  window.mPointerY = 20;
  Send(Msg(WM_TIMER, 100));
  Drain();
  EXPECT_FALSE(app.mMouseInWindow);
  EXPECT_EQ(log.back(), "screen:leave");
  // No mouse move is sent: the tick alone notices that the pointer is back.
  window.mPointerX = 1279;
  Send(Msg(WM_TIMER, 100));
  Drain();
  EXPECT_TRUE(app.mMouseInWindow);
  // The coordinates still lie in the picture, yet the pointer counts as gone once the window
  // reports it outside.
  window.mPointerInside = false;
  Send(Msg(WM_TIMER, 100));
  Drain();
  EXPECT_FALSE(app.mMouseInWindow);
}

TEST_F(AppWindowFixture, TimerIsIdleOutsideTheMainLoop) {
  OpenWindowed();
  app.mMouseInWindow = true;
  app.mLastTimerTick = 5;
  Send(Msg(WM_TIMER, 100));
  Drain();
  EXPECT_TRUE(app.mMouseInWindow);
  EXPECT_EQ(app.mLastTimerTick, 5u);
}

TEST_F(AppWindowFixture, MovesRememberTheNormalPosition) {
  OpenWindowed();
  // The 300,200 of the message is not what gets stored. The position is taken from the window, 4
  // pixels left of and 24 above its client corner.
  Send(Msg(WM_MOVE, 0, MakePointLParam(300, 200)));
  Drain();
  // The headless window stands where it was opened: its outer corner.
  EXPECT_EQ(app.mPreferredX, window.GetStyle().mClientX - 4);
  EXPECT_EQ(app.mPreferredY, window.GetStyle().mClientY - 24);
}

TEST_F(AppWindowFixture, PaintPresentsOnlyInTheMainLoop) {
  OpenWindowed();
  app.mInMainLoop = true;
  Send(Msg(WM_PAINT));  // before start-up: default handling
  EXPECT_EQ(app.mPresents, 0);
  app.mInMainLoop = false;
  app.mStartUpDone = true;
  // After start-up the message is answered with 0 even outside the main loop, but nothing is
  // presented.
  EXPECT_EQ(Send(Msg(WM_PAINT)), 0);
  EXPECT_EQ(app.mPresents, 0);
  app.mInMainLoop = true;
  Send(Msg(WM_PAINT));
  EXPECT_EQ(app.mPresents, 1);
}

TEST_F(AppWindowFixture, ImmediateMessages) {
  OpenWindowed();
  // SetEnabled reaches the application by itself, so mDisabled is set with no Send. A disabled
  // window may not be restored, hence the 0 for WM_QUERYOPEN.
  window.SetEnabled(false);
  EXPECT_TRUE(app.mDisabled);
  EXPECT_FALSE(app.AllowRestore());
  EXPECT_EQ(Send(Msg(WM_QUERYOPEN)), 0);
  window.SetEnabled(true);
  EXPECT_TRUE(app.AllowRestore());
  EXPECT_EQ(Send(Msg(WM_QUERYOPEN)), 1);
  EXPECT_EQ(Send(Msg(WM_ERASEBKGND)), 1);
  // The screen saver waits for the end of loading and a window.
  EXPECT_EQ(Send(Msg(WM_SYSCOMMAND, SC_SCREENSAVE)), 0);
  EXPECT_EQ(Send(Msg(WM_SYSCOMMAND, SC_MONITORPOWER)), 0);
  app.mLoadingCompleted = true;
  app.mInMainLoop = true;
  Send(Msg(WM_TIMER, 100));
  Drain();
  EXPECT_TRUE(window.mScreenSaverAllowed);
  EXPECT_TRUE(app.mDeferredMessages.IsEmpty());
  // Messages of other windows are not the application's.
  Send(Msg(WM_KEYDOWN, 'A', 0, 9));
  EXPECT_TRUE(app.mDeferredMessages.IsEmpty());
}

// A notification with 0 brings the window forward, restoring it first only if it is minimised. One
// with 1 does nothing.
TEST_F(AppWindowFixture, NotifyBringsTheWindowBack) {
  OpenWindowed();
  window.Show(SW_MINIMIZE);
  window.mShowCommands.clear();
  const int32_t raises = window.mRaiseCount;
  Send(Msg(WM_INSTANCE_NOTIFY, 0));
  EXPECT_EQ(window.mShowCommands, (std::vector<ShowCommand>{SW_RESTORE}));
  EXPECT_EQ(window.mRaiseCount, raises + 1);
  Send(Msg(WM_INSTANCE_NOTIFY, 0));
  EXPECT_EQ(window.mShowCommands.size(), 1u);  // not minimised any more: only raised
  EXPECT_EQ(window.mRaiseCount, raises + 2);
  Send(Msg(WM_INSTANCE_NOTIFY, 1));
  EXPECT_EQ(window.mRaiseCount, raises + 2);
  EXPECT_TRUE(app.mDeferredMessages.IsEmpty());
}

TEST_F(AppWindowFixture, ClipboardTakesTheNarrowTextAsUnicode) {
  OpenWindowed();
  // Byte 0xE9 becomes U+00E9 and 0x80 becomes the euro sign U+20AC, as in Windows-1252; Latin-1
  // would make 0x80 a control character. The text ends at the first null, so the last word is not
  // copied. The null is appended separately because a literal would be cut there.
  app.CopyToClipboard(std::string("caf\xE9 \x80 5") + std::string(1, '\0') + "hidden");
  EXPECT_EQ(window.mClipboard, "caf\xC3\xA9 \xE2\x82\xAC 5");
  // During playback the clipboard keeps what it had.
  app.mPlayingDemo = true;
  app.CopyToClipboard("other");
  EXPECT_EQ(window.mClipboard, "caf\xC3\xA9 \xE2\x82\xAC 5");
}

}  // namespace
}  // namespace Orvo::test

namespace Orvo::test {
namespace {

using namespace platform;

// The events a recording holds, read back from the start.
std::vector<DemoEvent> RecordedEvents(OrvoAppBase& app) {
  Buffer stream = app.mDemoBuffer;
  stream.RewindRead();
  std::vector<DemoEvent> events;
  int32_t last = 0;
  while (DemoHeaderFits(stream)) {
    DemoEvent event;
    ReadDemoEventStart(stream, last, event);
    // A payload that cannot be read ends the list; the events before it are kept.
    if (!ReadDemoEventPayload(stream, event)) break;
    events.push_back(event);
  }
  return events;
}

// A display opened in a demo takes the window's activation only when
// recording, and records it; played back, the recording's alone counts, as
// it does for the window's own activation message.
TEST_F(AppWindowFixture, ADisplayOpenedInADemoTakesItsActivationFromTheDemo) {
  app.mRecordingDemo = true;
  // The two flags disagree on purpose, so a true mActive after the switch can only have come from
  // the window.
  app.mActive = false;
  window.mActive = true;
  app.SwitchScreenMode(true, false, true);
  EXPECT_TRUE(app.mActive);
  const std::vector<DemoEvent> recorded = RecordedEvents(app);
  const auto activate = std::find_if(recorded.begin(), recorded.end(), [](const DemoEvent& e) {
    // A message event keeps its id in the same field, so the kind is tested before the code is
    // compared.
    return !e.mIsMessage && e.mCode == static_cast<int32_t>(DemoCommand::Activate);
  });
  ASSERT_NE(activate, recorded.end());
  EXPECT_TRUE(activate->mFlag);

  app.mRecordingDemo = false;
  app.mPlayingDemo = true;
  app.mActive = false;
  app.OnActivate();
  // OnActivate may log hooks of its own. Clearing them here means that one found after the switch
  // was caused by the switch.
  app.mHooks.clear();
  app.SwitchScreenMode(true, false, true);
  EXPECT_FALSE(app.mActive);
  EXPECT_TRUE(app.mHooks.empty());
}

}  // namespace
}  // namespace Orvo::test
