/*
 * Feeds raw mouse, key and focus events into a WidgetManager and checks which widget receives
 * what, and in which order. The fixture's two full-screen widgets share one log and start outside
 * the manager; each test adds what it needs, and the widget added last is on top. Many tests clear
 * the log just before the step under test, because setting up can leave entries too. Mouse button
 * ids 1, -1 and 3 passed to the manager reach the widgets as 0, 1 and 2.
 */
#include <gtest/gtest.h>
#include "tests/app/widgets/WidgetFakes.h"

namespace Orvo::test {
namespace {

constexpr int32_t kTab = 9;
constexpr int32_t kShift = 0x10;
// The logs show key codes in decimal: 0x10 is 16 and 0x11 is 17.
constexpr int32_t kControl = 0x11;

struct ManagerFixture : ::testing::Test {
  std::vector<std::string> log;
  FakeHost host;
  WidgetManager manager{&host};
  RecordingWidget screen{"screen", &log};
  RecordingWidget dialog{"dialog", &log};

  ManagerFixture() {
    manager.Resize(IntRect(0, 0, 800, 600), IntRect(0, 0, 800, 600));
    screen.Resize(0, 0, 800, 600);
    dialog.Resize(0, 0, 800, 600);
  }
  // The widgets are declared after the manager and so destroyed before it, hence the detaching
  // here. Widgets local to a test are already gone by now, so a test must take out its own.
  ~ManagerFixture() override { manager.RemoveAllChildren(); }
};

// Every kind of event has to cope with an empty widget list, and a frame without widgets returns
// false.
TEST_F(ManagerFixture, NoChildrenIsHarmless) {
  manager.MousePosition(5, 5);
  manager.MouseDown(5, 5, 1);
  manager.MouseUp(5, 5, 1);
  manager.MouseWheel(2);
  manager.KeyDown(65);
  manager.KeyChar(L'a');
  manager.KeyUp(65);
  manager.MouseExit();
  manager.LostFocus();
  manager.GotFocus();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(manager.UpdateFrame());
}

TEST_F(ManagerFixture, DisabledTopmostScreenShieldsTheOnesBelow) {
  manager.AddChild(&screen);
  manager.AddChild(&dialog);
  dialog.SetDisabled(true);
  log.clear();
  manager.MousePosition(10, 10);
  manager.MouseDown(10, 10, 1);
  manager.MouseUp(10, 10, 1);
  EXPECT_TRUE(log.empty());
  // Enabling the widget under a resting pointer delivers enter and move at the last known
  // position, with no new mouse event.
  dialog.SetDisabled(false);
  EXPECT_EQ(log, (std::vector<std::string>{"dialog:enter", "dialog:move 10,10"}));
}

// While the button is held, screen keeps getting the drags even when dialog covers it, and dialog
// gets nothing. Covering it sends leave; the matching enter comes after the drag to 26,30, not at
// the removal of dialog.
TEST_F(ManagerFixture, CaptureFollowsTheButtonOffAndBackOn) {
  manager.AddChild(&screen);
  log.clear();
  manager.MousePosition(10, 10);
  manager.MouseDown(10, 10, 1);
  manager.MousePosition(20, 30);
  // The widget disappears from under the pointer (another screen on top).
  manager.AddChild(&dialog);
  manager.MousePosition(25, 30);
  manager.RemoveChild(&dialog);
  manager.MousePosition(26, 30);
  manager.MouseUp(26, 30, 1);
  const std::vector<std::string> expected = {
      "screen:enter",      "screen:move 10,10", "screen:down 0x1", "screen:drag 20,30", "screen:leave",
      "screen:drag 25,30", "screen:drag 26,30", "screen:enter",    "screen:up 0x1",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(manager.mLastDownWidget, nullptr);
  EXPECT_EQ(manager.mDownButtons, 0u);
}

TEST_F(ManagerFixture, PressedUntilEveryButtonIsReleased) {
  manager.AddChild(&screen);
  manager.MouseDown(5, 5, -1);
  manager.MouseDown(5, 5, 1);
  // Each held button has its own bit: 1 for id 1 and 2 for id -1, together 3.
  EXPECT_EQ(manager.mDownButtons, 3u);
  manager.MouseUp(5, 5, -1);
  // The capture lasts until the final release, and the last button id falls back to the one still
  // held.
  EXPECT_EQ(manager.mLastDownWidget, &screen);
  EXPECT_EQ(manager.mLastDownButtonId, 1);
  manager.MouseUp(5, 5, 1);
  EXPECT_EQ(manager.mLastDownWidget, nullptr);
  EXPECT_EQ(manager.mActualDownButtons, 0u);
}

TEST_F(ManagerFixture, DropMouseCaptureReleasesEachButtonInOrder) {
  manager.AddChild(&screen);
  manager.MouseDown(7, 8, 3);
  manager.MouseDown(7, 8, -1);
  manager.MouseDown(7, 8, 1);
  log.clear();
  manager.DropMouseCapture();
  // The releases follow the widget's button numbers 0, 1, 2, not the order of pressing, which was
  // 2, 1, 0.
  EXPECT_EQ(log, (std::vector<std::string>{"screen:up 0x1", "screen:up 1x1", "screen:up 2x1"}));
  EXPECT_FALSE(screen.mIsDown);
  EXPECT_EQ(manager.mLastDownWidget, nullptr);
}

TEST_F(ManagerFixture, RemovingThePressedWidgetReleasesIt) {
  manager.AddChild(&screen);
  manager.MouseDown(7, 8, 1);
  log.clear();
  manager.RemoveChild(&screen);
  // The widget gets its leave and release while being removed, so it is not left believing it is
  // still pressed.
  EXPECT_EQ(log, (std::vector<std::string>{"screen:leave", "screen:up 0x1"}));
  EXPECT_EQ(manager.mLastDownWidget, nullptr);
  EXPECT_EQ(manager.mOverWidget, nullptr);
}

TEST_F(ManagerFixture, HandCursorOnHover) {
  screen.mDoFinger = true;
  manager.AddChild(&screen);
  manager.MousePosition(1, 1);
  manager.MouseExit();
  EXPECT_EQ(host.mCursorKinds, (std::vector<int32_t>{1, 0}));
}

TEST_F(ManagerFixture, ModalStateTakesAndRestoresFocus) {
  RecordingWidget field("field", &log);
  field.mWantsFocus = true;
  screen.AddChild(&field);
  manager.AddChild(&screen);
  manager.SetFocus(&field);
  manager.MousePosition(3, 3);
  manager.AddChild(&dialog);
  log.clear();
  // Starting the modal state takes the focus from field and remembers it for later.
  manager.AddBaseModal(&dialog);
  EXPECT_EQ(manager.mFocusWidget, nullptr);
  EXPECT_FALSE(field.mHasFocus);
  EXPECT_EQ(log, (std::vector<std::string>{"field:lostfocus"}));
  manager.RemoveChild(&dialog);
  // Restoring must work although dialog has already left the list, since the order of these two
  // calls is up to the caller.
  manager.RemoveBaseModal(&dialog);  // the record is gone with its widget still named on top
  EXPECT_EQ(manager.mFocusWidget, &field);
  EXPECT_TRUE(field.mHasFocus);
  EXPECT_EQ(manager.mBaseModalWidget, nullptr);
  screen.RemoveChild(&field);
}

TEST_F(ManagerFixture, NestedModalsRestoreOneLevel) {
  RecordingWidget second("second", &log);
  manager.AddChild(&screen);
  manager.AddChild(&dialog);
  manager.AddBaseModal(&dialog);
  manager.AddChild(&second);
  manager.AddBaseModal(&second);
  // Only the topmost modal can be ended. A call for a lower one changes nothing, and the same call
  // succeeds once second is gone.
  manager.RemoveBaseModal(&dialog);  // not on top: nothing
  EXPECT_EQ(manager.mBaseModalWidget, &second);
  manager.RemoveBaseModal(&second);
  EXPECT_EQ(manager.mBaseModalWidget, &dialog);
  manager.RemoveBaseModal(&dialog);
  EXPECT_EQ(manager.mBaseModalWidget, nullptr);
  EXPECT_TRUE(manager.mPreModalInfoList.empty());
  manager.RemoveChild(&second);
}

TEST_F(ManagerFixture, LosingFocusReleasesHeldKeys) {
  manager.AddChild(&screen);
  manager.KeyDown(65);
  manager.KeyDown(kShift);
  log.clear();
  manager.LostFocus();
  // Held keys are released by ascending code, 16 before 65, although 65 was pressed first. They
  // then count as up, so a second LostFocus has nothing to send.
  EXPECT_EQ(log, (std::vector<std::string>{"screen:keyup 16", "screen:keyup 65"}));
  EXPECT_FALSE(manager.IsKeyDown(65));
  log.clear();
  manager.LostFocus();
  EXPECT_TRUE(log.empty());
}

// With Control held, the tab character goes to mCtrlTabWidget instead of screen, and the release
// of Tab is not passed to screen. Once Control is up, the same character goes to screen again.
TEST_F(ManagerFixture, CtrlTabGoesToItsWidget) {
  RecordingWidget ctrlTab("ctrltab", &log);
  manager.AddChild(&screen);
  manager.mCtrlTabWidget = &ctrlTab;
  manager.KeyDown(kControl);
  manager.KeyDown(kTab);
  manager.KeyChar(L'\t');
  manager.KeyUp(kTab);
  manager.KeyUp(kControl);
  manager.KeyChar(L'\t');
  EXPECT_EQ(log, (std::vector<std::string>{"screen:keydown 17", "screen:keydown 9", "ctrltab:char 9",
                                           "screen:keyup 17", "screen:char 9"}));
  manager.mCtrlTabWidget = nullptr;
  log.clear();
  manager.KeyDown(kControl);
  manager.KeyChar(L'\t');  // nobody to take it
  manager.KeyUp(kControl);
  EXPECT_EQ(log, (std::vector<std::string>{"screen:keydown 17", "screen:keyup 17"}));
}

TEST_F(ManagerFixture, TabMovesFocusAlongTheTabOrder) {
  RecordingWidget a("a", &log), b("b", &log);
  screen.AddChild(&a);
  screen.AddChild(&b);
  manager.AddChild(&screen);
  // Both links are needed: Tab follows mTabNext, Shift with Tab follows mTabPrev.
  a.mTabNext = &b;
  b.mTabPrev = &a;
  manager.SetFocus(&a);
  manager.KeyDown(kTab);
  EXPECT_EQ(manager.mFocusWidget, &b);
  manager.KeyDown(kShift);
  manager.KeyDown(kTab);
  EXPECT_EQ(manager.mFocusWidget, &a);
  RecordingWidget stranger("stranger", &log);
  // Asking for a widget outside the tree clears the focus instead of leaving it on the old one.
  manager.SetFocus(&stranger);  // not in the tree
  EXPECT_EQ(manager.mFocusWidget, nullptr);
  screen.RemoveAllChildren();
}

// The popup covers 100 to 149 both ways, so 120,120 is inside and 5,5 outside. The outside press
// closes the popup and still goes on to screen, which becomes the pressed widget.
TEST_F(ManagerFixture, PopupClosesOnAClickOutside) {
  RecordingWidget popup("popup", &log);
  popup.Resize(100, 100, 50, 50);
  manager.AddChild(&screen);
  manager.AddChild(&popup);
  manager.mPopupWidget = &popup;
  manager.MouseDown(120, 120, 1);
  manager.MouseUp(120, 120, 1);
  EXPECT_TRUE(manager.HasChild(&popup));
  manager.MouseDown(5, 5, 1);
  EXPECT_FALSE(manager.HasChild(&popup));
  EXPECT_EQ(manager.mPopupWidget, nullptr);
  EXPECT_EQ(manager.mLastDownWidget, &screen);
}

// The wheel needs a focused widget, unlike keys, which reach screen in the tests above without
// SetFocus.
TEST_F(ManagerFixture, WheelGoesToTheFocusWidget) {
  manager.AddChild(&screen);
  manager.MouseWheel(1);
  EXPECT_TRUE(log.empty());
  manager.SetFocus(&screen);
  manager.MouseWheel(-2);
  EXPECT_EQ(log.back(), "screen:wheel -2");
}

TEST_F(ManagerFixture, ScreenRectSetsTheManagerSize) {
  // The second rectangle accounts for both results, with its offset counted on either side: 1024 +
  // 2 * 128 = 1280 and 768 + 2 * 0 = 768. The height of 720 in the first has no effect.
  manager.Resize(IntRect(0, 0, 1280, 720), IntRect(128, 0, 1024, 768));
  EXPECT_EQ(manager.mWidth, 1280);
  EXPECT_EQ(manager.mHeight, 768);
}

TEST_F(ManagerFixture, LostFocusFlagsApplyWhileInactive) {
  // Adds no flag and takes away the update flag while the manager is inactive. The first frame
  // therefore skips screen, and after GotFocus the next one counts.
  manager.mLostFocusFlagsMod = FlagsMod{0, WIDGETFLAGS_UPDATE};
  manager.AddChild(&screen);
  manager.LostFocus();
  manager.UpdateFrame();
  EXPECT_EQ(screen.mUpdateCnt, 0);
  manager.GotFocus();
  manager.UpdateFrame();
  EXPECT_EQ(screen.mUpdateCnt, 1);
}

}  // namespace
}  // namespace Orvo::test
