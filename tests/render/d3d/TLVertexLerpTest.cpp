/*
 * Pins down the memory layout of the two vertex types and the arithmetic that blends two vertices.
 * The factor t weighs a, so interpolated fields equal b at 0 and a at 1. Position, texture
 * coordinates and colour channels are interpolated, while depth and rhw are taken from b. The
 * tests share no state; each compares the result with values worked out by hand.
 */
#include "render/d3d/TLVertex.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace Orvo {
namespace {

TEST(TLVertex, LayoutMatchesTheDeviceFormats) {
  // Four floats fill the first 16 bytes. Recorded draws are copied bytewise into this struct, so a
  // moved field would misread them.
  EXPECT_EQ(offsetof(TLVertex, diffuse), 16u);
  EXPECT_EQ(offsetof(TLVertex, specular), 20u);
  EXPECT_EQ(offsetof(TLVertex, u), 24u);
  EXPECT_EQ(offsetof(TLVertex2, u1), 24u);
  EXPECT_EQ(offsetof(TLVertex2, u2), 32u);
}

TEST(LerpTLVertex, InterpolatesEveryFieldFromBTowardsA) {
  TLVertex a{10, 20, 0.9f, 0.1f, 0xFF00FF00u, 0x10FF0000u, 1, 0.5f};
  TLVertex b{0, 0, 0.2f, 0.8f, 0x00FF0000u, 0x00000000u, 0, 0};
  TLVertex r = LerpTLVertex(a, b, 0.25f);
  EXPECT_FLOAT_EQ(r.x, 2.5f);
  EXPECT_FLOAT_EQ(r.y, 5.0f);
  EXPECT_FLOAT_EQ(r.u, 0.25f);
  EXPECT_FLOAT_EQ(r.v, 0.125f);
  EXPECT_EQ(r.z, 0.2f);    // depth is b's
  EXPECT_EQ(r.rhw, 0.8f);  // so is rhw
  // A: 0->255 at 0.25 = 63.75 -> 64; R: 255->0 = 191.25 -> 191; G: 0->255 -> 64.
  EXPECT_EQ(r.diffuse, 0x40BF4000u);
  // Specular RGB interpolated, alpha forced opaque.
  EXPECT_EQ(r.specular, 0xFF400000u);
}

TEST(LerpTLVertex, EqualColoursAreLeftAlone) {
  TLVertex a{};
  TLVertex b{};
  a.diffuse = b.diffuse = 0x12345678u;
  a.specular = b.specular = 0x00102030u;  // alpha stays 0 when not interpolated
  TLVertex r = LerpTLVertex(a, b, 0.5f);
  EXPECT_EQ(r.diffuse, 0x12345678u);
  EXPECT_EQ(r.specular, 0x00102030u);
}

TEST(LerpTLVertex, ColourRoundingTiesGoToEven) {
  struct Case {
    uint32_t a, b;
    float t;
    uint32_t expected;
  };
  const Case cases[] = {
      {0x00000001u, 0x00000000u, 0.5f, 0x00000000u},  // 0.5 -> 0
      {0x00000003u, 0x00000000u, 0.5f, 0x00000002u},  // 1.5 -> 2
      {0x00000005u, 0x00000000u, 0.5f, 0x00000002u},  // 2.5 -> 2
      {0x00000000u, 0x00000005u, 0.5f, 0x00000003u},  // 5 + round(-2.5) = 5 - 2
      {0xFF000000u, 0x00000000u, 1.0f, 0xFF000000u},
      {0xFF000000u, 0x00000000u, 0.0f, 0x00000000u},
  };
  for (const Case& c : cases) {
    TLVertex a{};
    TLVertex b{};
    a.diffuse = c.a;
    b.diffuse = c.b;
    // At a tie the direction matters: with b = 0 and a = 5 the result is 2, with b = 5 and a = 0
    // it is 3.
    EXPECT_EQ(LerpTLVertex(a, b, c.t).diffuse, c.expected) << std::hex << c.a << " " << c.b;
  }
}

TEST(LerpTLVertex, ChannelsDoNotBleedOutsideZeroToOne) {
  TLVertex a{};
  TLVertex b{};
  a.diffuse = 0x000000FFu;
  b.diffuse = 0x00000000u;
  // Unclamped, 255 * 2 = 510 is 0x1FE and would carry into green; the -255 of the next line would
  // borrow from it.
  EXPECT_EQ(LerpTLVertex(a, b, 2.0f).diffuse, 0x000000FFu);
  EXPECT_EQ(LerpTLVertex(a, b, -1.0f).diffuse, 0x00000000u);
}

TEST(LerpTLVertex2, InterpolatesBothTexturePairs) {
  TLVertex2 a{4, 8, 0.5f, 1, 0xFFFFFFFFu, 0x00FFFFFFu, 1, 2, 3, 4};
  TLVertex2 b{0, 0, 0.1f, 0.3f, 0xFFFFFFFFu, 0x00000000u, 0, 0, 1, 0};
  TLVertex2 r = LerpTLVertex2(a, b, 0.5f);
  EXPECT_FLOAT_EQ(r.x, 2);
  EXPECT_FLOAT_EQ(r.y, 4);
  EXPECT_EQ(r.z, 0.1f);
  EXPECT_EQ(r.rhw, 0.3f);
  EXPECT_FLOAT_EQ(r.u1, 0.5f);
  EXPECT_FLOAT_EQ(r.v1, 1);
  EXPECT_FLOAT_EQ(r.u2, 2);
  EXPECT_FLOAT_EQ(r.v2, 2);
  // Equal diffuse colours come back as they are, whereas the differing specular gets alpha 0xFF
  // though both inputs have 0.
  EXPECT_EQ(r.diffuse, 0xFFFFFFFFu);
  EXPECT_EQ(r.specular, 0xFF808080u);  // 127.5 -> 128
}

}  // namespace
}  // namespace Orvo
