/*
 * Supplies the default behaviour that widgets start from: input hooks that do little or nothing,
 * and setters that keep the screen and the manager in step with the widget's state. Changes of
 * visibility, size, colours or the disabled state mark the widget dirty, and those that can alter
 * what lies under the mouse also make the manager look again. Presses and releases arrive with a
 * signed click count, which is split into button and clicks before the finer hooks run. A widget
 * without a manager still keeps its state and just skips the manager calls.
 */
#include "app/widgets/Widget.h"
#include "app/widgets/WidgetHost.h"
#include "app/widgets/WidgetManager.h"

namespace Orvo {

namespace {

const RgbaColor kDefaultColor(0, 0, 0, 255);
constexpr int32_t kKeyShift = 0x10;

// Button and click count of a signed click count.
void SplitClickCount(int32_t clickCount, int32_t* button, int32_t* clicks) {
  // The value 3 is tested before the sign: 3 gives middle with 1 click, -2 gives right with 2, 2
  // gives left with 2. INT32_MIN cannot be negated in 32 bits, so it becomes INT32_MAX.
  if (clickCount == 3) {
    *button = MOUSE_BUTTON_MIDDLE;
    *clicks = 1;
  } else if (clickCount < 0) {
    *button = MOUSE_BUTTON_RIGHT;
    *clicks = clickCount == INT32_MIN ? INT32_MAX : -clickCount;
  } else {
    *button = MOUSE_BUTTON_LEFT;
    *clicks = clickCount;
  }
}

}  // namespace

Widget::Widget() = default;

Widget::~Widget() = default;

void Widget::Update() { ++mUpdateCnt; }

void Widget::OrderChanged() {}

void Widget::SetVisible(bool visible) {
  if (mVisible == visible) return;
  mVisible = visible;
  // Hiding needs the full mark, because the widgets below must repaint the area this one leaves;
  // the plain mark spreads only to widgets above an opaque one.
  if (visible)
    MarkDirty();
  else
    MarkDirtyFull();
  if (mWidgetManager != nullptr) mWidgetManager->RehupMouse();
}

void Widget::SetColorsRgba(const int32_t (*rows)[4], int32_t count) {
  mColors.clear();
  for (int32_t i = 0; i < count; ++i) SetColor(i, RgbaColor(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
  // Needed for a count of 0, which empties the table without reaching SetColor.
  MarkDirty();
}

void Widget::SetColorsRgb(const int32_t (*rows)[3], int32_t count) {
  mColors.clear();
  for (int32_t i = 0; i < count; ++i) SetColor(i, RgbaColor(rows[i][0], rows[i][1], rows[i][2], 255));
  MarkDirty();
}

void Widget::SetColor(int32_t index, const RgbaColor& color) {
  if (index < 0) return;
  // Skipped entries become opaque black: setting index 4 in an empty table makes five entries,
  // with 0 to 3 at the default.
  if (static_cast<size_t>(index) >= mColors.size()) mColors.resize(static_cast<size_t>(index) + 1, kDefaultColor);
  mColors[static_cast<size_t>(index)] = color;
  MarkDirty();
}

RgbaColor Widget::GetColorOr(int32_t index, const RgbaColor& fallback) const {
  if (index < 0 || static_cast<size_t>(index) >= mColors.size()) return fallback;
  return mColors[static_cast<size_t>(index)];
}

RgbaColor Widget::GetColor(int32_t index) const { return GetColorOr(index, kDefaultColor); }

void Widget::SetDisabled(bool disabled) {
  if (mDisabled == disabled) return;
  mDisabled = disabled;
  if (disabled && mWidgetManager != nullptr) mWidgetManager->ForgetWidget(this);
  MarkDirty();
  // Enabling a widget under a resting mouse produces no mouse event, so the last position is
  // replayed through the manager. This comes after mDisabled is cleared, so the manager meets the
  // widget as enabled.
  if (!disabled && mWidgetManager != nullptr && mWidgetManager->mMouseIn &&
      ContainsPoint(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
    mWidgetManager->MouseMove(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::ShowHandCursor(bool show) {
  if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr) mWidgetManager->mApp->SetCursorKind(show ? 1 : 0);
}

void Widget::ResizeToRect(const IntRect& rect) { Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }

void Widget::Resize(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (mX == x && mY == y && mWidth == width && mHeight == height) return;
  // Must run before the new geometry is stored: the marking finds overlapped widgets through
  // GetRect, which still has to return the old area here.
  MarkDirtyFull();
  mX = x;
  mY = y;
  mWidth = width;
  mHeight = height;
  MarkDirty();
  if (mWidgetManager != nullptr) mWidgetManager->RehupMouse();
}

void Widget::Move(int32_t x, int32_t y) { Resize(x, y, mWidth, mHeight); }

bool Widget::WantsFocus() { return mWantsFocus; }

void Widget::DrawOverlay(Graphics* g, int32_t /*priority*/) { DrawOverlayLayer(g); }

void Widget::DrawOverlayLayer(Graphics* /*g*/) {}

void Widget::GotFocus() { mHasFocus = true; }

void Widget::LostFocus() { mHasFocus = false; }

void Widget::KeyChar(wchar_t /*c*/) {}

void Widget::KeyDown(int32_t key) {
  if (key != WidgetManager::kKeyTab || mWidgetManager == nullptr) return;
  // Tab follows mTabNext, or mTabPrev while the shift entry of the manager's key table is set. A
  // null link leaves the focus where it is.
  Widget* next = mWidgetManager->mKeyDown[kKeyShift] != 0 ? mTabPrev : mTabNext;
  if (next != nullptr) mWidgetManager->SetFocus(next);
}

void Widget::KeyUp(int32_t /*key*/) {}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(int32_t /*x*/, int32_t /*y*/) {}

void Widget::MouseButtonDown(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clicks*/) {}

void Widget::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  int32_t button = 0;
  int32_t clicks = 0;
  SplitClickCount(clickCount, &button, &clicks);
  MouseButtonDown(x, y, button, clicks);
}

void Widget::MouseButtonUp(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clicks*/) {}

void Widget::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  // The hook without button details runs first, for each button alike, and MouseButtonUp follows
  // with the split count.
  MouseUpAt(x, y);
  int32_t button = 0;
  int32_t clicks = 0;
  SplitClickCount(clickCount, &button, &clicks);
  MouseButtonUp(x, y, button, clicks);
}

void Widget::MouseUpAt(int32_t /*x*/, int32_t /*y*/) {}

void Widget::MouseDrag(int32_t /*x*/, int32_t /*y*/) {}

void Widget::MouseWheel(int32_t /*steps*/) {}

bool Widget::IsPointVisible(int32_t /*x*/, int32_t /*y*/) { return true; }

int32_t Widget::CountDigits(int32_t n) {
  int32_t count = 1;
  // Held in 64 bits because a ten-digit n drives it to 10,000,000,000. For 305 it passes 10 and
  // 100 and stops at 1000 with a count of 3; zero and negative numbers count as 1.
  int64_t power = 10;
  while (power <= n) {
    ++count;
    power *= 10;
  }
  return count;
}

bool Widget::ContainsPoint(int32_t x, int32_t y) const { return GetRect().Contains(x, y); }

IntRect Widget::GetInnerRect() const {
  // The left and top insets move the origin and also shorten the size: x 10, width 100, left 5 and
  // right 15 give x 15 and width 80.
  return IntRect(mX + mMouseInsets.mLeft, mY + mMouseInsets.mTop, mWidth - mMouseInsets.mRight - mMouseInsets.mLeft,
                 mHeight - mMouseInsets.mBottom - mMouseInsets.mTop);
}

}  // namespace Orvo
