/*
 * Draws button widgets into a recording image and compares the resulting text log with the
 * expected one, entry by entry and in order. The fixtures share a pattern: a test sets public
 * fields of the button, calls Draw(), and gets the image operations followed by the caption lines.
 * Each call uses a fresh target and empties the text log, so one test can step a button through
 * several states. The ButtonBehaviour tests skip drawing and call the event methods directly,
 * checking fades, releases and ticks through a listener's log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/widgets/ButtonWidget.h"
#include "app/widgets/DialogButton.h"
#include "app/widgets/WidgetManager.h"
#include "tests/app/widgets/DialogFakes.h"
#include "tests/app/widgets/WidgetFakes.h"

namespace Orvo::test {
namespace {

using Log = std::vector<std::string>;

// A button with id 7 filling 40 by 20 pixels at the origin, so the edges in the expected strings
// can be read off as x 39 and y 19.
class ButtonDraw : public ::testing::Test {
 protected:
  ButtonDraw() : mButton(7, &mListener) { mButton.Resize(0, 0, 40, 20); }
  Log Draw() {
    RecordingImage target(200, 100);
    Graphics g(&target);
    mButton.Draw(&g);
    Log all = target.mLog;
    // Text goes to a log of its own, so captions come last in the result wherever they fell in the
    // real drawing order.
    all.insert(all.end(), mText.begin(), mText.end());
    mText.clear();
    return all;
  }
  // The font is a local, but its log pointer leads to mText, which lives as long as the fixture.
  // FakeFont::Duplicate copies that pointer, so a duplicate writes to the same log.
  void Label() {
    mButton.mLabel = L"OK";
    FakeFont font(&mText);
    mButton.SetFont(&font);
  }
  RecordingButtonListener mListener;
  ButtonWidget mButton;
  Log mText;
};

const char kFace[] = "fill 0,0,40,20 212/212/212/255";

// The white top and left edges are 39 wide and 19 high, one pixel short, which leaves the corners
// to the black bottom row at y 19 and right column at x 39. The grey lines lie one pixel further
// in, at y 18 and x 38.
TEST_F(ButtonDraw, FrameButtonWithoutLabelDrawsFaceAndRaisedBevel) {
  EXPECT_EQ(Draw(), (Log{kFace, "fill 0,0,39,1 255/255/255/255", "fill 0,0,1,19 255/255/255/255",
                         "fill 0,19,40,1 0/0/0/255", "fill 39,0,1,20 0/0/0/255", "fill 1,18,38,1 132/132/132/255",
                         "fill 38,1,1,18 132/132/132/255"}));
}

// Pressing swaps black and white and moves the grey lines to y 1 and x 1. The caption goes from
// 14,14 to 15,15 and takes the highlight colour.
TEST_F(ButtonDraw, PressedFrameButtonSinksAndMovesItsCaption) {
  Label();
  mButton.mIsDown = true;
  mButton.mIsOver = true;
  mButton.SetColor(ButtonWidget::COLOR_LABEL_HILITE, RgbaColor(10, 20, 30));
  EXPECT_EQ(Draw(), (Log{kFace, "fill 0,0,39,1 0/0/0/255", "fill 0,0,1,19 0/0/0/255",
                         "fill 0,19,40,1 255/255/255/255", "fill 39,0,1,20 255/255/255/255",
                         "fill 1,1,37,1 132/132/132/255", "fill 1,1,1,17 132/132/132/255",
                         "text 'OK' at 15,15 10/20/30/255"}));
}

TEST_F(ButtonDraw, CaptionJustification) {
  Label();
  mButton.mFrameNoDraw = true;
  // "OK" is 12 pixels wide in FakeFont. Value 0 centres it at (40 - 12) / 2 = 14, 1 puts it right
  // at 40 - 12 = 28, and 2 puts it left at 0.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "text 'OK' at 14,14 0/0/0/255"}, {1, "text 'OK' at 28,14 0/0/0/255"}, {2, "text 'OK' at 0,14 0/0/0/255"}};
  for (const auto& [justify, line] : cases) {
    mButton.mLabelJustify = justify;
    EXPECT_EQ(Draw(), (Log{line})) << justify;
  }
}

TEST_F(ButtonDraw, NoFrameDrawsOnlyTheCaptionAndNoDrawNothing) {
  Label();
  mButton.mFrameNoDraw = true;
  mButton.mTextOffsetX = 3;
  mButton.mTextOffsetY = -2;
  // The offsets are added to the centred position: 14 + 3 = 17 and 14 - 2 = 12.
  EXPECT_EQ(Draw(), (Log{"text 'OK' at 17,12 0/0/0/255"}));
  mButton.mBtnNoDraw = true;
  EXPECT_EQ(Draw(), Log{});
}

// Inversion flips the look both ways: an idle button looks sunk and a held one raised. With no
// label the log holds the face and six edge fills, and entry 1 is the top edge.
TEST_F(ButtonDraw, InvertedUntouchedButtonDrawsPressed) {
  mButton.mInverted = true;
  const Log drawn = Draw();
  ASSERT_EQ(drawn.size(), 7u);
  EXPECT_EQ(drawn[1], "fill 0,0,39,1 0/0/0/255");  // dark edge on top: pressed
  mButton.mIsDown = true;
  mButton.mIsOver = true;
  EXPECT_EQ(Draw()[1], "fill 0,0,39,1 255/255/255/255");
}

// Gives every state an image of its own, as large as the button. The name in the logged blit then
// tells which image was picked.
class ImageButtonDraw : public ButtonDraw {
 protected:
  ImageButtonDraw() {
    mButton.mButtonImage = &mNormal;
    mButton.mOverImage = &mOver;
    mButton.mDownImage = &mDown;
    mButton.mDisabledImage = &mDisabled;
  }
  SizedImage mNormal{"normal", 40, 20};
  SizedImage mOver{"over", 40, 20};
  SizedImage mDown{"down", 40, 20};
  SizedImage mDisabled{"disabled", 40, 20};
};

// Builds the text RecordingImage::Blit logs for a whole 40 by 20 image. The default tint is opaque
// white, the value seen when no tint is set.
std::string BlitOf(const char* name, int32_t x, int32_t y, const char* tint = "255/255/255/255") {
  return std::string("blit ") + name + " at " + std::to_string(x) + "," + std::to_string(y) + " from 0,0,40,20 " +
         tint;
}

// The steps build on each other, so each expectation depends on the fields left by the earlier
// ones.
TEST_F(ImageButtonDraw, EachStatePicksItsImage) {
  EXPECT_EQ(Draw(), (Log{BlitOf("normal", 0, 0)}));
  mButton.mIsOver = true;
  EXPECT_EQ(Draw(), (Log{BlitOf("over", 0, 0)}));
  mButton.mIsDown = true;
  EXPECT_EQ(Draw(), (Log{BlitOf("down", 0, 0)}));
  // Without a down image the button falls back to the over image, then to the normal one. The
  // fallback is drawn one pixel right and down, so a press still shows.
  mButton.mDownImage = nullptr;
  EXPECT_EQ(Draw(), (Log{BlitOf("over", 1, 1)}));
  mButton.mOverImage = nullptr;
  EXPECT_EQ(Draw(), (Log{BlitOf("normal", 1, 1)}));
  mButton.mIsDown = false;
  mButton.mIsOver = false;
  mButton.mDisabled = true;
  EXPECT_EQ(Draw(), (Log{BlitOf("disabled", 0, 0)}));
}

// mIsOver stays false here; the alpha alone brings in the over image. 0.5 * 255 = 127.5 is cut to
// 127. At 1.0 the over image would hide the normal one, which is then not drawn.
TEST_F(ImageButtonDraw, OverImageFadesOverTheNormalOne) {
  mButton.mOverAlpha = 0.5;
  EXPECT_EQ(Draw(), (Log{BlitOf("normal", 0, 0), BlitOf("over", 0, 0, "255/255/255/127")}));
  mButton.mOverAlpha = 1.0;
  EXPECT_EQ(Draw(), (Log{BlitOf("over", 0, 0, "255/255/255/255")}));
}

// The sheet stacks the states in rows of 20 pixels, so the source y goes 0, 20, 40. The over and
// down images are cleared to make the button cut its main image. With a down rectangle the pressed
// picture stays at 0,0 instead of shifting.
TEST_F(ImageButtonDraw, SheetRectanglesCutTheButtonImage) {
  SizedImage sheet("sheet", 40, 80);
  mButton.mButtonImage = &sheet;
  mButton.mOverImage = nullptr;
  mButton.mDownImage = nullptr;
  mButton.mNormalRect = IntRect(0, 0, 40, 20);
  mButton.mOverRect = IntRect(0, 20, 40, 20);
  mButton.mDownRect = IntRect(0, 40, 40, 20);
  EXPECT_EQ(Draw(), (Log{"blit sheet at 0,0 from 0,0,40,20 255/255/255/255"}));
  mButton.mIsOver = true;
  EXPECT_EQ(Draw(), (Log{"blit sheet at 0,0 from 0,20,40,20 255/255/255/255"}));
  mButton.mIsDown = true;
  EXPECT_EQ(Draw(), (Log{"blit sheet at 0,0 from 0,40,40,20 255/255/255/255"}));
}

TEST_F(ImageButtonDraw, TintColoursTheImages) {
  mButton.mUseImageTint = true;
  mButton.mImageTint = RgbaColor(255, 0, 0, 200);
  // The tint replaces the whole default colour, alpha included.
  EXPECT_EQ(Draw(), (Log{BlitOf("normal", 0, 0, "255/0/0/200")}));
}

TEST(ButtonBehaviour, LeavingStartsAFadeThatEndsAtZero) {
  RecordingButtonListener listener;
  ButtonWidget button(3, &listener);
  button.mOverAlphaFadeOutSpeed = 0.1;
  button.MouseLeave();
  EXPECT_EQ(button.mOverAlpha, 1.0);
  double previous = button.mOverAlpha;
  int updates = 0;
  // The limit of 100 ends the loop if the alpha ever stops falling.
  while (button.mOverAlpha > 0 && updates < 100) {
    button.Update();
    ++updates;
    EXPECT_LT(button.mOverAlpha, previous);
    EXPECT_GE(button.mOverAlpha, 0.0);
    previous = button.mOverAlpha;
  }
  EXPECT_EQ(button.mOverAlpha, 0.0);
  // 0.1 has no exact binary form: ten subtractions from 1.0 leave a remainder of about 1e-16, so
  // an eleventh update may be needed to reach zero.
  EXPECT_GE(updates, 10);
  EXPECT_LE(updates, 11);
  button.Update();
  EXPECT_EQ(button.mOverAlpha, 0.0);
  EXPECT_EQ(listener.mLog, (Log{"leave 3"}));
}

// Three releases are sent but one is reported: the first comes while the pointer is off the
// button, the second while the manager has no focus.
TEST(ButtonBehaviour, ReleaseReachesTheListenerOnlyOverTheButtonWithFocus) {
  FakeHost host;
  WidgetManager manager(&host);
  RecordingButtonListener listener;
  ButtonWidget button(4, &listener);
  manager.AddChild(&button);
  button.MouseButtonDown(1, 1, MOUSE_BUTTON_LEFT, 1);
  button.mIsOver = false;
  button.MouseButtonUp(100, 100, MOUSE_BUTTON_LEFT, 1);
  button.mIsOver = true;
  manager.mHasFocus = false;
  button.MouseButtonUp(1, 1, MOUSE_BUTTON_LEFT, 1);
  manager.mHasFocus = true;
  button.MouseButtonUp(1, 1, MOUSE_BUTTON_LEFT, 1);
  EXPECT_EQ(listener.mLog, (Log{"press 4", "depress 4"}));
  // The button is declared after the manager and so destroyed before it; it has to leave the
  // manager's list first.
  manager.RemoveChild(&button);
}

// Of three updates the first runs with mIsOver still false, hence two ticks.
TEST(ButtonBehaviour, HeldDownTicksOncePerUpdateWhileOver) {
  RecordingButtonListener listener;
  ButtonWidget button(5, &listener);
  button.mIsDown = true;
  button.Update();
  button.mIsOver = true;
  button.Update();
  button.Update();
  EXPECT_EQ(listener.mLog, (Log{"tick 5", "tick 5"}));
}

// The 9 by 9 grid is cut into nine pieces of 3 by 3, so the first blit of a drawing reads
// "0,0,3,3" from the piece at the top left.
class DialogButtonDraw : public ::testing::Test {
 protected:
  DialogButtonDraw() : mButton(1000, &mGrid, &mListener) {
    mButton.Resize(0, 0, 40, 20);
    mButton.mLabel = L"OK";
    FakeFont font(&mText);
    mButton.SetFont(&font);
  }
  Log Draw() {
    RecordingImage target(200, 100);
    Graphics g(&target);
    mButton.Draw(&g);
    EXPECT_EQ(g.GetTransX(), 0.0f);  // translation is undone
    Log all = target.mLog;
    all.insert(all.end(), mText.begin(), mText.end());
    mText.clear();
    return all;
  }
  RecordingButtonListener mListener;
  // Declared before mButton, which takes its address on construction, so the image outlives the
  // button.
  SizedImage mGrid{"grid", 9, 9};
  DialogButton mButton;
  Log mText;
};

// front() is the top left piece and back() the caption, as text is appended last. Both move by one
// pixel on a press.
TEST_F(DialogButtonDraw, WholeImageGridMovesWithTheCaptionWhilePressed) {
  Log up = Draw();
  ASSERT_FALSE(up.empty());
  EXPECT_EQ(up.front(), "blit grid at 0,0 from 0,0,3,3 255/255/255/255");
  EXPECT_EQ(up.back(), "text 'OK' at 14,14 255/255/255/255");
  mButton.mIsDown = true;
  mButton.mIsOver = true;
  Log down = Draw();
  EXPECT_EQ(down.front(), "blit grid at 1,1 from 0,0,3,3 255/255/255/255");
  EXPECT_EQ(down.back(), "text 'OK' at 15,15 255/255/255/255");
}

// The state's rectangle picks a 9 by 9 part of the sheet, so the first piece is read at y 0, 9 or
// 18. As the part itself shows the press, it stays at 0,0 while the caption moves to 15,15.
TEST_F(DialogButtonDraw, SheetPartStaysAndOnlyTheCaptionMoves) {
  SizedImage sheet("sheet", 9, 27);
  mButton.mComponentImage = &sheet;
  mButton.mNormalRect = IntRect(0, 0, 9, 9);
  mButton.mOverRect = IntRect(0, 9, 9, 9);
  mButton.mDownRect = IntRect(0, 18, 9, 9);
  EXPECT_EQ(Draw().front(), "blit sheet at 0,0 from 0,0,3,3 255/255/255/255");
  mButton.mIsOver = true;
  EXPECT_EQ(Draw().front(), "blit sheet at 0,0 from 0,9,3,3 255/255/255/255");
  mButton.mIsDown = true;
  Log down = Draw();
  EXPECT_EQ(down.front(), "blit sheet at 0,0 from 0,18,3,3 255/255/255/255");
  EXPECT_EQ(down.back(), "text 'OK' at 15,15 255/255/255/255");
}

TEST_F(DialogButtonDraw, WithoutComponentImageItDrawsAsAFrameButton) {
  mButton.mComponentImage = nullptr;
  Log drawn = Draw();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), kFace);
  EXPECT_TRUE(mButton.mDoFinger);
}

}  // namespace
}  // namespace Orvo::test
