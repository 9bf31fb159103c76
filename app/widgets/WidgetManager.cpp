/*
 * Routes mouse, key and focus events to widgets and keeps the pointers that say which widget is
 * hovered, pressed, focused or modal. MousePosition picks MouseMove or MouseDrag by mDownButtons;
 * MouseDown captures a widget in mLastDownWidget, which then gets the drags and releases until the
 * last held button goes up. Keys go to the focused widget, else to the topmost one. Code that
 * drops one of these pointers clears the member before calling the widget, so a callback that
 * comes back in finds the state settled. ForgetWidget calls the widget's handlers, so it needs a
 * widget that is still alive.
 */
#include "app/widgets/WidgetManager.h"
#include "app/widgets/Widget.h"

namespace Orvo {

namespace {

constexpr int32_t kKeyControl = 0x11;
// Bits of mDownButtons and mActualDownButtons. DispatchInputMessage masks mDownButtons with the
// same values, so both places must change together.
constexpr uint32_t kButtonLeft = 1;
constexpr uint32_t kButtonRight = 2;
constexpr uint32_t kButtonMiddle = 4;

// The click count doubles as a button code: 1 and 2 are left single and double clicks, -1 and -2
// the right ones, 3 the middle button. Other values count as left.
uint32_t ButtonBit(int32_t clickCount) {
  if (clickCount == -1 || clickCount == -2) return kButtonRight;
  if (clickCount == 3) return kButtonMiddle;
  return kButtonLeft;
}

}  // namespace

WidgetManager::WidgetManager(WidgetHost* app) : mApp(app) {
  mWidgetManager = this;
}

WidgetManager::~WidgetManager() {
  // Like every container, the manager frees its list, not its children; the
  // children may already be gone, so they are not touched.
  mWidgets.clear();
}

void WidgetManager::Resize(const IntRect& mouseDestRect, const IntRect& screenRect) {
  mMouseDestRect = mouseDestRect;
  mScreenRect = screenRect;
  // The offset counts as a margin on both sides: a picture 1024 wide at x 128 gives 1024 + 2 * 128
  // = 1280.
  mWidth = screenRect.mWidth + 2 * screenRect.mX;
  mHeight = screenRect.mHeight + 2 * screenRect.mY;
}

ModalFlags WidgetManager::GetFlags() const {
  ModalFlags flags;
  // The lost-focus change comes first and the below-modal change is applied to its result, so
  // widgets under a modal one carry both.
  flags.mOverFlags = mHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags);
  flags.mUnderFlags = mBelowModalFlagsMod.Apply(flags.mOverFlags);
  flags.mIsOver = mBaseModalWidget == nullptr;
  return flags;
}

bool WidgetManager::UpdateFrame() {
  ModalFlags flags = GetFlags();
  ++mUpdateCnt;
  mLastWMUpdateCount = mUpdateCnt;
  UpdateAll(&flags);
  return mDirty;
}

void WidgetManager::UpdateFrameFraction(float fraction) {
  ModalFlags flags = GetFlags();
  UpdateFractionAll(&flags, fraction);
}

void WidgetManager::AddDeferredOverlay(Widget* widget, int32_t priority) {
  if (widget == nullptr) return;
  mDeferredOverlayWidgets.emplace_back(widget, priority);
  // Tracks the lowest priority queued: 5 and then 2 leaves 2.
  if (priority < mMinDeferredOverlayPriority) mMinDeferredOverlayPriority = priority;
}

Widget* WidgetManager::GetWidgetAt(int32_t x, int32_t y, int32_t* localX, int32_t* localY) {
  if (localX != nullptr) *localX = x;
  if (localY != nullptr) *localY = y;
  if (mWidgets.empty()) return nullptr;
  // Only the last widget in the list is considered, and its bounds are not tested. When it is
  // disabled the answer is null, not the next widget down.
  Widget* top = mWidgets.back();
  return top->mDisabled ? nullptr : top;
}

void WidgetManager::EnterWidget(Widget* widget) {
  widget->mIsOver = true;
  widget->MouseEnter();
  if (widget->mDoFinger) widget->ShowHandCursor(true);
}

void WidgetManager::LeaveOverWidget() {
  Widget* widget = mOverWidget;
  if (widget == nullptr) return;
  // Cleared before MouseLeave runs, so a nested call returns early and the widget gets one leave.
  mOverWidget = nullptr;
  widget->mIsOver = false;
  widget->MouseLeave();
  if (widget->mDoFinger) widget->ShowHandCursor(false);
}

void WidgetManager::MousePosition(int32_t x, int32_t y) {
  mLastInputUpdateCnt = mUpdateCnt;
  if (mDownButtons != 0) {
    MouseDrag(x, y);
  } else {
    mMouseIn = true;
    MouseMove(x, y);
  }
}

void WidgetManager::MouseMove(int32_t x, int32_t y) {
  const int32_t lastX = mLastMouseX;
  const int32_t lastY = mLastMouseY;
  mLastMouseX = x;
  mLastMouseY = y;
  int32_t localX = 0;
  int32_t localY = 0;
  Widget* widget = GetWidgetAt(x, y, &localX, &localY);
  // A new widget gets its enter and then a move. The same widget gets a move only if the position
  // changed, so MouseDown, MouseUp and RehupMouse can call this at an unchanged point without
  // sending a false move.
  if (widget != mOverWidget) {
    LeaveOverWidget();
    mOverWidget = widget;
    if (widget != nullptr) {
      EnterWidget(widget);
      widget->MouseMove(localX, localY);
    }
  } else if (widget != nullptr && (lastX != x || lastY != y)) {
    widget->MouseMove(localX, localY);
  }
}

void WidgetManager::MouseDrag(int32_t x, int32_t y) {
  mLastInputUpdateCnt = mUpdateCnt;
  mMouseIn = true;
  mLastMouseX = x;
  mLastMouseY = y;
  if (mOverWidget != nullptr && mOverWidget != mLastDownWidget) LeaveOverWidget();
  if (mLastDownWidget == nullptr) return;
  Widget* pressed = mLastDownWidget;
  // The pressed widget gets positions relative to itself even when the pointer is outside it: with
  // its corner at (100, 50), a pointer at (90, 70) arrives as (-10, 20).
  const IntPoint abs = pressed->GetAbsolutePosition();
  pressed->MouseDrag(x - abs.mX, y - abs.mY);
  if (mLastDownWidget == nullptr) return;  // the drag dropped it
  Widget* under = GetWidgetAt(x, y, nullptr, nullptr);
  // During a drag only the pressed widget can be hovered: it is left when the pointer moves off it
  // and entered again on return.
  if (under != mLastDownWidget || under == nullptr) {
    LeaveOverWidget();
  } else if (mOverWidget == nullptr) {
    mOverWidget = mLastDownWidget;
    EnterWidget(mOverWidget);
  }
}

void WidgetManager::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  const uint32_t bit = ButtonBit(clickCount);
  mLastInputUpdateCnt = mUpdateCnt;
  mActualDownButtons |= bit;
  MouseMove(x, y);
  // A press outside the popup closes it before the target is looked up, so the press can land on
  // what is topmost afterwards.
  if (mPopupWidget != nullptr && !mPopupWidget->ContainsPoint(x, y)) {
    Widget* popup = mPopupWidget;
    mPopupWidget = nullptr;
    if (popup->mParent != nullptr) popup->mParent->RemoveChild(popup);
  }
  // A second button pressed during a capture goes to the widget that already holds it.
  Widget* target = mLastDownWidget != nullptr ? mLastDownWidget : GetWidgetAt(x, y, nullptr, nullptr);
  mDownButtons |= bit;
  mLastDownButtonId = bit == kButtonRight ? -1 : bit == kButtonMiddle ? 2 : 1;
  mLastDownWidget = target;
  // A press on nothing still sets its bit, so moves go through MouseDrag, which finds no pressed
  // widget, until the release clears it.
  if (target == nullptr) return;
  if (target->WantsFocus()) SetFocus(target);
  target->mIsDown = true;
  const IntPoint abs = target->GetAbsolutePosition();
  target->MouseDown(x - abs.mX, y - abs.mY, clickCount);
}

void WidgetManager::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  const uint32_t bit = ButtonBit(clickCount);
  mLastInputUpdateCnt = mUpdateCnt;
  mActualDownButtons &= ~bit;
  if (mLastDownWidget != nullptr && (mDownButtons & bit) != 0) {
    mDownButtons &= ~bit;
    Widget* widget = mLastDownWidget;
    // The capture outlives this release while another button is held: 3 (left and right) less left
    // leaves 2.
    if (mDownButtons == 0) mLastDownWidget = nullptr;
    widget->mIsDown = false;
    const IntPoint abs = widget->GetAbsolutePosition();
    widget->MouseUp(x - abs.mX, y - abs.mY, clickCount);
  } else {
    // No widget hears of a release whose press was not captured, for instance after
    // ReleasePressedWidget sent one in its place.
    mDownButtons &= ~bit;
  }
  MouseMove(x, y);
}

void WidgetManager::MouseExit() {
  mLastInputUpdateCnt = mUpdateCnt;
  // Stops RehupMouse from hovering a widget at the stale last position. A capture stays in force.
  mMouseIn = false;
  LeaveOverWidget();
}

void WidgetManager::MouseWheel(int32_t steps) {
  mLastInputUpdateCnt = mUpdateCnt;
  if (mFocusWidget != nullptr) mFocusWidget->MouseWheel(steps);
}

void WidgetManager::ReleasePressedWidget() {
  Widget* widget = mLastDownWidget;
  // The buttons are copied and the capture cleared first; the releases then go out at the last
  // known position. With mDownButtons at 5 the widget gets click counts 1 and 3.
  const uint32_t buttons = mDownButtons;
  mLastDownWidget = nullptr;
  mDownButtons = 0;
  if (widget == nullptr) return;
  const IntPoint abs = widget->GetAbsolutePosition();
  static constexpr std::pair<uint32_t, int32_t> kOrder[] = {{kButtonLeft, 1}, {kButtonRight, -1}, {kButtonMiddle, 3}};
  for (const auto& [bit, clickCount] : kOrder) {
    if ((buttons & bit) == 0) continue;
    widget->mIsDown = false;
    widget->MouseUp(mLastMouseX - abs.mX, mLastMouseY - abs.mY, clickCount);
  }
}

void WidgetManager::DropMouseCapture() {
  if (mLastDownWidget != nullptr && mDownButtons != 0) ReleasePressedWidget();
  // Still needed when the press hit no widget, since the release above is then skipped.
  mDownButtons = 0;
  mLastDownWidget = nullptr;
}

// Brings the hovered widget up to date without pointer motion. During a capture it can only take
// the hover away.
void WidgetManager::RehupMouse() {
  if (mLastDownWidget == nullptr) {
    if (mMouseIn) MouseMove(mLastMouseX, mLastMouseY);
  } else if (mOverWidget != nullptr && GetWidgetAt(mLastMouseX, mLastMouseY, nullptr, nullptr) != mLastDownWidget) {
    LeaveOverWidget();
  }
}

Widget* WidgetManager::KeyTarget() const {
  if (mFocusWidget != nullptr) return mFocusWidget;
  return mWidgets.empty() ? nullptr : mWidgets.back();
}

void WidgetManager::KeyDown(int32_t key) {
  mLastInputUpdateCnt = mUpdateCnt;
  // Keys outside 0 to 254 are not recorded but still reach the target.
  if (key >= 0 && key < kKeyCount) mKeyDown[static_cast<size_t>(key)] = 1;
  if (Widget* target = KeyTarget()) target->KeyDown(key);
}

void WidgetManager::KeyUp(int32_t key) {
  mLastInputUpdateCnt = mUpdateCnt;
  if (key >= 0 && key < kKeyCount) mKeyDown[static_cast<size_t>(key)] = 0;
  // The release of Tab under Ctrl is kept from the widgets, but the table entry above is already
  // cleared.
  if (key == kKeyTab && mKeyDown[kKeyControl] != 0) return;
  if (Widget* target = KeyTarget()) target->KeyUp(key);
}

void WidgetManager::KeyChar(wchar_t c) {
  mLastInputUpdateCnt = mUpdateCnt;
  if (c == kKeyTab && mKeyDown[kKeyControl] != 0) {
    // Ctrl+Tab goes to this one widget or is dropped; the focused widget does not see it.
    if (mCtrlTabWidget != nullptr) mCtrlTabWidget->KeyChar(c);
    return;
  }
  if (Widget* target = KeyTarget()) target->KeyChar(c);
}

void WidgetManager::SetFocus(Widget* widget) {
  if (widget == mFocusWidget) return;
  if (Widget* old = mFocusWidget) {
    mFocusWidget = nullptr;
    old->LostFocus();
  }
  // Null or a widget of another manager leaves the focus empty. Without application focus the
  // widget is only remembered, and GotFocus tells it later.
  if (widget != nullptr && widget->mWidgetManager == this) {
    mFocusWidget = widget;
    if (mHasFocus) widget->GotFocus();
  } else {
    mFocusWidget = nullptr;
  }
}

void WidgetManager::GotFocus() {
  if (mHasFocus) return;
  mHasFocus = true;
  if (mFocusWidget != nullptr) mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus() {
  if (!mHasFocus) return;
  mActualDownButtons = 0;
  // Held keys are released through KeyUp while the focused widget has not yet heard LostFocus. Tab
  // (9) comes before Ctrl (17), so a held Ctrl+Tab still has its Tab release swallowed.
  for (int32_t key = 0; key < kKeyCount; ++key)
    if (mKeyDown[static_cast<size_t>(key)] != 0) KeyUp(key);
  mHasFocus = false;
  if (mFocusWidget != nullptr) mFocusWidget->LostFocus();
}

void WidgetManager::ForgetWidget(Widget* widget) {
  if (widget == nullptr) return;
  if (widget == mOverWidget) LeaveOverWidget();
  if (widget == mLastDownWidget) ReleasePressedWidget();
  if (widget == mFocusWidget) {
    mFocusWidget = nullptr;
    widget->LostFocus();
  }
  if (widget == mBaseModalWidget) mBaseModalWidget = nullptr;
}

void WidgetManager::ForgetModalReferences(const Widget* widget) {
  // The pointer is only compared, not followed. mModalWidget stays, so RemoveBaseModal can still
  // match the record.
  for (ModalRecord& record : mPreModalInfoList) {
    if (record.mPrevBaseModalWidget == widget) record.mPrevBaseModalWidget = nullptr;
    if (record.mPrevFocusWidget == widget) record.mPrevFocusWidget = nullptr;
  }
}

void WidgetManager::SetBaseModal(Widget* widget, const FlagsMod& mod) {
  mBaseModalWidget = widget;
  mBelowModalFlagsMod = mod;
  // Hover, capture and focus are taken from widgets below the modal one only where the change
  // removes the matching flag.
  if ((mod.mRemoveFlags & WIDGETFLAGS_ALLOW_MOUSE) != 0) {
    if (mOverWidget != nullptr && IsBelow(mOverWidget, widget)) LeaveOverWidget();
    if (mLastDownWidget != nullptr && IsBelow(mLastDownWidget, widget)) ReleasePressedWidget();
  }
  if ((mod.mRemoveFlags & WIDGETFLAGS_ALLOW_FOCUS) != 0 && mFocusWidget != nullptr && IsBelow(mFocusWidget, widget)) {
    Widget* old = mFocusWidget;
    mFocusWidget = nullptr;
    old->LostFocus();
  }
}

void WidgetManager::AddBaseModal(Widget* widget, const FlagsMod& belowModalFlagsMod) {
  ModalRecord record;
  record.mModalWidget = widget;
  record.mPrevBaseModalWidget = mBaseModalWidget;
  // Must be saved before SetBaseModal, which may clear the focus.
  record.mPrevFocusWidget = mFocusWidget;
  record.mPrevBelowModalFlagsMod = mBelowModalFlagsMod;
  mPreModalInfoList.push_back(record);
  SetBaseModal(widget, belowModalFlagsMod);
}

void WidgetManager::AddBaseModal(Widget* widget) { AddBaseModal(widget, mDefaultBelowModalFlagsMod); }

void WidgetManager::RemoveBaseModal(Widget* widget) {
  // Only the most recently added modal widget can be removed; other requests do nothing.
  if (mPreModalInfoList.empty() || mPreModalInfoList.back().mModalWidget != widget) return;
  while (!mPreModalInfoList.empty()) {
    const ModalRecord record = mPreModalInfoList.back();
    mPreModalInfoList.pop_back();
    SetBaseModal(record.mPrevBaseModalWidget, record.mPrevBelowModalFlagsMod);
    if (mFocusWidget == nullptr && record.mPrevFocusWidget != nullptr) SetFocus(record.mPrevFocusWidget);
    // Stops once an earlier modal widget is back in force. With B opened over A, removing B
    // restores A. If A was forgotten meanwhile, B's record holds null, so A's record is unwound
    // too and the flags from before A return.
    if (record.mPrevBaseModalWidget != nullptr) break;
  }
}

}  // namespace Orvo
