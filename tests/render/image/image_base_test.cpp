/*
 * Exercises the base image's cel geometry, drawing, copying and animation timing without a real
 * pixel store. Drawing goes through a subclass whose FillRect keeps its arguments, so a test can
 * compare the rectangles that DrawRect and FillScanLines break down into. The animation tests set
 * public fields, call Prepare and read back the frame map, delays, frame count and total time that
 * it derives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/image/EmptyImage.h"
#include "render/image/Image.h"

namespace Orvo {
namespace {

// Records the fills that the base operations turn into.
class RecordingImage : public Image {
 public:
  // The colour is dropped, so only geometry and mode can be checked. Both vectors grow together,
  // but a test that clears only fills still has the earlier entries in modes.
  void FillRect(const IntRect& rect, const RgbaColor&, int32_t mode) override {
    fills.push_back(rect);
    modes.push_back(mode);
  }
  std::vector<IntRect> fills;
  std::vector<int32_t> modes;
};

TEST(ImageTest, CelGeometryTruncates) {
  // The size is set by the derived classes.
  struct Sized : Image {
    Sized(int32_t w, int32_t h) {
      mWidth = w;
      mHeight = h;
    }
  } sized(100, 60);
  sized.SetCelColumns(3);
  sized.SetCelRows(2);
  // 100 / 3 is cut to 33, so three cels cover 99 pixels and the last pixel column belongs to no
  // cel.
  EXPECT_EQ(sized.GetCelWidth(), 33);
  EXPECT_EQ(sized.GetCelHeight(), 30);
  // Column 2 starts at 2 * 33 = 66 and row 1 at 1 * 30 = 30.
  EXPECT_EQ(sized.GetCelRect(2, 1), IntRect(66, 30, 33, 30));
  EXPECT_EQ(sized.GetCelRect(5, 0), IntRect(165, 0, 33, 30));  // beyond the grid: outside the image
  sized.SetCelColumns(0);                                        // bad data must not divide by zero
  EXPECT_EQ(sized.GetCelWidth(), 0);
}

TEST(ImageTest, DrawRectIsFourFills) {
  RecordingImage image;
  image.DrawRect(IntRect(5, 5, 0, 0), gColorWhite, 1);
  // The horizontal fills are width + 1 long and the vertical ones height - 1, so a zero-size
  // rectangle hands FillRect a height of 0 - 1 = -1.
  EXPECT_EQ(image.fills, std::vector<IntRect>({IntRect(5, 5, 1, 1), IntRect(5, 5, 1, 1), IntRect(5, 6, 1, -1),
                                               IntRect(5, 6, 1, -1)}));
  image.fills.clear();
  image.DrawRect(IntRect(1, 2, 10, 4), gColorWhite, 0);
  // The far edges lie at 1 + 10 = 11 and 2 + 4 = 6. The sides cover only rows 3 to 5, between the
  // two horizontal fills, so no corner is filled twice.
  EXPECT_EQ(image.fills, std::vector<IntRect>({IntRect(1, 2, 11, 1), IntRect(1, 6, 11, 1), IntRect(1, 3, 1, 3),
                                               IntRect(11, 3, 1, 3)}));
}

TEST(ImageTest, ScanLinesAreOneFillPerSpan) {
  RecordingImage image;
  // A span reads as y, x, width: {4, 1, 3} becomes the rectangle (1, 4, 3, 1).
  const ScanSpan spans[] = {{4, 1, 3}, {5, 0, 7}};
  image.FillScanLines(spans, 2, gColorBlack, 1);
  EXPECT_EQ(image.fills, std::vector<IntRect>({IntRect(1, 4, 3, 1), IntRect(0, 5, 7, 1)}));
  EXPECT_EQ(image.modes, std::vector<int32_t>({1, 1}));
  image.fills.clear();
  image.FillScanLines(spans, 0, gColorBlack, 0);
  image.FillScanLines(spans, -3, gColorBlack, 0);
  EXPECT_TRUE(image.fills.empty());
}

TEST(ImageTest, EmptyImageIgnoresDrawing) {
  EXPECT_EQ(gEmptyImage.GetWidth(), 0);
  EXPECT_EQ(gEmptyImage.GetHeight(), 0);
  const IntPoint points[3] = {{0, 0}, {5, 0}, {0, 5}};
  EXPECT_FALSE(gEmptyImage.FillPolygon(points, 3, IntRect(0, 0, 10, 10), gColorWhite, 0, 0, 0));
  gEmptyImage.FillRect(IntRect(0, 0, 10, 10), gColorWhite, 0);
  gEmptyImage.DrawLine(0, 0, 10, 10, gColorWhite, 0);
  gEmptyImage.Blit(&gEmptyImage, 0, 0, IntRect(0, 0, 1, 1), gColorWhite, 0);
  // Stays last, so that it covers all the drawing calls above.
  EXPECT_FALSE(gEmptyImage.IsDrawn());
}

TEST(ImageTest, CopyKeepsGridAndAnimationButNotPath) {
  RecordingImage image;
  image.SetFilePath("images/door.png");
  image.SetCelRows(4);
  image.SetCelColumns(2);
  image.SetDrawn(true);
  auto animation = std::make_unique<ImageAnimation>();
  animation->mType = ImageAnimation::kLoop;
  animation->mPerFrameDelays = {1, 2, 3};
  image.SetAnimation(std::move(animation));

  // Copies only the Image part of the recorder, through the copy constructor.
  Image copy(image);
  EXPECT_EQ(copy.GetFilePath(), "");
  EXPECT_FALSE(copy.IsDrawn());
  EXPECT_EQ(copy.GetCelRows(), 4);
  EXPECT_EQ(copy.GetCelColumns(), 2);
  ASSERT_NE(copy.GetAnimation(), nullptr);
  // Different pointers with equal contents: the copy has its own animation object, so changing one
  // image's animation leaves the other's alone.
  EXPECT_NE(copy.GetAnimation(), image.GetAnimation());
  EXPECT_EQ(copy.GetAnimation()->mPerFrameDelays, std::vector<int32_t>({1, 2, 3}));

  RecordingImage target;
  target.SetFilePath("keep.png");
  image.CopyAttributesTo(&target);
  EXPECT_EQ(target.GetCelRows(), 4);
  EXPECT_EQ(target.GetFilePath(), "keep.png");
  ASSERT_NE(target.GetAnimation(), nullptr);
  EXPECT_EQ(target.GetAnimation()->mType, ImageAnimation::kLoop);

  RecordingImage plain;
  // A source without an animation removes the one the target got above; it does not leave it in
  // place.
  plain.CopyAttributesTo(&target);
  EXPECT_EQ(target.GetAnimation(), nullptr);
}

TEST(ImageAnimationTest, PingPongFrameMaps) {
  struct Case {
    int32_t frames;
    std::vector<int32_t> map;
    int32_t frameCount;
  };
  // With two or more frames the map runs up and then back down to 1, leaving out the final 0
  // because the next round starts with it. That gives 2 * n - 2 entries, so 4 frames give 6. With
  // one or no frame the map stays empty and the count is 1.
  const Case cases[] = {
      {1, {}, 1},
      {2, {0, 1}, 2},
      {4, {0, 1, 2, 3, 2, 1}, 6},
      {5, {0, 1, 2, 3, 4, 3, 2, 1}, 8},
      {0, {}, 1},
  };
  for (const Case& c : cases) {
    ImageAnimation a;
    a.mType = ImageAnimation::kPingPong;
    a.mFrameDelay = 10;
    a.Prepare(c.frames, 0, 0);
    EXPECT_EQ(a.mFrameMap, c.map) << c.frames;
    EXPECT_EQ(a.mFrameCount, c.frameCount) << c.frames;
    EXPECT_EQ(a.mTotalTime, c.frameCount * 10) << c.frames;
  }
}

TEST(ImageAnimationTest, BeginAndEndDelays) {
  ImageAnimation a;
  a.mType = ImageAnimation::kOnce;
  a.mFrameDelay = 100;
  a.Prepare(3, 500, 0);
  // The begin delay replaces the first frame's delay instead of adding to it: 500 + 100 + 100 =
  // 700.
  EXPECT_EQ(a.mPerFrameDelays, std::vector<int32_t>({500, 100, 100}));
  EXPECT_EQ(a.mTotalTime, 700);

  ImageAnimation plain;
  plain.mFrameDelay = 100;
  plain.Prepare(3, 0, 0);
  EXPECT_TRUE(plain.mPerFrameDelays.empty());
  EXPECT_EQ(plain.mTotalTime, 300);

  ImageAnimation both;
  both.mFrameDelay = 0;  // becomes 1
  // Five delays for three frames: the surplus is cut off, -2 becomes 1, and the end delay 40
  // replaces the last one kept, so the total is 7 + 1 + 40 = 48.
  both.mPerFrameDelays = {7, -2, 0, 0, 9};
  both.Prepare(3, 0, 40);
  EXPECT_EQ(both.mFrameDelay, 1);
  EXPECT_EQ(both.mPerFrameDelays, std::vector<int32_t>({7, 1, 40}));
  EXPECT_EQ(both.mTotalTime, 48);
}

TEST(ImageAnimationTest, GivenFrameMapSetsTheFrameCount) {
  ImageAnimation a;
  a.mType = ImageAnimation::kLoop;
  // A map that is already filled in wins over the number of frames: five entries for four frames
  // count as five steps.
  a.mFrameMap = {3, 1, 2, 0, 0};
  a.Prepare(4, 0, 0);
  EXPECT_EQ(a.mFrameCount, 5);
  EXPECT_EQ(a.mTotalTime, 5);
}

}  // namespace
}  // namespace Orvo
