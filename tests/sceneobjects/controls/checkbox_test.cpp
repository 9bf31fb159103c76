// The check box: its state cells, toggling on release with the report to
// its screen, presses that do not toggle, setting the state from code with
// and without a cross-fade, and copies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "sceneobjects/controls/SceneCheckBox.h"

namespace Orvo::test {
namespace checkbox_test {

// A check box "box" at (10, 10) in a visible parent, reporting to `report`.
struct CheckBoxBench {
  // The strip is cut into the given number of columns, so that count alone decides which cell each
  // state shows. The key, image and listener are all in place before the parent is shown. The
  // pointer tests aim at (10, 10) because the box is placed there.
  explicit CheckBoxBench(int32_t columns) : image(MakeStrip(columns)) {
    box = parent.Add(new SceneCheckBox(nullptr, true), "box");
    AddKey<SceneSpriteKey>(*box, 0);
    box->mBaseTransform.mPosition = ScenePoint(10, 10);
    box->SetImage(image.get());
    box->mInterListener = &report;
    parent.Show();
  }
  ControlParent parent;
  std::unique_ptr<MemoryImage> image;
  SceneCheckBox* box = nullptr;
  ReportLog report;
};

TEST(CheckBoxCells, EachStripWidthGivesItsCellTable) {
  struct Row {
    int32_t columns;
    int32_t cells[3];
  };
  // Cells count from 1. Two columns change only the third entry, three give each entry its own
  // cell, and four fall back to cell 1 throughout, just like a single column.
  for (const Row& row : {Row{1, {1, 1, 1}}, Row{2, {1, 1, 2}}, Row{3, {1, 2, 3}}, Row{4, {1, 1, 1}}}) {
    CheckBoxBench bench(row.columns);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bench.box->mStateCells[i], row.cells[i]) << row.columns << " columns";
  }
}

TEST(CheckBoxToggle, ClickTogglesAndReportsTheNewState) {
  CheckBoxBench bench(3);
  SceneCheckBox& box = *bench.box;
  EXPECT_FALSE(box.MouseDown(10, 10, 1));
  // The press returns false and the release does the toggling, so only the release counts as
  // handled.
  EXPECT_TRUE(box.MouseUp(10, 10, 1));
  EXPECT_TRUE(box.IsChecked());
  // A click fades out of cell 2, the middle entry of the three-column table, whereas the same
  // change made by SetChecked leaves cell 1 here.
  EXPECT_EQ(box.mPreviousCell, 2);
  EXPECT_EQ(box.mFadeAlpha, 255);
  // No press comes before this second release: a release over the box is enough to toggle it.
  EXPECT_TRUE(box.MouseUp(10, 10, 1));
  EXPECT_FALSE(box.IsChecked());
  EXPECT_EQ(box.mPreviousCell, 3);
  // Each toggle sends two lines, the new state first and the use of the box second.
  EXPECT_EQ(bench.report.lines, (std::vector<std::string>{"check box 1", "used box", "check box 0", "used box"}));
}

TEST(CheckBoxToggle, OutsideOrInactiveDoesNothing) {
  CheckBoxBench bench(2);
  SceneCheckBox& box = *bench.box;
  EXPECT_FALSE(box.MouseUp(30, 10, 1));
  box.mActive = false;
  EXPECT_FALSE(box.MouseUp(10, 10, 1));
  EXPECT_FALSE(box.IsChecked());
  EXPECT_TRUE(bench.report.lines.empty());
  // Without a screen a toggle still toggles.
  box.mActive = true;
  box.mInterListener = nullptr;
  EXPECT_TRUE(box.MouseUp(10, 10, 1));
  EXPECT_TRUE(box.IsChecked());
}

TEST(CheckBoxState, SetFromCodeWithAndWithoutFade) {
  CheckBoxBench bench(3);
  SceneCheckBox& box = *bench.box;
  box.SetChecked(true, false);
  EXPECT_TRUE(box.IsChecked());
  // Alpha 0 means no fade is running, yet the cell that was left is still recorded.
  EXPECT_EQ(box.mFadeAlpha, 0);
  EXPECT_EQ(box.mPreviousCell, 1);
  box.SetChecked(false, true);
  EXPECT_FALSE(box.IsChecked());
  EXPECT_EQ(box.mPreviousCell, 3);
  EXPECT_EQ(box.mFadeAlpha, 255);
  // The fade starts at 255, so finishing within 17 updates takes an average of at least 15 per
  // update.
  Tick(box, 17);
  EXPECT_EQ(box.mFadeAlpha, 0);
  EXPECT_TRUE(bench.report.lines.empty());
}

TEST(CheckBoxAttributes, ActiveFlagAndCopies) {
  SceneCheckBox box(nullptr, true);
  box.SetAttribute("bActive", "1");
  EXPECT_TRUE(box.mActive);
  box.SetAttribute("bActive", "false");
  EXPECT_FALSE(box.mActive);

  CheckBoxBench bench(3);
  bench.box->mTypeId = 10;
  bench.box->SetChecked(true, false);
  bench.box->mActive = false;
  auto* copy = dynamic_cast<SceneCheckBox*>(bench.box->Clone("copy", &bench.parent.root));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsChecked());
  EXPECT_FALSE(copy->mActive);
  EXPECT_EQ(copy->mStateCells[2], 3);
  // The copy points at the same image object, which the bench still owns.
  EXPECT_EQ(copy->mImage, bench.image.get());
}

}  // namespace checkbox_test
}  // namespace Orvo::test
