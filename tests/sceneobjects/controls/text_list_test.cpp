// The text list: adding, removing and selecting lines, the hover line under
// the pointer (and none without a font), selection by press with its report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "sceneobjects/controls/SceneTextList.h"

namespace Orvo::test {
namespace text_list_test {

// A list "list" with a box from (0, 0) to (200, 100) at (10, 10), lines 20
// pixels high, holding a, b and c.
struct ListBench {
  // The corners are local, so the position moves the box to x 10 to 210 and y 10 to 110 on the
  // scene; that is why the tests send a y of 10 plus the distance into the box. The font and line
  // height are set directly, without going through the resources.
  ListBench() {
    list = parent.Add(new SceneTextList(nullptr, true), "list");
    auto* key = AddKey<ScenePolygonKey>(*list, 0);
    key->mQuad.mCorners[0] = FloatPoint{0, 0};
    key->mQuad.mCorners[1] = FloatPoint{200, 0};
    key->mQuad.mCorners[2] = FloatPoint{200, 100};
    key->mQuad.mCorners[3] = FloatPoint{0, 100};
    list->mBaseTransform.mPosition = ScenePoint(10, 10);
    list->mFont = &font;
    list->mLineHeight = 20;
    list->mInterListener = &report;
    parent.Show();
    // Each added line becomes the selected one, so a test starts with c, index 2, selected.
    for (const wchar_t* line : {L"a", L"b", L"c"}) list->AddLine(line);
  }
  FixedWidthFont font{8, 20};
  ControlParent parent;
  SceneTextList* list = nullptr;
  ReportLog report;
};

TEST(TextListLines, AddingSelectsAndRemovingSelectsTheLast) {
  ListBench bench;
  SceneTextList& list = *bench.list;
  EXPECT_EQ(list.mSelected, 2);
  list.AddLine(L"");
  EXPECT_EQ(list.LineCount(), 3);
  // An empty line was refused just before, so a, b and c are still indices 0 to 2.
  list.SelectByText(L"a");
  EXPECT_EQ(list.GetSelectedText(), L"a");
  // An index past the end leaves the selection where it was.
  list.Select(7);
  EXPECT_EQ(list.mSelected, 0);
  // Removing a leaves b and c, and the selection goes to the last line, index 1.
  list.RemoveSelected();
  EXPECT_EQ(list.mLines, (std::vector<std::wstring>{L"b", L"c"}));
  EXPECT_EQ(list.mSelected, 1);
  list.RemoveLineByText(L"zz");
  list.RemoveLine(5);
  EXPECT_EQ(list.LineCount(), 2);
  list.RemoveLineByText(L"b");
  // Puts the hover on the only line left, so that the -1 below shows the removal clearing it.
  list.mHover = 0;
  list.RemoveLine(0);
  EXPECT_EQ(list.mSelected, -1);
  EXPECT_EQ(list.mHover, -1);
  EXPECT_EQ(list.GetSelectedText(), L"");
  list.RemoveSelected();
  EXPECT_EQ(list.FindLine(L"c"), -1);
}

TEST(TextListHover, LineUnderThePointer) {
  ListBench bench;
  SceneTextList& list = *bench.list;
  struct Row {
    int32_t below;  // pixels below the box's top
    int32_t hover;
  };
  for (const Row& row : {Row{5, 0}, Row{25, 1}, Row{45, 2}, Row{65, -1}, Row{150, -1}}) {
    list.MouseMove(50, 10 + row.below);
    EXPECT_EQ(list.mHover, row.hover) << row.below;
  }
  list.MouseMove(500, 15);
  EXPECT_EQ(list.mHover, -1);
}

TEST(TextListHover, WithoutAFontThereIsNoHoverLine) {
  ListBench bench;
  SceneTextList& list = *bench.list;
  list.mFont = nullptr;
  // This is the state ResolveResources leaves when the font is not found; a line height of 0 must
  // not be divided by.
  list.mLineHeight = 0;
  list.MouseMove(50, 15);
  EXPECT_EQ(list.mHover, -1);
  list.SetHoverFromY(45);
  EXPECT_EQ(list.mHover, -1);
  EXPECT_FALSE(list.MouseDown(50, 15, 1));
}

TEST(TextListSelect, PressSelectsTheHoverLineAndReportsIt) {
  ListBench bench;
  SceneTextList& list = *bench.list;
  // No move has come yet, so there is no hover line and the press is not taken.
  EXPECT_FALSE(list.MouseDown(50, 15, 1));
  list.MouseMove(50, 35);
  EXPECT_TRUE(list.MouseDown(50, 35, 1));
  EXPECT_EQ(list.mSelected, 1);
  EXPECT_EQ(bench.report.lines, (std::vector<std::string>{"select list b"}));
  list.Clear();
  EXPECT_EQ(list.LineCount(), 0);
  EXPECT_EQ(list.mHover, -1);
  EXPECT_FALSE(list.MouseDown(50, 35, 1));
}

TEST(TextListSetUp, ColoursAndFontAttribute) {
  SceneTextList list(nullptr, true);
  EXPECT_TRUE(list.SetAttribute("font", "FONT_LIST"));
  EXPECT_EQ(list.mFontName, "FONT_LIST");
  // No game cache is set up in this test, so the font name is kept but leads to no font.
  list.ResolveResources();
  EXPECT_EQ(list.mFont, nullptr);
  EXPECT_EQ(list.mLineHeight, 0);
  list.OnInit();
  EXPECT_EQ(list.mHoverColor.mRed, 254);
  EXPECT_EQ(list.mHoverColor.mGreen, 118);
  EXPECT_EQ(list.mSelectionColor.mRed, 186);
  EXPECT_EQ(list.mSelectionColor.mBlue, 1);
}

}  // namespace text_list_test
}  // namespace Orvo::test
