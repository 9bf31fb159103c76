// The polygon's "quad" attribute in every separator style and on bad input,
// its key blending and its corner offsets.

#include <gtest/gtest.h>

#include "DrawablesTestSupport.h"
#include "sceneobjects/drawables/ScenePolygon.h"

namespace Orvo::test {
namespace {

// Pins down how a polygon key reads its quad from text and how the polygon turns keys into
// corners. The helper compares four corners with eight numbers in x, y order, and the tests go
// from parsing a single key, through blending two, to a polygon played in ticks. Where a polygon
// is shown, its keys and transform are set first, because ShowFirstKey computes the colours and
// matrices from them.
void ExpectQuad(const SceneQuad& q, const float (&want)[8]) {
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(q.mCorners[k].mX, want[2 * k]) << "corner " << k;
    EXPECT_FLOAT_EQ(q.mCorners[k].mY, want[2 * k + 1]) << "corner " << k;
  }
}

TEST(PolygonQuad, EverySeparatorStyleGivesTheSameQuad) {
  const float want[8] = {-50, -20, 50, -20, 50, 20, -50, 20};
  // Spaces and semicolons separate in any mix and number, a number may end in a bare point, and a
  // ninth number is ignored.
  const char* values[] = {
      "-50; -20; 50; -20; 50; 20; -50; 20",
      "-50;-20;50;-20;50;20;-50;20",
      "-50 -20 50 -20 50 20 -50 20",
      "  -50 ;; -20;  50 ; -20 ;50;20 ; -50;20;  ",
      "-50.0; -20; 50.00; -20.; 50; 20; -50; 20; 99",
  };
  for (const char* value : values) {
    ScenePolygonKey key;
    EXPECT_TRUE(key.SetAttribute("quad", value)) << value;
    ExpectQuad(key.mQuad, want);
  }
}

TEST(PolygonQuad, BadInputFailsAndKeepsWhatWasRead) {
  struct Case {
    const char* value;
    float want[8];  // from a quad of all 7
  };
  // Numbers are stored one at a time, not corner by corner: in the third row 1, 2 and 3 are kept,
  // and y of corner 1 stays 7 because the exponent form is refused. A leading plus and a comma are
  // refused too, so those rows change nothing.
  const Case cases[] = {
      // Seven numbers: corners 0 to 2 and x of corner 3 are written.
      {"1; 2; 3; 4; 5; 6; 8", {1, 2, 3, 4, 5, 6, 8, 7}},
      // A bad token stops the parse where it stands.
      {"1; 2; x; 4; 5; 6; 7; 8", {1, 2, 7, 7, 7, 7, 7, 7}},
      {"1; 2; 3; 1e3; 5; 6; 7; 8", {1, 2, 3, 7, 7, 7, 7, 7}},
      {"+1; 2; 3; 4; 5; 6; 7; 8", {7, 7, 7, 7, 7, 7, 7, 7}},
      {"1, 2, 3, 4, 5, 6, 7, 8", {7, 7, 7, 7, 7, 7, 7, 7}},
      {"", {7, 7, 7, 7, 7, 7, 7, 7}},
      {";;; ", {7, 7, 7, 7, 7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    ScenePolygonKey key;
    // The 7s mark the values the parse never reached.
    for (FloatPoint& corner : key.mQuad.mCorners) corner = FloatPoint{7, 7};
    EXPECT_FALSE(key.SetAttribute("quad", c.value)) << c.value;
    ExpectQuad(key.mQuad, c.want);
  }
}

TEST(PolygonQuad, OtherNamesGoToTheBaseKey) {
  ScenePolygonKey key;
  EXPECT_TRUE(key.SetAttribute("position", "3; 4"));
  EXPECT_FLOAT_EQ(key.mPosition.mX, 3.0f);
  // The name has to match in full; "quads" is known to neither the polygon key nor its base.
  EXPECT_FALSE(key.SetAttribute("quads", "1 2 3 4 5 6 7 8"));
}

TEST(PolygonKey, CopyResetAndBlend) {
  ScenePolygonKey a;
  ScenePolygonKey b;
  ASSERT_TRUE(a.SetAttribute("quad", "-10 -10 10 -10 10 10 -10 10"));
  ASSERT_TRUE(b.SetAttribute("quad", "-30 -20 30 -20 30 20 -30 20"));
  ScenePolygonKey mid;
  // Half way between -10 and -30 is -20, and between -10 and -20 it is -15.
  mid.Interpolate(a, b, 0.5f);
  const float half[8] = {-20, -15, 20, -15, 20, 15, -20, 15};
  ExpectQuad(mid.mQuad, half);
  ScenePolygonKey copy;
  // The frame is the key's own place in the animation, so copying another key's values must leave
  // it at 9.
  copy.mFrame = 9;
  ASSERT_TRUE(copy.CopyFrom(&b));
  EXPECT_EQ(copy.mFrame, 9u);
  ExpectQuad(copy.mQuad, {-30, -20, 30, -20, 30, 20, -30, 20});
  copy.Reset();
  ExpectQuad(copy.mQuad, {0, 0, 0, 0, 0, 0, 0, 0});
}

TEST(Polygon, KeysSetTheQuadAndOffsetsShowFromTheNextKey) {
  ScenePolygon polygon(nullptr, true);
  auto* first = AddKey<ScenePolygonKey>(polygon, 0);
  auto* last = AddKey<ScenePolygonKey>(polygon, 10);
  ASSERT_TRUE(first->SetAttribute("quad", "-10 -10 10 -10 10 10 -10 10"));
  ASSERT_TRUE(last->SetAttribute("quad", "-30 -30 30 -30 30 30 -30 30"));
  ShowFirstKey(polygon);
  ExpectQuad(polygon.GetLocalQuad(), {-10, -10, 10, -10, 10, 10, -10, 10});

  // Half-way through the segment the quad has grown half-way.
  polygon.SetCornerOffsets(1, 2, 3, 4, 5, 6, 7, 8);
  // The offsets are stored but not yet in the quad; they come in when the player next applies the
  // keys.
  ExpectQuad(polygon.GetLocalQuad(), {-10, -10, 10, -10, 10, 10, -10, 10});
  ASSERT_TRUE(polygon.mPlayer.Play(false));
  // Ten frames of 0.1 s make the segment 1 s long, so 50 ticks reach its middle. A corner moves 20
  // units in 100 ticks, 0.2 a tick, and the tolerance of 0.3 therefore allows for one tick of
  // difference.
  Tick(polygon, 50);
  const SceneQuad q = polygon.GetLocalQuad();
  EXPECT_NEAR(q.mCorners[0].mX, -20 + 1, 0.3f);
  EXPECT_NEAR(q.mCorners[2].mY, 20 + 6, 0.3f);
  // At 1.1 s the last key holds, and each corner is that key plus its offset: -30 + 1 = -29, -30 +
  // 2 = -28.
  Tick(polygon, 60);
  ExpectQuad(polygon.GetLocalQuad(), {-29, -28, 33, -26, 35, 36, -23, 38});
}

TEST(Polygon, PlacedAndWorldQuads) {
  ScenePolygon polygon(nullptr, true);
  ASSERT_TRUE(AddKey<ScenePolygonKey>(polygon, 0)->SetAttribute("quad", "-2 -1 2 -1 2 1 -2 1"));
  polygon.mBaseTransform.mPosition = ScenePoint(100, 50);
  polygon.mBaseTransform.mScale = ScenePoint(2, 3);
  ShowFirstKey(polygon);
  // The placed quad takes only the position: -2 + 100 = 98.
  ExpectQuad(polygon.GetPlacedQuad(), {98, 49, 102, 49, 102, 51, 98, 51});
  // The world quad is scaled too: -2 * 2 + 100 = 96 and -1 * 3 + 50 = 47.
  ExpectQuad(polygon.GetWorldQuad(), {96, 47, 104, 47, 104, 53, 96, 53});
}

TEST(Polygon, CloneCopiesQuadAndOffsets) {
  ScenePolygon polygon(nullptr, true);
  polygon.mTypeId = 4;
  ASSERT_TRUE(AddKey<ScenePolygonKey>(polygon, 0)->SetAttribute("quad", "0 0 4 0 4 4 0 4"));
  ShowFirstKey(polygon);
  polygon.SetCornerOffsets(1, 1, 1, 1, 1, 1, 1, 1);
  std::unique_ptr<SceneObject> clone(polygon.Clone("copy", nullptr));
  auto* copy = dynamic_cast<ScenePolygon*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ExpectQuad(copy->mQuad, {0, 0, 4, 0, 4, 4, 0, 4});
  // The last of the eight offsets stands for all of them, as each was set to 1.
  EXPECT_FLOAT_EQ(copy->mCornerOffsets[3].mY, 1.0f);
}

}  // namespace
}  // namespace Orvo::test
