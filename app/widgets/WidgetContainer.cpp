/*
 * Places children by mZOrder, lowest first, so that list order is also drawing order, and runs the
 * update walks over that list. Attaching and detaching carry the manager pointer through the whole
 * subtree, with the manager told to forget widgets that leave. Dirty marks climb to the root,
 * where overlap between its direct children decides which of them must be repainted too. The
 * update walks keep their position in a member, so that a child may be removed while they run.
 */
#include "app/widgets/WidgetContainer.h"
#include <algorithm>
#include <iterator>
#include <typeinfo>
#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"

namespace Orvo {

// Relies on mWidgets being declared before mUpdateIterator, since members are initialised in
// declaration order.
WidgetContainer::WidgetContainer() : mUpdateIterator(mWidgets.end()) {}

WidgetContainer::~WidgetContainer() = default;

IntRect WidgetContainer::GetRect() const { return IntRect(mX, mY, mWidth, mHeight); }

bool WidgetContainer::Intersects(const WidgetContainer* other) const {
  const IntRect a = GetRect();
  const IntRect b = other->GetRect();
  const int64_t left = std::max<int64_t>(a.mX, b.mX);
  const int64_t top = std::max<int64_t>(a.mY, b.mY);
  // Edges are summed in 64 bits so that a position near the int32_t limit plus a size cannot
  // overflow. With x 0, width 10 against x 10, left and right are both 10 and there is no overlap.
  const int64_t right = std::min<int64_t>(int64_t{a.mX} + a.mWidth, int64_t{b.mX} + b.mWidth);
  const int64_t bottom = std::min<int64_t>(int64_t{a.mY} + a.mHeight, int64_t{b.mY} + b.mHeight);
  return right > left && bottom > top;
}

WidgetContainer::WidgetList::iterator WidgetContainer::Find(const Widget* widget) {
  return std::find(mWidgets.begin(), mWidgets.end(), widget);
}

WidgetContainer::WidgetList::iterator WidgetContainer::InsertByZOrder(Widget* widget, WidgetList::iterator start) {
  // Start decides the place among equal z-orders. Adding z 1 to 0, 1, 1, 2 from the end walks back
  // past 2 and lands after both 1s; from the beginning it skips 0 and lands before them. A start
  // on the wrong side of other z-orders is corrected by the two loops, so the list stays sorted.
  auto it = start;
  while (it != mWidgets.end() && (*it)->mZOrder < widget->mZOrder) ++it;
  if (it != mWidgets.end() && (it == mWidgets.begin() || (*it)->mZOrder == widget->mZOrder))
    return mWidgets.insert(it, widget);
  while (it != mWidgets.begin()) {
    auto prev = std::prev(it);
    if ((*prev)->mZOrder <= widget->mZOrder) return mWidgets.insert(it, widget);
    it = prev;
  }
  return mWidgets.insert(mWidgets.begin(), widget);
}

WidgetContainer::WidgetList::iterator WidgetContainer::TakeOut(WidgetList::iterator it) {
  // Erasing from a std::list invalidates only the erased position, so only the child the walk
  // stands on needs care. The flag tells the walk that it already stands on the next child;
  // stepping again would skip one.
  if (it == mUpdateIterator) {
    mUpdateIterator = mWidgets.erase(it);
    mUpdateIteratorModified = true;
    return mUpdateIterator;
  }
  return mWidgets.erase(it);
}

void WidgetContainer::AddChild(Widget* widget) {
  // Only this container's own list is checked, so a widget must be taken out of another parent
  // before it is added here.
  if (widget == nullptr || HasChild(widget)) return;
  // Searching from the end puts the newcomer above children of the same z-order.
  InsertByZOrder(widget, mWidgets.end());
  widget->mWidgetManager = mWidgetManager;
  widget->mParent = this;
  if (mWidgetManager != nullptr) {
    widget->AttachedToManager(mWidgetManager);
    widget->MarkDirtyFull();
    mWidgetManager->RehupMouse();
  }
  MarkDirty();
}

void WidgetContainer::DetachFromManager(Widget* widget) {
  WidgetManager* manager = widget->mWidgetManager;
  if (manager == nullptr) return;
  // Children go first, so a widget's own detach callback runs when its subtree has already left
  // the manager.
  for (Widget* child : widget->mWidgets) DetachFromManager(child);
  manager->ForgetWidget(widget);
  manager->ForgetModalReferences(widget);
  widget->DetachedFromManager(manager);
  // The parent link is still set at this point, so the mark reaches the root and the uncovered
  // area is repainted. RemoveChild clears the link only afterwards.
  widget->MarkDirtyFull();
  widget->mWidgetManager = nullptr;
}

void WidgetContainer::RemoveChild(Widget* widget) {
  auto it = Find(widget);
  if (it == mWidgets.end()) return;
  DetachFromManager(widget);
  // Detach callbacks may have reordered the list.
  it = Find(widget);
  widget->mParent = nullptr;
  if (it != mWidgets.end()) TakeOut(it);
}

bool WidgetContainer::HasChild(const Widget* widget) const {
  return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::ForgetWidget(Widget* /*widget*/) {}

void WidgetContainer::RemoveAllChildren(bool deleteChildren, bool recursive) {
  // Takes the front child afresh each time, because removal and its callbacks change the list and
  // would upset an iterator.
  while (!mWidgets.empty()) {
    Widget* child = mWidgets.front();
    RemoveChild(child);
    // Must precede the delete, as the grandchildren are reached through the child.
    if (recursive) child->RemoveAllChildren(deleteChildren, recursive);
    if (deleteChildren) delete child;
  }
}

void WidgetContainer::SetFocus(Widget* /*widget*/) {}

namespace {

// 1 when a is met first, 2 when b is, 0 when neither.
int WhichFirst(const WidgetContainer::WidgetList& list, const Widget* a, const Widget* b) {
  for (const Widget* child : list) {
    // A widget is not below itself.
    if (child == b) return 2;
    if (child == a) return 1;
    // The child itself was compared before its subtree, so a parent is met ahead of its
    // descendants and counts as below them.
    const int found = WhichFirst(child->mWidgets, a, b);
    if (found != 0) return found;
  }
  return 0;
}

}  // namespace

bool WidgetContainer::IsBelow(const Widget* a, const Widget* b) const { return WhichFirst(mWidgets, a, b) == 1; }

void WidgetContainer::MarkAllDirty() {
  MarkDirty();
  for (Widget* child : mWidgets) {
    // Set before the call so that the child's own MarkDirty finds it dirty and returns at once,
    // without the overlap search.
    child->mDirty = true;
    child->MarkAllDirty();
  }
}

void WidgetContainer::BringToFront(Widget* child) {
  auto it = Find(child);
  if (it == mWidgets.end()) return;
  TakeOut(it);
  InsertByZOrder(child, mWidgets.end());
  child->OrderChanged();
}

void WidgetContainer::BringToBack(Widget* child) {
  auto it = Find(child);
  if (it == mWidgets.end()) return;
  TakeOut(it);
  // Goes below its equals in z-order, but never below a child with a lower one.
  InsertByZOrder(child, mWidgets.begin());
  child->OrderChanged();
}

void WidgetContainer::PutBehind(Widget* child, Widget* other) {
  auto it = Find(child);
  if (it == mWidgets.end()) return;
  TakeOut(it);
  // When other is not in the list, or is the child just taken out, Find gives the end and the
  // child lands above its equals.
  InsertByZOrder(child, Find(other));
  child->OrderChanged();
}

void WidgetContainer::PutInFront(Widget* child, Widget* other) {
  auto it = Find(child);
  if (it == mWidgets.end()) return;
  TakeOut(it);
  auto start = Find(other);
  if (start != mWidgets.end()) ++start;
  InsertByZOrder(child, start);
  child->OrderChanged();
}

IntPoint WidgetContainer::GetAbsolutePosition() const {
  IntPoint p{mX, mY};
  // A container that is its own parent would recurse without end. A button at 5, 5 in a dialog at
  // 100, 50 under a root at 0, 0 gives 105, 55.
  if (mParent != nullptr && mParent != this) {
    const IntPoint parent = mParent->GetAbsolutePosition();
    p.mX += parent.mX;
    p.mY += parent.mY;
  }
  return p;
}

void WidgetContainer::MarkDirty() {
  if (mParent != nullptr)
    mParent->MarkChildDirty(static_cast<Widget*>(this));
  else
    mDirty = true;
}

void WidgetContainer::MarkDirtyFull() {
  if (mParent != nullptr)
    mParent->MarkChildDirtyFull(static_cast<Widget*>(this));
  else
    mDirty = true;
}

void WidgetContainer::MarkChildDirty(Widget* child) {
  // Also what ends the recursion: overlapping siblings mark one another, and each is handled only
  // while still clean.
  if (child->mDirty) return;
  MarkDirty();
  child->mDirty = true;
  // Overlap matters only among the root's children, because DrawScreenInto skips clean ones;
  // deeper down, DrawAll redraws each visible child of a redrawn widget.
  if (mParent != nullptr) return;
  // What lies below a see-through child has to be painted again first, hence the full mark.
  if (child->mHasTransparencies) {
    MarkChildDirtyFull(child);
    return;
  }
  auto it = Find(child);
  if (it == mWidgets.end()) return;
  for (++it; it != mWidgets.end(); ++it) {
    Widget* above = *it;
    if (above->mVisible && above->Intersects(child)) MarkChildDirty(above);
  }
}

void WidgetContainer::MarkChildDirtyFull(Widget* child) {
  MarkDirtyFull();
  child->mDirty = true;
  if (mParent != nullptr) return;
  auto found = Find(child);
  if (found == mWidgets.end()) return;
  const IntRect area = child->GetRect().Intersection(IntRect(0, 0, mWidth, mHeight));
  for (auto it = found; it != mWidgets.begin();) {
    --it;
    Widget* below = *it;
    if (!below->mVisible) continue;
    // An opaque widget holding the first and last pixel of the area covers all of it, so nothing
    // further down can show and the search ends. An area at 10, 10 of 100 x 50 is tested at 10, 10
    // and 109, 59.
    if (!below->mHasAlpha && !below->mHasTransparencies && below->ContainsPoint(area.mX, area.mY) &&
        below->ContainsPoint(area.mX + area.mWidth - 1, area.mY + area.mHeight - 1)) {
      below->MarkDirty();
      break;
    }
    if (below->Intersects(child)) MarkChildDirty(below);
  }
  // Starts at the child itself, which is already dirty and so returns at once.
  for (auto it = found; it != mWidgets.end(); ++it) {
    Widget* above = *it;
    if (above->mVisible && above->Intersects(child)) MarkChildDirty(above);
  }
}

void WidgetContainer::AttachedToManager(WidgetManager* manager) {
  for (Widget* child : mWidgets) {
    // Set before the callback so that the subtree sees its manager while it attaches.
    child->mWidgetManager = manager;
    child->AttachedToManager(manager);
    MarkDirty();
  }
}

void WidgetContainer::DetachedFromManager(WidgetManager* manager) {
  for (Widget* child : mWidgets) {
    // Children already detached on the way here are not told twice.
    if (child->mWidgetManager == nullptr) continue;
    manager->ForgetWidget(child);
    child->DetachedFromManager(manager);
    child->mWidgetManager = nullptr;
  }
  if (manager->mPopupWidget == this) manager->mPopupWidget = nullptr;
}

void WidgetContainer::Update() { ++mUpdateCnt; }

void WidgetContainer::UpdateAll(ModalFlags* flags) {
  AutoModalFlags applied(flags, mWidgetFlagsMod);
  const uint32_t effective = flags->GetFlags();
  if ((effective & WIDGETFLAGS_MARK_DIRTY) != 0) MarkDirty();
  WidgetManager* manager = mWidgetManager;
  // The stored count limits a widget to one Update per manager update, even when the walk reaches
  // it twice.
  if (manager != nullptr && (effective & WIDGETFLAGS_UPDATE) != 0 && mLastWMUpdateCount != manager->mUpdateCnt) {
    mLastWMUpdateCount = manager->mUpdateCnt;
    Update();
  }
  mUpdateIterator = mWidgets.begin();
  while (mUpdateIterator != mWidgets.end()) {
    mUpdateIteratorModified = false;
    Widget* child = *mUpdateIterator;
    // Stays set for the rest of the walk, as AutoModalFlags restores only the flag words: the
    // modal widget and those after it use the over flags, those before it the under flags.
    if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget) flags->mIsOver = true;
    child->UpdateAll(flags);
    // Steps on only when the child just updated is still in place; a removal has already moved the
    // position, possibly to the end.
    if (!mUpdateIteratorModified && mUpdateIterator != mWidgets.end()) ++mUpdateIterator;
  }
  mUpdateIteratorModified = false;
}

void WidgetContainer::SettleChanges() {
  for (Widget* child : mWidgets) child->SettleChanges();
}

int32_t WidgetContainer::UpdatesUntilChange() const {
  // The framework's own classes never change by themselves.
  const std::type_info& type = typeid(*this);
  // Compares the exact dynamic type, so a subclass that does not override this answers
  // kChangeUnknown rather than inheriting the promise.
  if (type == typeid(WidgetContainer) || type == typeid(Widget) || type == typeid(WidgetManager)) return kNoChangeDue;
  return kChangeUnknown;
}

int32_t WidgetContainer::UpdatesUntilChangeAll() const {
  int32_t due = UpdatesUntilChange();
  for (const Widget* child : mWidgets) {
    // No child can bring the change nearer than this, so the rest need not be asked.
    if (due == kChangeNext) break;
    due = SoonerChange(due, child->UpdatesUntilChangeAll());
  }
  return due;
}

void WidgetContainer::UpdateFraction(float /*fraction*/) {}

void WidgetContainer::UpdateFractionAll(ModalFlags* flags, float fraction) {
  AutoModalFlags applied(flags, mWidgetFlagsMod);
  const uint32_t effective = flags->GetFlags();
  if ((effective & WIDGETFLAGS_MARK_DIRTY) != 0) MarkDirty();
  // Unlike Update, this has no once-per-count guard and runs on each walk that carries the update
  // flag.
  if ((effective & WIDGETFLAGS_UPDATE) != 0) UpdateFraction(fraction);
  mUpdateIterator = mWidgets.begin();
  while (mUpdateIterator != mWidgets.end()) {
    mUpdateIteratorModified = false;
    Widget* child = *mUpdateIterator;
    if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget) flags->mIsOver = true;
    child->UpdateFractionAll(flags, fraction);
    if (!mUpdateIteratorModified && mUpdateIterator != mWidgets.end()) ++mUpdateIterator;
  }
  mUpdateIteratorModified = false;
}

void WidgetContainer::Draw(Graphics* /*g*/) {}

void WidgetContainer::SystemColorsChangedAll() {
  SystemColorsChanged();
  for (Widget* child : mWidgets) child->SystemColorsChangedAll();
}

void WidgetContainer::SystemColorsChanged() {}

}  // namespace Orvo
