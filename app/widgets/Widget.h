/*
 * Adds to the container what a single widget needs to be shown and operated, as public state plus
 * virtual hooks that subclasses override. State that has a setter should be changed through it,
 * since the setter also marks the widget dirty and informs the manager. The drawing helpers take
 * their font from the Graphics passed in and return an empty result when it has none.
 */
#pragma once
// The base of every screen, dialog, button and game widget: visibility, a
// colour table, focus and tab order, keyboard and mouse events, and a few
// text helpers that draw through the Graphics they are given.
#include <cstdint>
#include <string>
#include <vector>
#include "app/widgets/WidgetContainer.h"
#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"

namespace Orvo {

class Image;

// Distances cut from each side of a rectangle; positive values shrink it.
struct Insets {
  int32_t mLeft = 0;
  int32_t mTop = 0;
  int32_t mRight = 0;
  int32_t mBottom = 0;

  Insets() = default;
  Insets(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : mLeft(left), mTop(top), mRight(right), mBottom(bottom) {}
};

enum WidgetMouseButton : int32_t { MOUSE_BUTTON_LEFT = 0, MOUSE_BUTTON_RIGHT = 1, MOUSE_BUTTON_MIDDLE = 2 };

// A container that has a parent is cast to Widget when it passes dirty marks upwards, so whatever
// is put in a child list or given a parent must be a Widget.
class Widget : public WidgetContainer {
 public:
  Widget();
  ~Widget() override;

  void Update() override;

  virtual void OrderChanged();
  virtual void SetVisible(bool visible);
  // Rows of r, g, b, a.
  virtual void SetColorsRgba(const int32_t (*rows)[4], int32_t count);
  // Rows of r, g, b; alpha 255.
  virtual void SetColorsRgb(const int32_t (*rows)[3], int32_t count);
  virtual void SetColor(int32_t index, const RgbaColor& color);
  virtual RgbaColor GetColorOr(int32_t index, const RgbaColor& fallback) const;
  virtual RgbaColor GetColor(int32_t index) const;
  virtual void SetDisabled(bool disabled);
  virtual void ShowHandCursor(bool show);
  virtual void ResizeToRect(const IntRect& rect);
  virtual void Resize(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void Move(int32_t x, int32_t y);
  virtual bool WantsFocus();
  // The default drops the priority and calls DrawOverlayLayer, so a widget with a single overlay
  // can override just that one, and one drawing at several priorities overrides this.
  virtual void DrawOverlay(Graphics* g, int32_t priority);
  virtual void DrawOverlayLayer(Graphics* g);
  virtual void GotFocus();
  virtual void LostFocus();
  virtual void KeyChar(wchar_t c);
  virtual void KeyDown(int32_t key);
  virtual void KeyUp(int32_t key);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove(int32_t x, int32_t y);
  virtual void MouseButtonDown(int32_t x, int32_t y, int32_t button, int32_t clicks);
  // Click count: positive left (2 a double click), negative right, 3 middle.
  virtual void MouseDown(int32_t x, int32_t y, int32_t clickCount);
  virtual void MouseButtonUp(int32_t x, int32_t y, int32_t button, int32_t clicks);
  virtual void MouseUp(int32_t x, int32_t y, int32_t clickCount);
  virtual void MouseUpAt(int32_t x, int32_t y);
  virtual void MouseDrag(int32_t x, int32_t y);
  virtual void MouseWheel(int32_t steps);
  virtual bool IsPointVisible(int32_t x, int32_t y);
  virtual IntRect DrawCenteredLineShadowed(Graphics* g, int32_t y, const std::wstring& text, const RgbaColor& color,
                                           const RgbaColor& shadow, int32_t dx, int32_t dy);
  virtual IntRect DrawCenteredLine(Graphics* g, int32_t y, const std::wstring& text);
  // Returns what the Graphics reports for the run, or 0 without a font. Colour tags are honoured
  // during the call whatever the Graphics had set.
  virtual int32_t DrawTextRun(Graphics* g, const std::wstring& text, int32_t x, int32_t y, int32_t width,
                              int32_t justification, bool draw = true, int32_t start = 0, int32_t length = -1);
  virtual int32_t DrawWordWrapped(Graphics* g, const IntRect& rect, const std::wstring& text, int32_t lineSpacing = -1,
                                  int32_t justification = -1);
  virtual int32_t GetWordWrappedHeight(Graphics* g, int32_t width, const std::wstring& text, int32_t lineSpacing = -1);
  virtual int32_t CountDigits(int32_t n);
  // The strip holds ten digits of equal width, 0 to 9 from left to right; spacing is added after
  // each digit and may be negative.
  virtual void DrawNumberFromStrip(Graphics* g, int32_t n, int32_t x, int32_t y, Image* strip, int32_t spacing);
  // In the parent's coordinates.
  virtual bool ContainsPoint(int32_t x, int32_t y) const;
  // In the parent's coordinates, like ContainsPoint, which ignores the insets and tests the full
  // rectangle.
  virtual IntRect GetInnerRect() const;

  // A hidden widget is skipped by the draw walk together with its children, but the update walk
  // still visits it.
  bool mVisible = true;
  bool mDisabled = false;
  // Kept by the base GotFocus and LostFocus; an override that does not call them leaves it stale.
  bool mHasFocus = false;
  bool mIsDown = false;
  bool mIsOver = false;
  // Tells the dirty marking that widgets below can show through, so this one never counts as
  // covering them.
  bool mHasAlpha = false;
  // Grows on demand in SetColor; reading past its end yields the caller's fallback or opaque
  // black.
  std::vector<RgbaColor> mColors;
  Insets mMouseInsets;
  bool mDoFinger = false;
  bool mWantsFocus = false;
  // Tab order links, not owned; null ends the order in that direction.
  Widget* mTabPrev = nullptr;
  Widget* mTabNext = nullptr;
};

}  // namespace Orvo
