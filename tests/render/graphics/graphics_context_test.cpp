/*
 * Pins down how Graphics turns its state and drawing calls into calls on the destination image.
 * Coordinates are translated, truncated to whole pixels and then cut by the clip, which starts as
 * the whole image and cannot reach beyond it. The drawing tests look at the rectangles, positions
 * and colours a RecordingImage received, not at pixels. Table tests build a new image and Graphics
 * for each row, so no state passes from one row to the next.
 */
#include <gtest/gtest.h>

#include <climits>

#include "recording_image.h"
#include "render/image/EmptyImage.h"
#include "render/graphics/Graphics.h"

namespace Orvo {
namespace {

using test::RecordingImage;
using test::SizedImage;

TEST(GraphicsState, StartsOnTheImageOrTheEmptyImage) {
  RecordingImage image(100, 50);
  Graphics g(&image);
  EXPECT_EQ(g.GetDestImage(), &image);
  EXPECT_EQ(g.GetClipRect(), IntRect(0, 0, 100, 50));
  // The flag tells a clip that was asked for from the default one, which has a rectangle too.
  EXPECT_FALSE(g.IsClipSet());
  EXPECT_EQ(g.GetColor(), RgbaColor(0, 0, 0, 255));
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
  EXPECT_TRUE(g.GetState().mWriteColoredString);

  Graphics none(nullptr);
  // A null image is replaced by the shared empty image, so the destination pointer is still valid
  // and the clip has no area.
  EXPECT_EQ(none.GetDestImage(), &gEmptyImage);
  EXPECT_EQ(none.GetClipRect(), IntRect(0, 0, 0, 0));
}

// One row of the clip table: the translation is set first, then the steps run on a 100 x 100
// image. The expected rectangle is in image pixels, after translation.
struct ClipCase {
  const char* name;
  float transX, transY;
  // Applied in order: 's' SetClipRect, 'c' ClipRect, 'x' ClearClipRect.
  std::vector<std::pair<char, IntRect>> steps;
  IntRect expected;
  // Stays true for a clip that has become empty; in the table just the 'x' step turns it off.
  bool clipSet;
};

TEST(GraphicsState, ClipAndTranslationTable) {
  // In the first row -5..15 is cut to 0..15, giving a size of 15. Touching spans 10..20 and 20..25
  // meet at x 20 and keep that position with width 0 and height 5, while rectangles that are apart
  // collapse to all zeros. In the last row x plus width exceeds 32 bits and must still come out
  // empty.
  const ClipCase cases[] = {
      {"set clip is cut to the image", 0, 0, {{'s', {-5, -5, 20, 20}}}, {0, 0, 15, 15}, true},
      {"then a disjoint narrowing is empty", 0, 0, {{'s', {-5, -5, 20, 20}}, {'c', {50, 50, 10, 10}}}, {0, 0, 0, 0},
       true},
      {"translation applies to the clip", 10, 20, {{'s', {0, 0, 30, 30}}}, {10, 20, 30, 30}, true},
      {"fractional translation truncates toward zero", 10.7f, -0.5f, {{'s', {0, 0, 5, 5}}}, {10, 0, 5, 5}, true},
      {"narrowing intersects", 0, 0, {{'s', {10, 10, 50, 50}}, {'c', {30, 0, 100, 40}}}, {30, 10, 30, 30}, true},
      {"touching rectangles keep a zero width", 0, 0, {{'s', {10, 10, 10, 10}}, {'c', {20, 10, 5, 5}}},
       {20, 10, 0, 5}, true},
      {"clear restores the whole image", 0, 0, {{'s', {1, 1, 2, 2}}, {'x', {}}}, {0, 0, 100, 100}, false},
      {"set discards the old clip", 0, 0, {{'s', {0, 0, 10, 10}}, {'s', {50, 50, 10, 10}}}, {50, 50, 10, 10}, true},
      {"huge rectangles do not wrap", 0, 0, {{'s', {INT_MAX - 5, 0, INT_MAX, 10}}}, {0, 0, 0, 0}, true},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingImage image(100, 100);
    Graphics g(&image);
    // Set before the steps run, because SetClipRect and ClipRect take coordinates relative to the
    // translation.
    g.GetState().mTransX = c.transX;
    g.GetState().mTransY = c.transY;
    for (const auto& [op, r] : c.steps) {
      if (op == 's') g.SetClipRect(r.mX, r.mY, r.mWidth, r.mHeight);
      if (op == 'c') g.ClipRect(r.mX, r.mY, r.mWidth, r.mHeight);
      if (op == 'x') g.ClearClipRect();
    }
    EXPECT_EQ(g.GetClipRect(), c.expected);
    EXPECT_EQ(g.IsClipSet(), c.clipSet);
  }
}

TEST(GraphicsState, TranslatedPointTruncatesTowardZero) {
  RecordingImage image(100, 100);
  Graphics g(&image);
  g.GetState().mTransX = 10.7f;
  g.GetState().mTransY = -0.5f;
  g.FillRect(0, 0, 3, 3);
  ASSERT_EQ(image.calls.size(), 1u);
  // 10.7 becomes 10 and -0.5 becomes 0; rounding down would have put y at -1. The size is not
  // affected.
  EXPECT_EQ(image.calls[0].rect, IntRect(10, 0, 3, 3));
}

TEST(GraphicsState, PushPopAndCopies) {
  RecordingImage image(100, 100);
  Graphics g(&image);
  g.PopState();  // empty stack: nothing changes
  EXPECT_EQ(g.GetColor(), RgbaColor(0, 0, 0, 255));
  g.PushState();
  g.SetColor(RgbaColor(1, 2, 3, 4));
  g.Translate(5, 6);
  g.SetClipRect(0, 0, 10, 10);
  // Copied while g has one saved state on its stack, so the PopState on the copy below shows that
  // the stack is not copied along.
  Graphics copy(g);
  EXPECT_EQ(copy.GetColor(), RgbaColor(1, 2, 3, 4));
  EXPECT_EQ(copy.GetClipRect(), IntRect(5, 6, 10, 10));
  copy.PopState();  // the copy's stack starts empty
  EXPECT_EQ(copy.GetColor(), RgbaColor(1, 2, 3, 4));
  // The saved state is still there for g, and one pop takes back the colour, the translation and
  // the clip together.
  g.PopState();
  EXPECT_EQ(g.GetColor(), RgbaColor(0, 0, 0, 255));
  EXPECT_EQ(g.GetTransX(), 0.0f);
  EXPECT_FALSE(g.IsClipSet());
  // Cloned from the copy, which still has the translation of 6 although g has gone back to 0. The
  // caller owns the result.
  std::unique_ptr<Graphics> clone(copy.Clone());
  EXPECT_EQ(clone->GetTransY(), 6.0f);
}

TEST(GraphicsRects, DrawRectIsOneOutlineInsideTheClipElseFourFills) {
  {
    RecordingImage image(100, 100);
    Graphics g(&image);
    // An outline of 10 x 5 touches 11 x 6 pixels, since its far edges lie at x 10 and y 5. This
    // clip just holds it, so a single call is enough.
    g.SetClipRect(0, 0, 11, 6);
    g.DrawRect(0, 0, 10, 5);
    ASSERT_EQ(image.calls.size(), 1u);
    EXPECT_EQ(image.calls[0].op, "DrawRect");
    EXPECT_EQ(image.calls[0].rect, IntRect(0, 0, 10, 5));
  }
  {
    RecordingImage image(100, 100);
    Graphics g(&image);
    // One row less and the bottom edge at y 5 falls outside, so the outline is split into fills
    // that can be clipped one by one.
    g.SetClipRect(0, 0, 11, 5);
    g.DrawRect(0, 0, 10, 5);
    const auto fills = image.Calls("FillRect");
    ASSERT_EQ(image.calls.size(), 4u);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].rect, IntRect(0, 0, 11, 1));
    EXPECT_EQ(fills[1].rect, IntRect(0, 5, 11, 0));  // the bottom edge, cut to nothing
    // The sides run from y 1 to 5, between the top and bottom edges, so no corner pixel is painted
    // twice, which would show with a translucent colour.
    EXPECT_EQ(fills[2].rect, IntRect(0, 1, 1, 4));
    EXPECT_EQ(fills[3].rect, IntRect(10, 1, 1, 4));
  }
}

TEST(GraphicsRects, TransparentColourMakesNoCallAndEmptyFillsStillReachTheImage) {
  RecordingImage image(100, 100);
  Graphics g(&image);
  g.SetColor(RgbaColor(255, 0, 0, 0));
  g.FillRect(0, 0, 10, 10);
  g.DrawRect(0, 0, 10, 10);
  EXPECT_TRUE(image.calls.empty());

  g.SetColor(RgbaColor(255, 0, 0, 255));
  g.SetDrawMode(1);
  g.FillRect(200, 200, 10, 10);  // outside: the empty intersection is passed on
  g.ClearRect(-5, -5, 10, 10);
  ASSERT_EQ(image.calls.size(), 2u);
  EXPECT_EQ(image.calls[0].rect, IntRect(0, 0, 0, 0));
  EXPECT_EQ(image.calls[0].drawMode, 1);
  EXPECT_EQ(image.calls[1].op, "ClearRect");
  EXPECT_EQ(image.calls[1].rect, IntRect(0, 0, 5, 5));
}

TEST(GraphicsImages, DrawImageClipsAndTintsOnlyWhenColourising) {
  RecordingImage image(100, 100);
  SizedImage source(20, 10);
  Graphics g(&image);
  g.SetColor(RgbaColor(10, 20, 30, 40));
  g.SetClipRect(5, 5, 50, 50);
  g.DrawImage(&source, 0, 0);
  ASSERT_EQ(image.calls.size(), 1u);
  // The clip starts 5 pixels into the image on both axes, so the source loses as much: 20 - 5 = 15
  // wide and 10 - 5 = 5 high.
  EXPECT_EQ(image.calls[0].x, 5);
  EXPECT_EQ(image.calls[0].y, 5);
  EXPECT_EQ(image.calls[0].source, IntRect(5, 5, 15, 5));
  EXPECT_EQ(image.calls[0].color, gColorWhite);

  g.SetColorizeImages(true);
  g.DrawImage(&source, 40, 40);
  ASSERT_EQ(image.calls.size(), 2u);
  // The image spans x 40..60 and the clip ends at 55, which leaves 15 columns; all 10 rows fit.
  EXPECT_EQ(image.calls[1].source, IntRect(0, 0, 15, 10));
  EXPECT_EQ(image.calls[1].color, RgbaColor(10, 20, 30, 40));

  // Unlike FillRect, which passes an empty rectangle on, DrawImage makes no call when nothing is
  // left.
  g.DrawImage(&source, 60, 0);  // wholly outside
  EXPECT_EQ(image.calls.size(), 2u);
}

// One row of the source check, measured against a 20 x 10 image.
struct PartCase {
  const char* name;
  IntRect source;
  bool draws;
};

TEST(GraphicsImages, DrawImagePartRefusesSourcesOutsideTheImage) {
  // A source that sticks out is refused whole, not cropped: 10 + 10 = 20 still fits the width, 11
  // + 10 = 21 does not. In the last row the sum is 0 and would pass a test of the right edge
  // alone.
  const PartCase cases[] = {
      {"inside", {2, 3, 10, 5}, true},
      {"reaching the right edge exactly", {10, 0, 10, 10}, true},
      {"one past the right edge", {11, 0, 10, 10}, false},
      {"one past the bottom edge", {0, 1, 20, 10}, false},
      {"negative x", {-1, 0, 5, 5}, false},
      {"negative y", {0, -3, 5, 5}, false},
      {"sum that would wrap in 32 bits", {INT_MAX, 0, INT_MAX, 5}, false},
      {"negative width cannot cancel a large x", {INT_MAX, 0, -INT_MAX, 5}, false},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingImage image(100, 100);
    SizedImage source(20, 10);
    Graphics g(&image);
    g.DrawImagePart(&source, 4, 4, c.source);
    EXPECT_EQ(image.Calls("Blit").size(), c.draws ? 1u : 0u);
    if (c.draws) {
      EXPECT_EQ(image.calls[0].source, c.source);
      EXPECT_EQ(image.calls[0].x, 4);
    }
  }
}

TEST(GraphicsImages, DrawImagePartClipsTheSourceWithTheDestination) {
  RecordingImage image(100, 100);
  SizedImage source(20, 20);
  Graphics g(&image);
  g.Translate(3, 0);
  g.SetClipRect(0, 0, 10, 100);  // clip x 3..13
  g.DrawImagePart(&source, -2, 0, IntRect(4, 4, 12, 8));
  ASSERT_EQ(image.calls.size(), 1u);
  EXPECT_EQ(image.calls[0].x, 3);
  // The part lands at -2 + 3 = 1 and the clip starts at 3, so two columns go: source x 4 + 2 = 6,
  // width 12 - 2 = 10.
  EXPECT_EQ(image.calls[0].source, IntRect(6, 4, 10, 8));
}

TEST(GraphicsImages, ScaledPartGoesToStretchBlitWithTheClip) {
  RecordingImage image(100, 100);
  SizedImage source(20, 20);
  Graphics g(&image);
  g.GetState().mScaleX = 2.0f;
  g.GetState().mScaleY = 0.5f;
  g.GetState().mScaleOrigX = 10.0f;
  g.DrawImagePart(&source, 15, 9, IntRect(0, 0, 5, 5));
  ASSERT_EQ(image.calls.size(), 1u);
  EXPECT_EQ(image.calls[0].op, "StretchBlit");
  // Scaling runs about the origin: x = 10 + (15 - 10) * 2 = 20. Vertically the top 9 * 0.5 = 4.5
  // becomes 4 and the bottom 14 * 0.5 = 7, hence a height of 3.
  EXPECT_EQ(image.calls[0].rect, IntRect(20, 4, 10, 3));
  EXPECT_EQ(image.calls[0].clip, IntRect(0, 0, 100, 100));
}

TEST(GraphicsText, DrawStringWithoutFontDrawsNothing) {
  RecordingImage image(100, 100);
  Graphics g(&image);
  g.DrawString(L"hello", 0, 10);
  // Without a font the width is 0, so measuring needs no check by the caller.
  EXPECT_EQ(g.StringWidth(L"hello"), 0);
  EXPECT_TRUE(image.calls.empty());
}

}  // namespace
}  // namespace Orvo
