/*
 * Pins the edge cases of the small value types: how RgbaColor packs into and unpacks from one
 * 32-bit word, and what rectangles return when they overlap, touch or lie apart.
 */
#include <gtest/gtest.h>

#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"
#include "render/image/TexVertex.h"

namespace Orvo {
namespace {

TEST(RgbaColorTest, PackedValuesReadZeroTopByteAsOpaque) {
  struct Case {
    uint32_t packed;
    RgbaColor expected;
  };
  // A top byte of zero is read as alpha 255, so colours written without alpha come out opaque. The
  // lowest alpha a packed value can carry is therefore 1.
  const Case cases[] = {
      {0x00000000u, RgbaColor(0, 0, 0, 255)},
      {0x01000000u, RgbaColor(0, 0, 0, 1)},
      {0xFFFFFFFFu, RgbaColor(255, 255, 255, 255)},
      {0x00FF0000u, RgbaColor(255, 0, 0, 255)},
      {0x80123456u, RgbaColor(0x12, 0x34, 0x56, 0x80)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RgbaColor(c.packed), c.expected) << std::hex << c.packed;
  }
}

TEST(RgbaColorTest, ToArgbRoundTripLosesOnlyTransparency) {
  EXPECT_EQ(RgbaColor().ToArgb(), 0xFF000000u);
  EXPECT_EQ(RgbaColor(RgbaColor().ToArgb()), RgbaColor());
  // Alpha 0 packs to 0x000A141E, which unpacks as opaque; this is the one value that does not
  // survive the trip.
  EXPECT_EQ(RgbaColor(RgbaColor(10, 20, 30, 0).ToArgb()), RgbaColor(10, 20, 30, 255));
  // Out-of-range members spill into the neighbouring byte.
  EXPECT_EQ(RgbaColor(0, 0, 256, 0).ToArgb(), 0x00000100u);
}

TEST(RgbaColorTest, WhiteAndInequality) {
  EXPECT_TRUE(RgbaColor(255, 255, 255, 255).IsOpaqueWhite());
  EXPECT_FALSE(RgbaColor(255, 255, 255, 254).IsOpaqueWhite());
  const RgbaColor c(1, 2, 3, 4);
  EXPECT_FALSE(c != c);
  EXPECT_TRUE(c != RgbaColor(1, 2, 3, 5));
  EXPECT_EQ(RgbaColor::OpaqueFrom(c), RgbaColor(1, 2, 3, 255));
}

TEST(TexVertexTest, DefaultHasNoColour) { EXPECT_EQ(TexVertex().color, 0u); }

TEST(IntRectTest, IntersectionTable) {
  struct Case {
    IntRect a, b, expected;
  };
  // In the last case x + width passes the int32_t maximum, so the right edge needs wider
  // arithmetic. The overlap ends at 2147483647, which leaves a width of 47.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},  // touching edge: width 0 kept
      {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},   // apart: all zero
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
      {{2147483600, 0, 100, 1}, {0, 0, 2147483647, 1}, {2147483600, 0, 47, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Intersection(c.b), c.expected);
    // The order of the two rectangles must not matter.
    EXPECT_EQ(c.b.Intersection(c.a), c.expected);
  }
}

TEST(RealRectTest, IntersectionEmptyWhenApart) {
  EXPECT_EQ(RealRect(0, 0, 1, 1).Intersection(RealRect(0.5, 0.5, 1, 1)), RealRect(0.5, 0.5, 0.5, 0.5));
  // Touching keeps the position and the height with width 0, whereas rectangles apart give the
  // default one.
  EXPECT_EQ(RealRect(0, 0, 1, 1).Intersection(RealRect(1, 0, 1, 1)), RealRect(1, 0, 0, 1));
  EXPECT_EQ(RealRect(0, 0, 1, 1).Intersection(RealRect(2, 0, 1, 1)), RealRect());
}

}  // namespace
}  // namespace Orvo
