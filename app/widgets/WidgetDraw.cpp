// The draw walks and the text helpers of the widget tree: everything that
// needs a Graphics beyond passing it along.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include "app/widgets/Widget.h"
#include "app/widgets/WidgetHost.h"
#include "app/widgets/WidgetManager.h"
#include "render/image/memory/MemoryImage.h"
#include "render/font/Font.h"
#include "render/graphics/Graphics.h"

namespace Orvo {

void WidgetContainer::DrawAll(ModalFlags* flags, Graphics* g) {
  WidgetManager* manager = mWidgetManager;
  // Overlays queued with a lower priority than this container have to be on the screen before it
  // draws, or they would cover it.
  if (manager != nullptr && manager->mMinDeferredOverlayPriority < mPriority) manager->FlushDeferredOverlays(mPriority);
  AutoModalFlags applied(flags, mWidgetFlagsMod);
  const bool draw = (flags->GetFlags() & WIDGETFLAGS_DRAW) != 0;
  // A leaf needs no saved state: in these walks its Graphics is a copy made for it alone.
  if (mWidgets.empty()) {
    if (draw) Draw(g);
    return;
  }
  if (draw) {
    // Undoes the colours, offsets and clips set by Draw, since the children's copies are taken
    // from this same Graphics.
    g->PushState();
    Draw(g);
    g->PopState();
  }
  for (Widget* child : mWidgets) {
    // Tested before visibility, so a hidden modal widget still switches the flags for those after
    // it.
    if (manager != nullptr && child == manager->mBaseModalWidget) flags->mIsOver = true;
    if (!child->mVisible) continue;
    // A copy per child keeps its translation and state from reaching the next sibling, and lets
    // the child draw from its own 0, 0.
    Graphics childG(*g);
    childG.Translate(child->mX, child->mY);
    child->DrawAll(flags, &childG);
    child->mDirty = false;
  }
}

IntRect Widget::DrawCenteredLine(Graphics* g, int32_t y, const std::wstring& text) {
  Font* font = g->GetFont();
  if (font == nullptr) return IntRect();
  const int32_t width = font->StringWidth(text);
  const int32_t x = (mWidth - width) / 2;
  g->DrawString(text, x, y);
  // The given y is the baseline, so the returned box begins one ascent above it.
  return IntRect(x, y - font->GetAscent(), width, font->GetHeight());
}

IntRect Widget::DrawCenteredLineShadowed(Graphics* g, int32_t y, const std::wstring& text, const RgbaColor& color,
                                         const RgbaColor& shadow, int32_t dx, int32_t dy) {
  Font* font = g->GetFont();
  if (font == nullptr) return IntRect();
  const int32_t width = font->StringWidth(text);
  const int32_t x = (mWidth - width) / 2;
  // The shadow goes first so that the text lies over it; the Graphics is left with the text
  // colour.
  g->SetColor(shadow);
  g->DrawString(text, x + dx, y + dy);
  g->SetColor(color);
  g->DrawString(text, x, y);
  // Covers text and shadow together: with dx 2 the box keeps x and widens by 2, with dx -2 it
  // starts 2 further left and widens by 2.
  return IntRect(x + std::min(dx, 0), y + std::min(dy, 0) - font->GetAscent(), width + std::abs(dx),
                 font->GetHeight() + std::abs(dy));
}

int32_t Widget::DrawTextRun(Graphics* g, const std::wstring& text, int32_t x, int32_t y, int32_t width,
                            int32_t justification, bool draw, int32_t start, int32_t length) {
  if (g->GetFont() == nullptr) return 0;
  const bool saved = g->GetState().mWriteColoredString;
  // Colour tags are switched on for this call only; the caller's setting is put back below.
  g->GetState().mWriteColoredString = true;
  const int32_t result = g->DrawColorTaggedString(text, x, y, width, justification, draw, start, length, -1);
  g->GetState().mWriteColoredString = saved;
  return result;
}

int32_t Widget::DrawWordWrapped(Graphics* g, const IntRect& rect, const std::wstring& text, int32_t lineSpacing,
                                int32_t justification) {
  if (g->GetFont() == nullptr) return 0;
  const bool saved = g->GetState().mWriteColoredString;
  g->GetState().mWriteColoredString = true;
  const int32_t result = g->DrawWrappedString(rect, text, lineSpacing, justification);
  g->GetState().mWriteColoredString = saved;
  return result;
}

int32_t Widget::GetWordWrappedHeight(Graphics* g, int32_t width, const std::wstring& text, int32_t lineSpacing) {
  if (g->GetFont() == nullptr) return 0;
  // Measures from the font alone and draws nothing.
  return Graphics::GetWrappedStringHeight(g->GetFont(), width, text, lineSpacing);
}

void Widget::DrawNumberFromStrip(Graphics* g, int32_t n, int32_t x, int32_t y, Image* strip, int32_t spacing) {
  if (strip == nullptr) return;
  const int32_t digitWidth = strip->GetWidth() / 10;
  const int32_t height = strip->GetHeight();
  // Negative numbers have no digits in the strip; they draw as 0.
  const int64_t value = std::max<int64_t>(n, 0);
  const int32_t count = CountDigits(static_cast<int32_t>(value));
  int64_t divisor = 1;
  // Brings the divisor to the leading digit's place: three digits give 100, a single digit leaves
  // 1.
  for (int32_t i = 1; i < count; ++i) divisor *= 10;
  int32_t offset = 0;
  for (; divisor > 0; divisor /= 10) {
    const int32_t digit = static_cast<int32_t>((value / divisor) % 10);
    Graphics clipped(*g);
    // Shows one digit by sliding the whole strip behind a window one digit wide. For 305 with
    // digits 10 wide, the first window is at x and the strip at x - 30, which brings the 3 into
    // view.
    clipped.ClipRect(x + offset, y, digitWidth, height);
    clipped.DrawImage(strip, x + offset - digitWidth * digit, y);
    offset += digitWidth + spacing;
  }
}

void WidgetManager::FlushDeferredOverlays(int32_t priorityLimit) {
  // Handles one priority per round, lowest first, and stops at the limit itself: entries equal to
  // priorityLimit stay queued.
  while (!mDeferredOverlayWidgets.empty() && mMinDeferredOverlayPriority < priorityLimit) {
    const int32_t current = mMinDeferredOverlayPriority;
    // Drawing an overlay may queue more; take this priority's set first.
    std::vector<std::pair<Widget*, int32_t>> now;
    std::vector<std::pair<Widget*, int32_t>> rest;
    for (const auto& entry : mDeferredOverlayWidgets) (entry.second == current ? now : rest).push_back(entry);
    mDeferredOverlayWidgets = std::move(rest);
    // Rebuilt from what is left before drawing starts, so that overlays queued meanwhile are
    // measured against the true remainder.
    mMinDeferredOverlayPriority = kLowestPriorityNone;
    for (const auto& entry : mDeferredOverlayWidgets)
      mMinDeferredOverlayPriority = std::min(mMinDeferredOverlayPriority, entry.second);
    for (const auto& [widget, priority] : now) {
      // Without a running draw pass there is nothing to draw on, and the entry is dropped.
      if (mCurG == nullptr) continue;
      Graphics g(*mCurG);
      g.Translate(-mScreenRect.mX, -mScreenRect.mY);
      g.Translate(widget->mX, widget->mY);
      widget->DrawOverlay(&g, priority);
    }
  }
  if (mDeferredOverlayWidgets.empty()) mMinDeferredOverlayPriority = kLowestPriorityNone;
}

bool WidgetManager::DrawScreen() { return DrawScreenInto(mImage); }

bool WidgetManager::DrawScreenInto(Image* target) {
  // Must come before the dirty count, since widgets may mark themselves dirty here.
  SettleChanges();
  ModalFlags flags = GetFlags();
  int32_t dirtyCount = 0;
  for (const Widget* child : mWidgets)
    if (child->mDirty) ++dirtyCount;
  // Each pass starts with an empty queue, whatever an earlier one left behind.
  mMinDeferredOverlayPriority = kLowestPriorityNone;
  mDeferredOverlayWidgets.clear();

  Graphics g(target);
  // Points at a local, so it is valid only until this function returns and is cleared before that.
  mCurG = &g;
  // Only the manager's own image is locked; another target is drawn without it. The result is kept
  // so that the unlock below runs only after a successful lock.
  const bool locked = mImage != nullptr && target == mImage && mApp != nullptr && mApp->LockScreenImage(mImage);
  const bool accelerated = mApp != nullptr && mApp->Is3DAccelerated();
  bool drewAny = false;
  if (dirtyCount > 0) {
    Graphics screenG(g);
    screenG.Translate(-mScreenRect.mX, -mScreenRect.mY);
    for (Widget* child : mWidgets) {
      // Tested before the skip, so a clean modal widget still switches the flags for the dirty
      // ones above it.
      if (child == mBaseModalWidget) flags.mIsOver = true;
      if (!child->mVisible || !child->mDirty) continue;
      Graphics childG(screenG);
      if (accelerated)
        childG.SetLinearBlend(true);
      else
        childG.SetFastStretch(true);
      childG.Translate(child->mX, child->mY);
      child->DrawAll(&flags, &childG);
      drewAny = true;
      child->mDirty = false;
    }
  }
  // Draws the overlays still waiting, while mCurG is set and the image is still locked.
  FlushDeferredOverlays(kLowestPriorityNone);
  if (locked) mApp->UnlockScreenImage(mImage);
  mCurG = nullptr;
  mDirty = false;
  // True only when a root child was drawn; a dirty but hidden child does not count.
  return drewAny;
}

}  // namespace Orvo
