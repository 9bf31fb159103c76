// The button: its state cells for every strip width, hover, press and
// release with their reports and script events, the fading parent, the
// disabled state, the cross-fade and the hover shared by siblings.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "render/graphics/Graphics.h"
#include "sceneobjects/controls/SceneButton.h"

namespace Orvo::test {
namespace button_test {

// A button "ok" at (10, 10) in a visible parent, showing a strip image,
// reporting to `report` and with a probe for its script events.
struct ButtonBench {
  explicit ButtonBench(std::unique_ptr<MemoryImage> strip) : image(std::move(strip)) {
    button = parent.Add(new SceneButton(nullptr, true), "ok");
    AddKey<SceneSpriteKey>(*button, 0);
    button->mBaseTransform.mPosition = ScenePoint(10, 10);
    button->SetImage(image.get());
    button->mInterListener = &report;
    button->AddChildLast(new EventProbe(&events));
    parent.Show();
  }
  // The colour drawn at the button's centre.
  uint32_t DrawnCentre() {
    auto target = MakeImage(20, 20, [](int32_t, int32_t) { return 0xFF000000u; });
    Graphics g(target.get());
    button->Draw(g);
    return target->GetBits()[10 * 20 + 10];
  }

  ControlParent parent;
  std::unique_ptr<MemoryImage> image;
  SceneButton* button = nullptr;
  ReportLog report;
  std::vector<std::string> events;
};

TEST(ButtonCells, EachStripWidthGivesItsCellTable) {
  struct Row {
    int32_t columns;
    int32_t cells[4];  // disabled, normal, hover, pressed
  };
  const Row rows[] = {
      {1, {1, 1, 1, 1}}, {2, {1, 1, 2, 2}}, {3, {1, 1, 2, 3}}, {4, {1, 2, 3, 4}}, {5, {1, 1, 1, 1}},
  };
  for (const Row& row : rows) {
    ButtonBench bench(MakeStrip(row.columns));
    for (int32_t state = 0; state < 4; ++state) {
      bench.button->SetState(state, true);
      EXPECT_EQ(bench.button->CurrentCell(), row.cells[state]) << row.columns << " columns, state " << state;
      const uint32_t want = kStripColours[row.cells[state] - 1];
      EXPECT_PRED2(SameColour, bench.DrawnCentre(), want) << row.columns << " columns, state " << state;
    }
  }
}

TEST(ButtonCells, WithoutAnImageTheCellsStay) {
  ButtonBench bench(nullptr);
  bench.button->mStateCells[2] = 7;
  bench.button->OnInit();
  EXPECT_EQ(bench.button->mStateCells[2], 7);
}

TEST(ButtonClick, HoverPressReleaseReportsAndRaisesTheClick) {
  ButtonBench bench(MakeStrip(4));
  SceneButton& b = *bench.button;
  b.MouseMove(10, 10);
  EXPECT_EQ(b.mState, SceneButton::kHover);
  EXPECT_EQ(bench.parent.root.mHoverChild, &b);
  EXPECT_TRUE(b.MouseDown(10, 10, 1));
  EXPECT_EQ(b.mState, SceneButton::kPressed);
  EXPECT_TRUE(b.MouseUp(10, 10, 1));
  EXPECT_EQ(b.mState, SceneButton::kHover);
  EXPECT_EQ(b.mPreviousCell, 4);
  EXPECT_EQ(bench.report.lines, (std::vector<std::string>{"click ok", "used ok"}));
  EXPECT_EQ(bench.events, (std::vector<std::string>{"0 ok"}));
}

TEST(ButtonClick, ReleaseOnATransparentPixelIsANoClick) {
  // Cell 2 (the hover cell of a two-column strip) is transparent on its right half.
  auto strip = MakeImage(20, 10, [](int32_t x, int32_t) { return x < 15 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
  strip->SetCelColumns(2);
  ButtonBench bench(std::move(strip));
  SceneButton& b = *bench.button;
  b.MouseMove(12, 10);
  ASSERT_TRUE(b.MouseDown(12, 10, 1));
  EXPECT_TRUE(b.MouseUp(12, 10, 1));
  EXPECT_TRUE(bench.report.lines.empty());
  EXPECT_EQ(bench.events, (std::vector<std::string>{"1 "}));
}

TEST(ButtonClick, LeavingAPressedButtonReleasesItWithoutAClick) {
  ButtonBench bench(MakeStrip(4));
  SceneButton& b = *bench.button;
  b.MouseMove(10, 10);
  ASSERT_TRUE(b.MouseDown(10, 10, 1));
  b.MouseMove(40, 40);
  EXPECT_EQ(b.mState, SceneButton::kNormal);
  EXPECT_EQ(bench.parent.root.mHoverChild, nullptr);
  EXPECT_FALSE(b.MouseUp(40, 40, 1));
  EXPECT_TRUE(bench.report.lines.empty());
  EXPECT_TRUE(bench.events.empty());
}

TEST(ButtonClick, PressesThatCannotPress) {
  ButtonBench bench(MakeStrip(4));
  SceneButton& b = *bench.button;
  // Not hovered yet.
  EXPECT_FALSE(b.MouseDown(10, 10, 1));
  b.MouseMove(10, 10);
  EXPECT_FALSE(b.MouseDown(10, 10, -1));
  // A parent that is fading blocks its buttons.
  bench.parent.root.SetAlpha(254);
  bench.parent.root.UpdateColorTree();
  EXPECT_FALSE(b.MouseDown(10, 10, 1));
  bench.parent.root.SetAlpha(255);
  bench.parent.root.UpdateColorTree();
  b.mActive = false;
  EXPECT_FALSE(b.MouseDown(10, 10, 1));
  b.mActive = true;
  EXPECT_TRUE(b.MouseDown(10, 10, 1));
}

TEST(ButtonState, DisabledIgnoresTheMouseAndEnablingCrossFades) {
  ButtonBench bench(MakeStrip(4));
  SceneButton& b = *bench.button;
  b.SetState(SceneButton::kDisabled, true);
  EXPECT_EQ(b.mFadeAlpha, 0);
  b.MouseMove(10, 10);
  EXPECT_EQ(b.mState, SceneButton::kDisabled);
  EXPECT_FALSE(b.MouseDown(10, 10, 1));
  b.SetState(SceneButton::kNormal, false);
  EXPECT_EQ(b.mPreviousCell, 1);
  EXPECT_EQ(b.mFadeAlpha, 255);
  // 255 reaches 0 after 17 updates.
  Tick(b, 16);
  EXPECT_EQ(b.mFadeAlpha, 15);
  Tick(b);
  EXPECT_EQ(b.mFadeAlpha, 0);
  // Without animation a change keeps the previous cell but does not fade.
  b.mAnimated = false;
  b.SetState(SceneButton::kHover, false);
  EXPECT_EQ(b.mFadeAlpha, 0);
  EXPECT_EQ(b.mPreviousCell, 2);
}

TEST(ButtonState, CrossFadeDrawsThePreviousCellOver) {
  ButtonBench bench(MakeStrip(4));
  SceneButton& b = *bench.button;
  b.SetState(SceneButton::kHover, false);
  // The normal cell (green) lies over the hover cell (blue) at full alpha.
  EXPECT_PRED2(SameColour, bench.DrawnCentre(), kStripColours[1]);
  Tick(b, 17);
  EXPECT_PRED2(SameColour, bench.DrawnCentre(), kStripColours[2]);
}

TEST(ButtonHover, SiblingsHandTheHoverOver) {
  ButtonBench bench(MakeStrip(4));
  auto* other = bench.parent.Add(new SceneButton(nullptr, true), "other");
  AddKey<SceneSpriteKey>(*other, 0);
  other->mBaseTransform.mPosition = ScenePoint(30, 10);
  other->SetImage(bench.image.get());
  bench.parent.Show();
  SceneButton& b = *bench.button;
  b.MouseMove(10, 10);
  other->MouseMove(10, 10);
  ASSERT_EQ(bench.parent.root.mHoverChild, &b);
  // The pointer moves to the other button, which the walk reaches first:
  // the holder yields the hover to it.
  other->MouseMove(30, 10);
  EXPECT_EQ(bench.parent.root.mHoverChild, other);
  b.MouseMove(30, 10);
  EXPECT_EQ(bench.parent.root.mHoverChild, other);
  EXPECT_EQ(b.mState, SceneButton::kNormal);
  EXPECT_EQ(other->mState, SceneButton::kHover);
  EXPECT_TRUE(other->ContainsPoint(ScenePoint(30, 10)));
  EXPECT_FALSE(other->ContainsPoint(ScenePoint(10, 10)));
  // Without a parent there is no hover to take.
  SceneButton lone(nullptr, true);
  EXPECT_FALSE(lone.TakeHover());
  EXPECT_FALSE(lone.YieldHoverTo(other));
}

TEST(ButtonAttributes, TableOfAttributes) {
  TextTableFake texts;
  texts.texts["btn_ok"] = L"OK";
  SceneButton b(nullptr, true);
  EXPECT_TRUE(b.SetAttribute("text", "btn_ok"));
  EXPECT_EQ(b.mLabel, L"OK");
  EXPECT_TRUE(b.SetAttribute("font", "FONT_A"));
  EXPECT_EQ(b.mFontName, "FONT_A");
  EXPECT_TRUE(b.SetAttribute("text_align", "0"));
  EXPECT_EQ(b.mAlignment, 0);
  EXPECT_FALSE(b.SetAttribute("text_line_spacing", "wide"));
  EXPECT_TRUE(b.SetAttribute("delta_x", "2.5"));
  EXPECT_TRUE(b.SetAttribute("delta_y", "-4"));
  EXPECT_FLOAT_EQ(b.mLabelOffset.mX, 2.5f);
  EXPECT_FLOAT_EQ(b.mLabelOffset.mY, -4.0f);
  EXPECT_TRUE(b.SetAttribute("bActive", "yes"));
  EXPECT_TRUE(b.mActive);
  EXPECT_TRUE(b.SetAttribute("bActive", "false"));
  EXPECT_FALSE(b.mActive);
  EXPECT_TRUE(b.SetAttribute("bAnimEnabled", "0"));
  EXPECT_FALSE(b.mAnimated);
  EXPECT_TRUE(b.SetAttribute("texture", "NO_SUCH_IMAGE"));
  EXPECT_FALSE(b.SetAttribute("_SOUND", "click"));
}

}  // namespace button_test
}  // namespace Orvo::test
