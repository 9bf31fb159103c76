#pragma once
// The ordered container of child widgets: z-ordered insertion and reordering,
// dirty marking that spreads through the root, and the update and draw walks.
// A container never owns its children.
#include <cstdint>
#include <list>
#include "app/widgets/ChangeDue.h"
#include "app/widgets/WidgetFlags.h"
#include "render/image/Rect.h"

namespace Orvo {

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer {
 public:
  using WidgetList = std::list<Widget*>;

  WidgetContainer();
  virtual ~WidgetContainer();
  WidgetContainer(const WidgetContainer&) = delete;
  WidgetContainer& operator=(const WidgetContainer&) = delete;

  virtual IntRect GetRect() const;
  // Touching edges do not overlap.
  virtual bool Intersects(const WidgetContainer* other) const;
  virtual void AddChild(Widget* widget);
  virtual void RemoveChild(Widget* widget);
  virtual bool HasChild(const Widget* widget) const;
  virtual void ForgetWidget(Widget* widget);
  virtual void RemoveAllChildren(bool deleteChildren = false, bool recursive = false);
  virtual void SetFocus(Widget* widget);
  // True when a comes before b in a depth-first walk in drawing order.
  virtual bool IsBelow(const Widget* a, const Widget* b) const;
  virtual void MarkAllDirty();
  virtual void BringToFront(Widget* child);
  virtual void BringToBack(Widget* child);
  virtual void PutBehind(Widget* child, Widget* other);
  virtual void PutInFront(Widget* child, Widget* other);
  virtual IntPoint GetAbsolutePosition() const;
  virtual void MarkChildDirty(Widget* child);
  virtual void MarkDirty();
  virtual void MarkChildDirtyFull(Widget* child);
  virtual void MarkDirtyFull();
  virtual void AttachedToManager(WidgetManager* manager);
  virtual void DetachedFromManager(WidgetManager* manager);
  virtual void Update();
  virtual void UpdateAll(ModalFlags* flags);
  virtual void UpdateFraction(float fraction);
  virtual void UpdateFractionAll(ModalFlags* flags, float fraction);
  virtual void Draw(Graphics* g);
  virtual void DrawAll(ModalFlags* flags, Graphics* g);
  // Before a draw pass: a widget that put off telling whether its updates
  // changed its picture tells now, by marking itself dirty; then its
  // children. A run of updates between two draws is then looked at once.
  virtual void SettleChanges();
  // How many more updates leave this widget's own picture as it is when no
  // input comes (app/widgets/ChangeDue.h). A class answers for itself alone;
  // one that has not looked at its own updates answers kChangeUnknown.
  virtual int32_t UpdatesUntilChange() const;
  // The same for this widget and every widget below it.
  int32_t UpdatesUntilChangeAll() const;
  virtual void SystemColorsChangedAll();
  virtual void SystemColorsChanged();

  WidgetList mWidgets;
  WidgetManager* mWidgetManager = nullptr;
  WidgetContainer* mParent = nullptr;
  WidgetList::iterator mUpdateIterator;
  bool mUpdateIteratorModified = false;
  int32_t mLastWMUpdateCount = 0;
  int32_t mUpdateCnt = 0;
  bool mDirty = false;
  int32_t mX = 0;
  int32_t mY = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  bool mHasTransparencies = false;
  FlagsMod mWidgetFlagsMod;
  int32_t mPriority = 0;
  int32_t mZOrder = 0;

 protected:
  // Inserts by z-order starting the search at start; returns the position.
  WidgetList::iterator InsertByZOrder(Widget* widget, WidgetList::iterator start);
  // Takes a child out of the list, moving the update position past it when
  // the walk stands on it. Returns the position that followed it.
  WidgetList::iterator TakeOut(WidgetList::iterator it);
  // Detaches a widget and its subtree from the manager it is attached to.
  static void DetachFromManager(Widget* widget);
  WidgetList::iterator Find(const Widget* widget);
};

}  // namespace Orvo
