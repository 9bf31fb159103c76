/*
 * Checks how Graphics fills a box from a source cut into three by three pieces: corners are placed
 * once, edges and centre are repeated as tiles. The recorded blits are sorted by the part of the
 * source they read, which shows how often each piece was used. Further tests cover tiles cut at
 * the end of an edge, a source too small to have corners, and empty sources.
 */
#include <gtest/gtest.h>

#include "recording_image.h"
#include "render/graphics/Graphics.h"

namespace Orvo {
namespace {

using test::RecordingImage;
using test::SizedImage;

// Counts the blits whose source lies wholly within the given piece. Containment, not equality,
// lets a tile that was cut short still count, while a blit reaching across two pieces counts for
// neither.
int CountSource(const RecordingImage& image, const IntRect& sourceSize) {
  int n = 0;
  for (const auto& c : image.Calls("Blit")) {
    if (c.source.mWidth <= sourceSize.mWidth && c.source.mHeight <= sourceSize.mHeight && c.source.mX >= sourceSize.mX &&
        c.source.mY >= sourceSize.mY &&
        c.source.mX + c.source.mWidth <= sourceSize.mX + sourceSize.mWidth &&
        c.source.mY + c.source.mHeight <= sourceSize.mY + sourceSize.mHeight) {
      ++n;
    }
  }
  return n;
}

TEST(NineSlice, ThirtySquareSourceIntoWideBox) {
  RecordingImage image(200, 200);
  SizedImage source(30, 30);
  Graphics g(&image);
  // Taking 10 pixel corners off 100 x 40 leaves 80 x 20, which is 8 tiles across and 2 down.
  g.DrawImageBox(IntRect(10, 20, 100, 40), &source);

  // Source pieces: corners 10 x 10 at the four corners of the source.
  EXPECT_EQ(CountSource(image, IntRect(0, 0, 10, 10)), 1);
  EXPECT_EQ(CountSource(image, IntRect(20, 0, 10, 10)), 1);
  EXPECT_EQ(CountSource(image, IntRect(0, 20, 10, 10)), 1);
  EXPECT_EQ(CountSource(image, IntRect(20, 20, 10, 10)), 1);
  EXPECT_EQ(CountSource(image, IntRect(10, 0, 10, 10)), 8);   // top edge
  EXPECT_EQ(CountSource(image, IntRect(10, 20, 10, 10)), 8);  // bottom edge
  EXPECT_EQ(CountSource(image, IntRect(0, 10, 10, 10)), 2);   // left edge
  EXPECT_EQ(CountSource(image, IntRect(20, 10, 10, 10)), 2);  // right edge
  EXPECT_EQ(CountSource(image, IntRect(10, 10, 10, 10)), 16);  // centre 8 x 2
  // The total rules out blits that fit none of the nine pieces.
  EXPECT_EQ(image.calls.size(), 4u + 16u + 4u + 16u);

  // The corners land on the box's corners.
  const auto blits = image.Calls("Blit");
  // The indexes rely on the four corners being drawn first. The right one starts at 10 + 100 - 10
  // = 100, the bottom one at 20 + 40 - 10 = 50.
  EXPECT_EQ(blits[0].x, 10);
  EXPECT_EQ(blits[0].y, 20);
  EXPECT_EQ(blits[1].x, 100);
  EXPECT_EQ(blits[3].y, 50);
}

TEST(NineSlice, EdgeTilesAreCutByTheirRegion) {
  RecordingImage image(200, 200);
  SizedImage source(30, 30);
  Graphics g(&image);
  g.DrawImageBox(IntRect(0, 0, 45, 30), &source);  // top edge: 25 pixels, 3 tiles, the last cut to 5
  int top = 0;
  for (const auto& c : image.Calls("Blit")) {
    // Between the corners the top edge spans x 10..35, so both corner blits are left out of the
    // count.
    if (c.y == 0 && c.x >= 10 && c.x < 35) {
      ++top;
      EXPECT_LE(c.x + c.source.mWidth, 35);
    }
  }
  EXPECT_EQ(top, 3);
}

TEST(NineSlice, OnePixelSourceTilesTheWholeBox) {
  RecordingImage image(200, 200);
  SizedImage source(1, 1);
  Graphics g(&image);
  g.DrawImageBox(IntRect(5, 5, 4, 3), &source);
  // Corners and edges are empty; the centre pixel covers 4 x 3.
  const auto blits = image.Calls("Blit");
  ASSERT_EQ(blits.size(), 12u);
  for (const auto& c : blits) EXPECT_EQ(c.source, IntRect(0, 0, 1, 1));
}

TEST(NineSlice, EmptySourceDrawsNothing) {
  RecordingImage image(200, 200);
  SizedImage source(30, 30);
  Graphics g(&image);
  // A width of 0 or a height of -1 gives no tile that could fill the box, so such sources have to
  // be turned away.
  g.DrawImageBoxPart(IntRect(0, 0, 50, 50), IntRect(0, 0, 0, 30), &source);
  g.DrawImageBoxPart(IntRect(0, 0, 50, 50), IntRect(0, 0, 30, -1), &source);
  EXPECT_TRUE(image.calls.empty());
}

}  // namespace
}  // namespace Orvo
