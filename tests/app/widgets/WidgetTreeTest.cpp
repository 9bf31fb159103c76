/*
 * Checks how the widget tree orders, updates and repaints its children, using recording widgets
 * that note each call by name in a shared log. The list in a container runs from back to front,
 * and the tests read that list, the log or the dirty flags after each operation. Containers hold
 * plain pointers, so the tests own the widgets themselves and must keep them alive while they are
 * linked. The later tests leave the tree's order aside and check single-widget arithmetic: click
 * counts, colours, digits, rectangles and absolute positions.
 */
#include <gtest/gtest.h>
#include <memory>
#include "tests/app/widgets/WidgetFakes.h"

namespace Orvo::test {
namespace {

// The cast is unchecked, so the container may hold only RecordingWidget children.
std::vector<std::string> Order(const WidgetContainer& c) {
  std::vector<std::string> names;
  for (Widget* w : c.mWidgets) names.push_back(static_cast<RecordingWidget*>(w)->mName);
  return names;
}

// Owns the widgets that a container merely points to. Each one lives on the heap, so pointers
// handed out by Make stay valid when the vector grows. Declare it before the container, so that
// the container is destroyed first.
struct Tree {
  std::vector<std::unique_ptr<RecordingWidget>> owned;
  RecordingWidget* Make(const std::string& name, int32_t z) {
    owned.push_back(std::make_unique<RecordingWidget>(name));
    owned.back()->mZOrder = z;
    return owned.back().get();
  }
};

TEST(WidgetTree, InsertionByZOrder) {
  struct Case {
    std::vector<std::pair<std::string, int32_t>> adds;
    std::vector<std::string> expected;
  };
  // Lower z goes further back, and equal z keeps the order of adding. In the fourth case d (1)
  // arrives last, passes c (2) and a (3), and stops after b (1), giving b, d, c, a.
  const Case cases[] = {
      {{{"a", 0}, {"b", 5}, {"c", 0}}, {"a", "c", "b"}},
      {{{"a", 5}, {"b", 0}}, {"b", "a"}},
      {{{"a", 1}, {"b", 1}, {"c", 1}}, {"a", "b", "c"}},
      {{{"a", 3}, {"b", 1}, {"c", 2}, {"d", 1}}, {"b", "d", "c", "a"}},
      {{{"a", -1}, {"b", 2}, {"c", 0}}, {"a", "c", "b"}},
  };
  for (const Case& c : cases) {
    Tree t;
    WidgetContainer root;
    for (const auto& [name, z] : c.adds) root.AddChild(t.Make(name, z));
    EXPECT_EQ(Order(root), c.expected);
  }
}

TEST(WidgetTree, Reordering) {
  Tree t;
  WidgetContainer root;
  RecordingWidget* zero = t.Make("zero", 0);
  RecordingWidget* fiveA = t.Make("fiveA", 5);
  RecordingWidget* fiveB = t.Make("fiveB", 5);
  RecordingWidget* fiveC = t.Make("fiveC", 5);
  for (Widget* w : {static_cast<Widget*>(zero), static_cast<Widget*>(fiveA), static_cast<Widget*>(fiveB),
                    static_cast<Widget*>(fiveC)})
    root.AddChild(w);
  // The back is only the back of the widget's own z level: fiveC passes fiveA and fiveB but stays
  // in front of zero.
  root.BringToBack(fiveC);
  EXPECT_EQ(Order(root), (std::vector<std::string>{"zero", "fiveC", "fiveA", "fiveB"}));
  root.BringToFront(fiveC);
  EXPECT_EQ(Order(root), (std::vector<std::string>{"zero", "fiveA", "fiveB", "fiveC"}));
  root.PutBehind(fiveC, fiveA);
  EXPECT_EQ(Order(root), (std::vector<std::string>{"zero", "fiveC", "fiveA", "fiveB"}));
  root.PutInFront(fiveC, fiveA);
  EXPECT_EQ(Order(root), (std::vector<std::string>{"zero", "fiveA", "fiveC", "fiveB"}));
  // z-order wins over the requested neighbour
  root.PutBehind(zero, fiveB);
  EXPECT_EQ(Order(root), (std::vector<std::string>{"zero", "fiveA", "fiveC", "fiveB"}));
  // Never added to root, so both calls must leave the four children alone.
  RecordingWidget stranger("stranger");
  root.BringToFront(&stranger);
  root.RemoveChild(&stranger);
  EXPECT_EQ(root.mWidgets.size(), 4u);
  // A widget placed relative to itself must not drop out of the list, as it would if it were taken
  // out first and then looked for as the neighbour.
  root.PutBehind(fiveC, fiveC);
  EXPECT_EQ(root.mWidgets.size(), 4u);
}

TEST(WidgetTree, RemovalDuringUpdateSkipsNoSibling) {
  std::vector<std::string> log;
  WidgetManager manager(nullptr);
  RecordingWidget a("a", &log), b("b", &log), c("c", &log), d("d", &log);
  for (Widget* w : {&a, &b, &c, &d}) manager.AddChild(w);
  // b unlinks itself while the manager is still walking the list; c and d must still get their
  // turn.
  b.mOnUpdate = [&] { manager.RemoveChild(&b); };
  manager.UpdateFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "c:update", "d:update"}));
  log.clear();
  // A widget removing the sibling after it and moving another to the front.
  manager.AddChild(&b);
  // b is now gone before the walk reaches it, so it must not log an update.
  a.mOnUpdate = [&] { manager.RemoveChild(&b); };
  manager.UpdateFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "c:update", "d:update"}));
  EXPECT_EQ(b.mWidgetManager, nullptr);
  EXPECT_EQ(b.mParent, nullptr);
}

TEST(WidgetTree, UpdateRunsOncePerManagerUpdate) {
  std::vector<std::string> log;
  WidgetManager manager(nullptr);
  RecordingWidget a("a", &log);
  manager.AddChild(&a);
  manager.UpdateFrame();
  ModalFlags flags = manager.GetFlags();
  // A second pass within the same frame: a has had its update and is passed over. This call does
  // not advance the manager's count either, which is why the next UpdateFrame brings it to 2 and
  // not 3.
  manager.UpdateAll(&flags);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(a.mUpdateCnt, 1);
  manager.UpdateFrame();
  EXPECT_EQ(a.mUpdateCnt, 2);
  EXPECT_EQ(manager.mUpdateCnt, 2);
}

TEST(WidgetTree, UpdateFlagsFollowModalWidgetAndFlagsMod) {
  std::vector<std::string> log;
  WidgetManager manager(nullptr);
  RecordingWidget below("below", &log), modal("modal", &log), above("above", &log);
  for (Widget* w : {&below, &modal, &above}) manager.AddChild(w);
  // The second value of FlagsMod names the flags to take away. For a base modal this applies to
  // the widgets behind it, so below stops updating while modal and above go on.
  manager.AddBaseModal(&modal, FlagsMod{0, WIDGETFLAGS_UPDATE});
  manager.UpdateFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"modal:update", "above:update"}));
  log.clear();
  manager.RemoveBaseModal(&modal);
  // Set on a widget itself, the same change silences just that widget.
  above.mWidgetFlagsMod = FlagsMod{0, WIDGETFLAGS_UPDATE};
  manager.UpdateFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"below:update", "modal:update"}));
}

TEST(WidgetTree, IsBelowWalksDepthFirst) {
  WidgetContainer root;
  RecordingWidget a("a"), a1("a1"), b("b"), stranger("s");
  root.AddChild(&a);
  a.AddChild(&a1);
  root.AddChild(&b);
  EXPECT_TRUE(root.IsBelow(&a, &b));
  // The walk visits a, then its child a1, then b, so a nested widget counts as below its parent's
  // later sibling.
  EXPECT_TRUE(root.IsBelow(&a1, &b));
  EXPECT_FALSE(root.IsBelow(&b, &a1));
  EXPECT_TRUE(root.IsBelow(&a, &a1));
  // Whichever of the two the walk meets first decides: b is found and the stranger never is, so
  // the answer is false here and true with the arguments swapped.
  EXPECT_FALSE(root.IsBelow(&stranger, &b));
  EXPECT_TRUE(root.IsBelow(&b, &stranger));
  a.RemoveChild(&a1);
}

// Four widgets listed as back, middle, far, top. On both axes back spans 0 to 60, middle 10 to 40
// and top 20 to 50, so these overlap without middle covering top; far, at 80 to 90, touches none
// of them.
struct DirtyFixture {
  WidgetManager manager{nullptr};
  RecordingWidget back{"back"}, middle{"middle"}, top{"top"}, far{"far"};
  DirtyFixture() {
    manager.Resize(IntRect(0, 0, 100, 100), IntRect(0, 0, 100, 100));
    back.Resize(0, 0, 60, 60);
    middle.Resize(10, 10, 30, 30);
    top.Resize(20, 20, 30, 30);
    far.Resize(80, 80, 10, 10);
    for (Widget* w : {&back, &middle, &far, &top}) manager.AddChild(w);
    Clean();
  }
  // Resizing, adding and reordering can mark widgets too, so call this after the setup and before
  // the step under test.
  void Clean() {
    manager.mDirty = false;
    for (Widget* w : manager.mWidgets) w->mDirty = false;
  }
  // Runs before the members are destroyed, so the manager lets go of the widgets while they still
  // exist.
  ~DirtyFixture() { manager.RemoveAllChildren(); }
};

TEST(WidgetDirty, OpaqueStopsTransparentSpreads) {
  DirtyFixture f;
  f.middle.MarkDirty();
  EXPECT_TRUE(f.middle.mDirty);
  EXPECT_TRUE(f.top.mDirty);  // drawn above and overlapping
  EXPECT_FALSE(f.back.mDirty);
  EXPECT_FALSE(f.far.mDirty);
  EXPECT_TRUE(f.manager.mDirty);

  f.Clean();
  f.middle.mHasTransparencies = true;
  f.middle.MarkDirty();
  EXPECT_TRUE(f.back.mDirty);  // shows through
  EXPECT_TRUE(f.top.mDirty);
  EXPECT_FALSE(f.far.mDirty);

  // Full marking stops at an opaque widget that covers the area.
  f.Clean();
  f.middle.mHasTransparencies = false;
  RecordingWidget cover("cover");
  cover.Resize(0, 0, 55, 55);
  f.manager.AddChild(&cover);
  f.manager.BringToBack(&cover);
  // Gives the order back, cover, middle, far, top. The cover spans 0 to 55 and so contains all of
  // top's 20 to 50.
  f.manager.PutInFront(&cover, &f.back);
  f.Clean();
  f.top.MarkDirtyFull();
  EXPECT_TRUE(f.middle.mDirty);   // nearest below, overlapping, not covering
  EXPECT_TRUE(cover.mDirty);  // covers the area: stops here
  EXPECT_FALSE(f.back.mDirty);
  f.Clean();
  cover.mHasAlpha = true;
  f.top.MarkDirtyFull();
  EXPECT_TRUE(f.back.mDirty);  // alpha does not hide what is below
  // The local cover dies before the fixture, whose destructor still goes through the manager's
  // children.
  f.manager.RemoveChild(&cover);
}

TEST(WidgetDirty, HiddenAndMovedWidgetsMarkTheirOldArea) {
  DirtyFixture f;
  f.top.SetVisible(false);
  EXPECT_TRUE(f.back.mDirty);  // the area it covered must be redrawn
  f.Clean();
  f.top.SetVisible(true);
  f.Clean();
  // At its size of 30 x 30 top now spans 70 to 100 and hides far completely.
  f.top.Move(70, 70);
  EXPECT_TRUE(f.middle.mDirty);  // old area
  EXPECT_FALSE(f.far.mDirty);    // the new area: the opaque top hides far
}

TEST(WidgetDirty, RemovingMarksTheCoveredArea) {
  DirtyFixture f;
  f.manager.RemoveChild(&f.top);
  EXPECT_TRUE(f.middle.mDirty);
  EXPECT_FALSE(f.far.mDirty);
}

TEST(Widget, ClickCountMapping) {
  std::vector<std::string> log;
  RecordingWidget w("w", &log);
  // The sign and size of the count choose the logged pair: 2 gives 0x2, -2 gives 1x2, and 3 gives
  // 2x1, not a triple click.
  const std::pair<int32_t, std::string> cases[] = {
      {1, "w:down 0x1"}, {2, "w:down 0x2"}, {-1, "w:down 1x1"}, {-2, "w:down 1x2"}, {3, "w:down 2x1"}};
  for (const auto& [count, expected] : cases) {
    log.clear();
    w.MouseDown(0, 0, count);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], expected);
    log.clear();
    w.MouseUp(0, 0, count);
    // Dropping the six characters of "w:down" leaves the pair with its leading space, such as "
    // 0x1".
    EXPECT_EQ(log[0], "w:up" + expected.substr(6));
  }
}

TEST(Widget, ColoursDigitsAndRects) {
  RecordingWidget w("w");
  EXPECT_EQ(w.GetColor(3), RgbaColor(0, 0, 0, 255));
  EXPECT_EQ(w.GetColorOr(3, RgbaColor(1, 2, 3, 4)), RgbaColor(1, 2, 3, 4));
  // Setting index 2 on an empty list has to grow it to three entries.
  w.SetColor(2, RgbaColor(9, 8, 7, 6));
  ASSERT_EQ(w.mColors.size(), 3u);
  EXPECT_EQ(w.GetColor(0), RgbaColor(0, 0, 0, 255));
  const int32_t rows[][3] = {{1, 2, 3}};
  // Replaces the whole list, so three entries become one, with alpha filled in as 255.
  w.SetColorsRgb(rows, 1);
  ASSERT_EQ(w.mColors.size(), 1u);
  EXPECT_EQ(w.GetColor(0), RgbaColor(1, 2, 3, 255));
  // A negative index is ignored and must not grow the list.
  w.SetColor(-1, RgbaColor());
  EXPECT_EQ(w.mColors.size(), 1u);

  // Zero still takes one digit, and 2147483647 is the largest int32_t.
  const std::pair<int32_t, int32_t> digits[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {2147483647, 10}, {-5, 1}};
  for (const auto& [n, count] : digits) EXPECT_EQ(w.CountDigits(n), count) << n;

  // The right and bottom edges are exclusive: 10 + 30 = 40 and 20 + 40 = 60 are already outside.
  w.Resize(10, 20, 30, 40);
  EXPECT_TRUE(w.ContainsPoint(10, 20));
  EXPECT_TRUE(w.ContainsPoint(39, 59));
  EXPECT_FALSE(w.ContainsPoint(40, 59));
  EXPECT_FALSE(w.ContainsPoint(39, 60));
  w.mMouseInsets = Insets(24, 24, 24, 24);
  // Insets wider than the widget are not clamped: 30 - 48 = -18 and 40 - 48 = -8.
  EXPECT_EQ(w.GetInnerRect(), IntRect(34, 44, -18, -8));
  RecordingWidget touching("t");
  // Starts at x = 40, exactly on w's right edge. A shared edge is no overlap; one column further
  // left is.
  touching.Resize(40, 20, 5, 5);
  EXPECT_FALSE(w.Intersects(&touching));
  touching.Move(39, 20);
  EXPECT_TRUE(w.Intersects(&touching));
}

TEST(Widget, AbsolutePositionSumsAncestors) {
  WidgetManager manager(nullptr);
  RecordingWidget outer("o"), inner("i");
  outer.Resize(10, 20, 100, 100);
  inner.Resize(3, 4, 10, 10);
  // The child is linked before outer has a manager, so adding outer must hand the manager down to
  // inner, and removing outer must clear it in both.
  outer.AddChild(&inner);
  manager.AddChild(&outer);
  const IntPoint p = inner.GetAbsolutePosition();
  EXPECT_EQ(p.mX, 13);
  EXPECT_EQ(p.mY, 24);
  EXPECT_EQ(inner.mWidgetManager, &manager);
  manager.RemoveChild(&outer);
  EXPECT_EQ(inner.mWidgetManager, nullptr);
  EXPECT_EQ(outer.mWidgetManager, nullptr);
}

}  // namespace
}  // namespace Orvo::test
