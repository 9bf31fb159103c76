/*
 * Lays out and draws a dialog and carries its buttons through the widget tree. GetPreferredHeight
 * and Draw step through header, lines and footer with the same spacing, so a change to one needs
 * the same change in the other. The buttons are siblings in the parent's coordinates, so
 * attaching, detaching, reordering and resizing the dialog must all be passed on to them. A
 * button's release arrives in ButtonDepress, which sets mResult and thereby ends the loop in
 * WaitForResult.
 */
#include "app/widgets/Dialog.h"

#include <algorithm>

#include "app/AppBase.h"
#include "app/widgets/DialogButton.h"
#include "app/widgets/DialogListener.h"
#include "app/widgets/WidgetHost.h"
#include "app/widgets/WidgetManager.h"
#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "render/image/Image.h"
#include "render/font/SysFont.h"

namespace Orvo {

namespace {

constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorDragging = 3;
// How far a dragged dialog may leave the screen.
constexpr int32_t kDragMargin = 8;

// The low bound wins when the bounds cross: a dialog 200 wide on a screen 100 wide has the range
// -8 to -92 and is put at -8.
int32_t KeepBetween(int32_t value, int32_t low, int32_t high) { return std::max(low, std::min(value, high)); }

}  // namespace

// The application object becomes the listener, and may be null. A mode outside ButtonMode gives a
// dialog without buttons. In footer mode the footer text is the caption of the single button,
// which answers with ID_YES, and is not drawn as a line.
Dialog::Dialog(Image* componentImage, Image* buttonImage, int32_t id, bool modal, const std::wstring& header,
               const std::wstring& lines, const std::wstring& footer, int32_t buttonMode)
    : mDialogListener(gApp),
      mComponentImage(componentImage),
      mHeader(header),
      mLines(lines),
      mFooter(footer),
      mButtonMode(buttonMode),
      mButtonHeight(buttonImage != nullptr ? buttonImage->GetHeight() : 24),
      mId(id),
      mModal(modal) {
  if (buttonMode == BUTTONS_YES_NO || buttonMode == BUTTONS_OK_CANCEL) {
    mYesButton = std::make_unique<DialogButton>(ID_YES, buttonImage, this);
    mNoButton = std::make_unique<DialogButton>(ID_NO, buttonImage, this);
    mYesButton->mLabel = buttonMode == BUTTONS_YES_NO ? L"YES" : L"OK";
    mNoButton->mLabel = buttonMode == BUTTONS_YES_NO ? L"NO" : L"CANCEL";
  } else if (buttonMode == BUTTONS_FOOTER) {
    mYesButton = std::make_unique<DialogButton>(ID_YES, buttonImage, this);
    mYesButton->mLabel = footer;
  }
  mHasTransparencies = true;
  mHasAlpha = true;
  mPriority = 1;
  const int32_t buttonText = buttonImage != nullptr ? 255 : 0;
  const int32_t colors[][3] = {
      {255, 255, 255}, {255, 255, 0},  {255, 255, 255}, {buttonText, buttonText, buttonText},
      {buttonText, buttonText, buttonText}, {80, 80, 80}, {255, 255, 255},
  };
  SetColorsRgb(colors, 7);
}

Dialog::~Dialog() {
  // The parent holds the buttons by plain pointer, so they must leave it before the unique_ptrs
  // free them.
  for (DialogButton* button : {mYesButton.get(), mNoButton.get()}) {
    if (button != nullptr && button->mParent != nullptr) button->mParent->RemoveChild(button);
  }
}

void Dialog::SetButtonFont(Font* font) {
  if (mYesButton) mYesButton->SetFont(font);
  if (mNoButton) mNoButton->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font) { mHeaderFont.reset(font != nullptr ? font->Duplicate() : nullptr); }

void Dialog::SetLinesFont(Font* font) { mLinesFont.reset(font != nullptr ? font->Duplicate() : nullptr); }

// Fonts are made only when first needed, so those set beforehand are kept. Measuring and drawing
// both come through here and dereference the fonts afterwards.
void Dialog::EnsureFonts() {
  if (!mHeaderFont)
    mHeaderFont = std::make_unique<SysFont>(ButtonWidget::DefaultFontServices(), "Arial Unicode MS", 14, 0);
  if (!mLinesFont)
    mLinesFont = std::make_unique<SysFont>(ButtonWidget::DefaultFontServices(), "Arial Unicode MS", 12, 0);
}

int32_t Dialog::GetPreferredHeight(int32_t width) {
  EnsureFonts();
  const Insets& c = mContentInsets;
  const Insets& b = mBackgroundInsets;
  int32_t height = c.mTop + c.mBottom + b.mTop + b.mBottom;
  bool any = false;
  if (!mHeader.empty()) {
    height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
    any = true;
  }
  if (!mLines.empty()) {
    if (any) height += mSpaceAfterHeader;
    Graphics measure;
    measure.SetFont(mLinesFont.get());
    // The width must equal that of linesRect in Draw, including the 4 pixels taken off, or the
    // text would wrap differently from what was measured.
    height += GetWordWrappedHeight(&measure, width - c.mRight - c.mLeft - b.mRight - b.mLeft - 4, mLines,
                                   mLinesFont->GetLineSpacing() + mLineSpacingOffset);
    any = true;
  }
  if (!mFooter.empty() && mButtonMode != BUTTONS_FOOTER) {
    height += (any ? 8 : 0) + mHeaderFont->GetLineSpacing();
    any = true;
  }
  // Adds a gap of 8 if there is text above and 8 below: a 24-pixel button under text takes 40.
  if (mYesButton) height += (any ? 8 : 0) + mButtonHeight + 8;
  return height;
}

bool Dialog::IsModal() { return mModal; }

int32_t Dialog::WaitForResult(bool killWhenDone) {
  // Without an application there is no loop to run, and mResult is returned as it stands.
  if (gApp != nullptr) {
    bool updated = false;
    while (mWidgetManager != nullptr && mResult == kNoResult && gApp->PumpAndStep(&updated)) {
    }
    if (killWhenDone) gApp->KillDialogById(mId);
  }
  return mResult;
}

void Dialog::Draw(Graphics* g) {
  EnsureFonts();
  const Insets& c = mContentInsets;
  const Insets& b = mBackgroundInsets;
  if (mComponentImage != nullptr) {
    g->DrawImageBox(IntRect(b.mLeft, b.mTop, mWidth - b.mRight - b.mLeft, mHeight - b.mBottom - b.mTop),
                    mComponentImage);
  } else {
    g->SetColor(GetColor(COLOR_OUTLINE));
    g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
    g->SetColor(GetColor(COLOR_BKG));
    g->FillRect(13, 13, mWidth - 26, mHeight - 26);
    // The shadow is two half-transparent strips, right and bottom. The right one ends where the
    // bottom one begins, so the corner is not darkened twice.
    g->SetColor(RgbaColor(0, 0, 0, 128));
    g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
    g->FillRect(24, mHeight - 12, mWidth - 24, 12);
  }
  int32_t y = c.mTop + b.mTop;
  if (!mHeader.empty()) {
    y += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
    g->SetFont(mHeaderFont.get());
    g->SetColor(GetColor(COLOR_HEADER));
    DrawCenteredLine(g, y, mHeader);
    // Together with the step before the header this adds the height less the ascent padding, as in
    // GetPreferredHeight, plus the space after it.
    y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mSpaceAfterHeader;
  }
  g->SetFont(mLinesFont.get());
  g->SetColor(GetColor(COLOR_LINES));
  const IntRect linesRect(b.mLeft + c.mLeft + 2, y, mWidth - c.mRight - b.mLeft - c.mLeft - b.mRight - 4,
                          std::max(0, mHeight - y));
  y += DrawWordWrapped(g, linesRect, mLines, mLinesFont->GetLineSpacing() + mLineSpacingOffset, mLinesJustify);
  if (!mFooter.empty() && mButtonMode != BUTTONS_FOOTER) {
    y += mHeaderFont->GetLineSpacing() + 8;
    g->SetFont(mHeaderFont.get());
    g->SetColor(GetColor(COLOR_FOOTER));
    DrawCenteredLine(g, y, mFooter);
  }
}

// Buttons left behind the dialog would be covered by it and miss the pointer, so a change in its
// place puts them in front again.
void Dialog::OrderChanged() {
  if (mParent == nullptr) return;
  for (DialogButton* button : {mNoButton.get(), mYesButton.get()}) {
    if (button != nullptr) mParent->PutInFront(button, this);
  }
}

void Dialog::SetColor(int32_t index, const RgbaColor& color) {
  Widget::SetColor(index, color);
  // Only the two button text colours are passed on, as the buttons' COLOR_LABEL and
  // COLOR_LABEL_HILITE; other indices stay with the dialog.
  const int32_t buttonIndex = index == COLOR_BUTTON_TEXT ? 0 : index == COLOR_BUTTON_TEXT_HILITE ? 1 : -1;
  if (buttonIndex < 0) return;
  if (mYesButton) mYesButton->SetColor(buttonIndex, color);
  if (mNoButton) mNoButton->SetColor(buttonIndex, color);
}

void Dialog::Resize(int32_t x, int32_t y, int32_t width, int32_t height) {
  Widget::Resize(x, y, width, height);
  const Insets& c = mContentInsets;
  const Insets& b = mBackgroundInsets;
  const int32_t buttonY = y + height - c.mBottom - b.mBottom - mButtonHeight;
  if (mYesButton && mNoButton) {
    // With width 300, content insets of 24, no background insets, no side margin and a gap of 8,
    // the buttons are (300 - 48 - 8) / 2 = 122 wide and start at x + 24 and x + 154.
    const int32_t buttonWidth =
        (width - 2 * mButtonSideMargin - c.mRight - b.mRight - b.mLeft - c.mLeft - mButtonGap) / 2;
    const int32_t yesX = x + b.mLeft + c.mLeft + mButtonSideMargin;
    mYesButton->Resize(yesX, buttonY, buttonWidth, mButtonHeight);
    mNoButton->Resize(yesX + buttonWidth + mButtonGap, buttonY, buttonWidth, mButtonHeight);
  } else if (mYesButton) {
    mYesButton->Resize(x + b.mLeft + c.mLeft, buttonY, width - c.mRight - b.mRight - b.mLeft - c.mLeft,
                       mButtonHeight);
  }
}

void Dialog::SetCursorKind(int32_t kind) {
  if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr) mWidgetManager->mApp->SetCursorKind(kind);
}

void Dialog::MouseButtonDown(int32_t x, int32_t y, int32_t /*button*/, int32_t clicks) {
  // Only a click count of exactly 1 starts a drag; the point taken hold of is kept in dialog
  // coordinates.
  if (clicks != 1) return;
  SetCursorKind(kCursorDragging);
  mDragging = true;
  mDragOffsetX = x;
  mDragOffsetY = y;
}

void Dialog::MouseButtonUp(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clicks*/) {
  if (!mDragging) return;
  SetCursorKind(kCursorArrow);
  mDragging = false;
}

void Dialog::MouseDrag(int32_t x, int32_t y) {
  if (!mDragging) return;
  const int32_t screenWidth = mWidgetManager != nullptr ? mWidgetManager->mWidth : mWidth;
  const int32_t screenHeight = mWidgetManager != nullptr ? mWidgetManager->mHeight : mHeight;
  const int32_t newX = KeepBetween(mX + x - mDragOffsetX, -kDragMargin, screenWidth - mWidth + kDragMargin);
  const int32_t newY = KeepBetween(mY + y - mDragOffsetY, -kDragMargin, screenHeight - mHeight + kDragMargin);
  // Takes hold afresh where the pointer now is. If a dialog at 500, held at 50, is pulled to x =
  // 70 but stopped at 508, the offset becomes 500 - 508 + 70 = 62, so dragging back moves it at
  // once. Without a stop the offset stays the same, except that it is kept off the dialog's edges.
  mDragOffsetX = KeepBetween(mX - newX + x, kDragMargin, mWidth - 9);
  mDragOffsetY = KeepBetween(mY - newY + y, kDragMargin, mHeight - 9);
  Move(newX, newY);
}

void Dialog::AttachedToManager(WidgetManager* manager) {
  Widget::AttachedToManager(manager);
  if (mParent == nullptr) return;
  for (DialogButton* button : {mYesButton.get(), mNoButton.get()}) {
    // A button that already has a parent is left there, so attaching again does not add it twice.
    if (button == nullptr || button->mParent != nullptr) continue;
    button->mZOrder = mZOrder;
    mParent->AddChild(button);
  }
  OrderChanged();
}

void Dialog::DetachedFromManager(WidgetManager* manager) {
  Widget::DetachedFromManager(manager);
  for (DialogButton* button : {mYesButton.get(), mNoButton.get()}) {
    // Only buttons under the dialog's current parent are taken out here; the destructor removes
    // any that still have a parent.
    if (button != nullptr && button->mParent != nullptr && button->mParent == mParent) {
      mParent->RemoveChild(button);
    }
  }
}

void Dialog::ButtonPress(int32_t id) {
  if (id != ID_YES && id != ID_NO) return;
  if (mDialogListener != nullptr) mDialogListener->DialogButtonPress(mId, id);
}

void Dialog::ButtonDepress(int32_t id) {
  if (id != ID_YES && id != ID_NO) return;
  // Set before the listener is told, so that the listener already finds the result in the dialog.
  mResult = id;
  if (mDialogListener != nullptr) mDialogListener->DialogButtonDepress(mId, id);
}

}  // namespace Orvo
