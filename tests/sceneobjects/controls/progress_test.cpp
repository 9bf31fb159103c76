// The progress bar: values clamped and shown through the animation, the
// knob area, pressing and dragging the knob with reports, and bars that
// cannot take the pointer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "render/graphics/Graphics.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/controls/SceneProgress.h"

namespace Orvo::test {
namespace progress_test {

// A bar "bar" from (0, 0) to (100, 10) at (50, 50), taking the mouse, with a
// 10 x 30 knob, reporting to `report`.
struct SliderBench {
  // The bar holds a plain pointer to the knob image. The knob is declared before the parent and is
  // therefore destroyed after it. The knob is also set before the parent is shown, and by the end
  // of this constructor the knob area is ready for the tests to read.
  SliderBench() : knob(MakeImage(10, 30, [](int32_t, int32_t) { return 0xFFFFFFFFu; })) {
    bar = parent.Add(new SceneProgress(nullptr, true), "bar");
    auto* key = AddKey<SceneSpriteKey>(*bar, 0);
    key->mQuad.mCorners[0] = FloatPoint{0, 0};
    key->mQuad.mCorners[1] = FloatPoint{100, 0};
    key->mQuad.mCorners[2] = FloatPoint{100, 10};
    key->mQuad.mCorners[3] = FloatPoint{0, 10};
    bar->mBaseTransform.mPosition = ScenePoint(50, 50);
    bar->mKnob = knob.get();
    bar->mMouseEnabled = 1;
    bar->mInterListener = &report;
    parent.Show();
  }
  std::unique_ptr<MemoryImage> knob;
  ControlParent parent;
  SceneProgress* bar = nullptr;
  ReportLog report;
};

TEST(ProgressValue, ClampedAndShownThroughTheAnimation) {
  SceneProgress bar(nullptr, true);
  // The two keys put the value on the x axis: 0 is x = 0 and 1 is x = 100, so a value of 0.25 must
  // show at x = 25. The position thus checks that the clamped value reached the animation.
  AddKey<SceneSpriteKey>(bar, 0)->mPosition = ScenePoint(0, 0);
  AddKey<SceneSpriteKey>(bar, 10)->mPosition = ScenePoint(100, 0);
  ShowFirstKey(bar);
  struct Row {
    float set;
    float stored;
  };
  for (const Row& row : {Row{0.25f, 0.25f}, Row{1.5f, 1.0f}, Row{-0.2f, 0.0f}, Row{0.5f, 0.5f}}) {
    bar.SetValue(row.set);
    EXPECT_FLOAT_EQ(bar.mValue, row.stored) << row.set;
    EXPECT_NEAR(bar.mAnimatedTransform.mPosition.mX, 100.0f * row.stored, 0.5f) << row.set;
  }
  EXPECT_FALSE(bar.IsFull());
  bar.SetValue(1.0f);
  EXPECT_TRUE(bar.IsFull());
}

TEST(ProgressKnob, AreaWidensByHalfTheKnobAndGrowsToItsHeight) {
  SliderBench bench;
  // The area is in the bar's own coordinates. Half the knob's width, 5, is added at each end,
  // giving -5 to 105. The knob is 20 taller than the bar, so 10 goes above and 10 below, giving
  // -10 to 20.
  const SceneQuad& a = bench.bar->mKnobArea;
  EXPECT_FLOAT_EQ(a.mCorners[0].mX, -5.0f);
  EXPECT_FLOAT_EQ(a.mCorners[0].mY, -10.0f);
  EXPECT_FLOAT_EQ(a.mCorners[2].mX, 105.0f);
  EXPECT_FLOAT_EQ(a.mCorners[2].mY, 20.0f);
}

TEST(ProgressDrag, PressAtTheLeftEndAndDragPastTheRight) {
  SliderBench bench;
  SceneProgress& bar = *bench.bar;
  EXPECT_TRUE(bar.MouseDown(50, 55, 1));
  EXPECT_FLOAT_EQ(bar.mValue, 0.0f);
  // The value is the distance from the bar's left edge over its width: (100 - 50) / 100 = 0.5.
  bar.MouseMove(100, 55);
  EXPECT_FLOAT_EQ(bar.mValue, 0.5f);
  // Here the ratio would be 3.5 and is clamped to 1. The pointer is also far above the knob area,
  // so a drag, once begun, does not depend on staying inside it.
  bar.MouseMove(400, 0);
  EXPECT_FLOAT_EQ(bar.mValue, 1.0f);
  EXPECT_TRUE(bar.MouseUp(400, 0, 1));
  // With the drag already over, a second release is not taken.
  EXPECT_FALSE(bar.MouseUp(400, 0, 1));
  // After the release the pointer no longer moves the value.
  bar.MouseMove(100, 55);
  EXPECT_FLOAT_EQ(bar.mValue, 1.0f);
  // The press reports even though the value was 0 before it, and the release adds no line of its
  // own.
  EXPECT_EQ(bench.report.lines,
            (std::vector<std::string>{"slider bar 0.000", "slider bar 0.500", "slider bar 1.000"}));
  // SetValue from code reports nothing.
  bar.SetValue(0.3f);
  EXPECT_EQ(bench.report.lines.size(), 3u);
}

TEST(ProgressDrag, PressesTheBarDoesNotTake) {
  SliderBench bench;
  SceneProgress& bar = *bench.bar;
  EXPECT_FALSE(bar.MouseDown(200, 55, 1));
  bar.mMouseEnabled = 0;
  EXPECT_FALSE(bar.MouseDown(60, 55, 1));
  bar.MouseMove(60, 55);
  // A disabled bar leaves the hover alone as well as the press.
  EXPECT_EQ(bench.parent.root.mHoverChild, nullptr);
  // A bar without width takes the press but ignores where it is.
  bar.mMouseEnabled = 1;
  for (int i = 0; i < 4; ++i) bar.mQuad.mCorners[i].mX = 0.0f;
  // The knob area is widened by hand so that x = 60, which is 10 in the bar's coordinates, still
  // hits it. The press then gets as far as working out a value, where a width of 0 allows no
  // ratio, so the value stays 0 and nothing is reported.
  bar.mKnobArea.mCorners[1].mX = bar.mKnobArea.mCorners[2].mX = 20.0f;
  EXPECT_TRUE(bar.MouseDown(60, 55, 1));
  EXPECT_FLOAT_EQ(bar.mValue, 0.0f);
  EXPECT_TRUE(bench.report.lines.empty());
}

TEST(ProgressHover, TheBarTakesTheHoverAndKeepsItWhileDragged) {
  SliderBench bench;
  SceneProgress& bar = *bench.bar;
  auto* button = bench.parent.Add(new SceneButton(nullptr, true), "button");
  bench.parent.root.mHoverChild = button;
  bar.MouseMove(60, 55);
  EXPECT_EQ(bench.parent.root.mHoverChild, &bar);
  ASSERT_TRUE(bar.MouseDown(60, 55, 1));
  // While the knob is held the bar refuses to give up the hover. After the release the same call
  // succeeds and makes the button the hover child.
  EXPECT_FALSE(bar.YieldHoverTo(button));
  EXPECT_TRUE(bar.MouseUp(60, 55, 1));
  EXPECT_TRUE(bar.YieldHoverTo(button));
  EXPECT_EQ(bench.parent.root.mHoverChild, button);
}

TEST(ProgressDraw, TheKnobSitsAtTheValueCentredOnTheOrigin) {
  SliderBench bench;
  SceneProgress& bar = *bench.bar;
  bar.SetValue(0.5f);
  // The pixel lookup below multiplies by 200, this image's width, so the two must change together.
  auto target = MakeImage(200, 100, [](int32_t, int32_t) { return 0xFF000000u; });
  Graphics g(target.get());
  bar.Draw(g);
  // Knob left edge at 50 + 50 - 5 = 95, top at 50 - 15 = 35, 10 x 30.
  const auto at = [&](int32_t x, int32_t y) { return target->GetBits()[y * 200 + x]; };
  // The knob covers columns 95 to 104 and rows 35 to 64. Two opposite corners are checked, then
  // one pixel just beyond each of the four sides must still be black.
  EXPECT_PRED2(SameColour, at(95, 35), 0xFFFFFFFFu);
  EXPECT_PRED2(SameColour, at(104, 64), 0xFFFFFFFFu);
  EXPECT_EQ(at(94, 40), 0xFF000000u);
  EXPECT_EQ(at(105, 40), 0xFF000000u);
  EXPECT_EQ(at(100, 34), 0xFF000000u);
  EXPECT_EQ(at(100, 65), 0xFF000000u);
}

}  // namespace progress_test
}  // namespace Orvo::test
