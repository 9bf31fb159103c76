// Keys and animations: blending, easing, copies, the key map with its
// recycle list, shared keys between copied animations, and the animation's
// attributes.

#include <gtest/gtest.h>

#include <memory>

#include "scene/animation/SceneAnimation.h"
#include "scene/animation/SceneObjectKey.h"
#include "scene/model/SceneObject.h"
#include "tests/scene/SceneTestObjects.h"

namespace Orvo {
namespace {

TEST(SceneObjectKeyTest, NewKeysAndReset) {
  // The argument false selects another way of building the key, and the frame is the one field the
  // test relies on after it.
  SceneObjectKey raw(false);
  EXPECT_EQ(raw.mFrame, SceneObjectKey::kNoFrame);
  SceneObjectKey key;
  EXPECT_EQ(key.mFrame, 0xFFFFFFFFu);
  EXPECT_EQ(key.mColor, RgbaColor(255, 255, 255, 255));
  EXPECT_EQ(key.mInterpolation, 1);
  EXPECT_FLOAT_EQ(key.mAcc, 0.5f);
  key.mFrame = 7;
  key.mPosition = {1, 2};
  key.mVisible = false;
  key.Reset();
  EXPECT_EQ(key.mFrame, 7u);  // the reset keeps the frame
  EXPECT_EQ(key.mPosition.mX, 0);
  EXPECT_TRUE(key.mVisible);

  // A key's frame is its place in the timeline and not part of its pose, so CopyFrom leaves it
  // alone just as Reset does: the copy stays at frame 3 while angle and interpolation come over
  // from frame 7.
  SceneObjectKey copy;
  copy.mFrame = 3;
  EXPECT_FALSE(copy.CopyFrom(nullptr));
  key.mAngle = 2;
  key.mInterpolation = 0;
  EXPECT_TRUE(copy.CopyFrom(&key));
  EXPECT_EQ(copy.mFrame, 3u);
  EXPECT_EQ(copy.mAngle, 2);
  EXPECT_EQ(copy.mInterpolation, 0);
}

TEST(SceneObjectKeyTest, InterpolateBlendsAndKeepsTheCentreAndFlagsOfA) {
  SceneObjectKey a;
  SceneObjectKey b;
  a.mFrame = 0;
  b.mFrame = 10;
  a.mPosition = {0, 10};
  b.mPosition = {100, 20};
  a.mScale = {1, 1};
  b.mScale = {3, 2};
  a.mAngle = 6.0f;
  b.mAngle = 0.2f;
  a.mColor = RgbaColor(0, 255, 10, 255);
  b.mColor = RgbaColor(255, 0, 10, 0);
  a.mInherit = true;
  b.mVisible = false;
  b.mCenter = {50, 50};
  SceneObjectKey out;
  out.mCenter = {7, 7};
  // At 0.55 the frame is 5.5 cut to 5, x is 0.55 x 100 = 55, y is 10 + 0.55 x 10 = 15.5 and the x
  // scale is 1 + 0.55 x 2 = 2.1.
  EXPECT_TRUE(out.Interpolate(a, b, 0.55f));
  EXPECT_EQ(out.mFrame, 5u);
  EXPECT_FLOAT_EQ(out.mPosition.mX, 55);
  EXPECT_FLOAT_EQ(out.mPosition.mY, 15.5f);
  EXPECT_FLOAT_EQ(out.mScale.mX, 2.1f);
  EXPECT_NEAR(out.mAngle, 6.0f - 0.55f * 5.8f, 1e-5f);  // the long way, as plain numbers
  EXPECT_EQ(out.mCenter.mX, 7);                         // not written
  EXPECT_TRUE(out.mInherit);
  EXPECT_TRUE(out.mVisible);

  out.Interpolate(a, b, 0.5f);
  // Red is 0 + 127.5, cut to 127. Green moves by -127.5, cut to -127, and ends at 128, so a rising
  // and a falling channel do not meet at the same value.
  EXPECT_EQ(out.mColor, RgbaColor(127, 128, 10, 128));  // truncated toward zero both ways
  EXPECT_EQ(LerpColor(RgbaColor(0, 0, 0, 0), RgbaColor(255, 255, 255, 255), 1.0f), RgbaColor(255, 255, 255, 255));

  // Past the end the blend extrapolates.
  out.Interpolate(a, b, 1.5f);
  // Nothing clamps the parameter: 1.5 gives frame 15 and x 150. The player depends on this when an
  // update overshoots a whole segment.
  EXPECT_EQ(out.mFrame, 15u);
  EXPECT_FLOAT_EQ(out.mPosition.mX, 150);
}

// The rows fit a mix of t squared, weighted by 1 - acc, and 2t - t squared, weighted by acc. For t
// 0.5 and acc 0.25 that is 0.75 x 0.25 + 0.25 x 0.75 = 0.375. An acc of 0.5 cancels to plain t,
// and the ends 0 and 1 stay fixed.
TEST(SceneObjectKeyTest, Easing) {
  const struct {
    float t, acc, expected;
  } cases[] = {
      {0.5f, 0.0f, 0.25f}, {0.5f, 1.0f, 0.75f}, {0.3f, 0.5f, 0.3f}, {0.9f, 0.5f, 0.9f},
      {0.0f, 1.0f, 0.0f},  {1.0f, 0.0f, 1.0f},  {0.5f, 0.25f, 0.375f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EaseParameter(c.t, c.acc), c.expected, 1e-6f) << c.t << " " << c.acc;
    SceneObjectKey a;
    SceneObjectKey b;
    a.mFrame = 0;
    b.mFrame = 100;
    b.mPosition = {1000, 0};
    SceneObjectKey out;
    // Easing bends only the parameter and the blend after it stays linear, so x must be 1000 times
    // the eased value.
    out.InterpolateEased(a, b, c.t, c.acc);
    EXPECT_NEAR(out.mPosition.mX, 1000 * c.expected, 1e-3f);
  }
}

TEST(SceneAnimationTest, KeyMapLookups) {
  std::unique_ptr<SceneObject> o(testing::MakeObject("o"));
  SceneAnimation a(o.get());
  EXPECT_EQ(a.GetFirstKey(), nullptr);
  EXPECT_EQ(a.GetLastKey(), nullptr);
  EXPECT_TRUE(a.AddKey(10));
  EXPECT_TRUE(a.AddKey(0));
  EXPECT_TRUE(a.AddKey(SceneObjectKey::kNoFrame));  // a key without "frame" sorts last
  EXPECT_FALSE(a.AddKey(10));
  EXPECT_EQ(a.GetKeyCount(), 3u);
  EXPECT_EQ(a.GetFirstKey()->mFrame, 0u);
  EXPECT_EQ(a.GetLastKey()->mFrame, SceneObjectKey::kNoFrame);
  EXPECT_EQ(a.GetKeyAt(10)->mFrame, 10u);
  EXPECT_EQ(a.GetKeyAt(5), nullptr);
  // The lookup includes the frame itself: 9 falls back to key 0, while 10 finds its own key.
  EXPECT_EQ(a.GetKeyAtOrBefore(9)->mFrame, 0u);
  EXPECT_EQ(a.GetKeyAtOrBefore(10)->mFrame, 10u);
  EXPECT_EQ(a.GetKeyAfter(0)->mFrame, 10u);
  // GetKeyAfter steps from an existing key, so frame 5 yields null although key 10 follows it. A
  // caller with an arbitrary frame has to find the key at or before it first.
  EXPECT_EQ(a.GetKeyAfter(5), nullptr);  // between keys
  EXPECT_EQ(a.GetKeyAfter(SceneObjectKey::kNoFrame), nullptr);
  a.AddKey(3);
  a.ClearKeys();
  EXPECT_EQ(a.GetKeyCount(), 0u);
  EXPECT_EQ(a.GetKeyAtOrBefore(100), nullptr);
}

TEST(SceneAnimationTest, ClearedKeysAreReusedWithTheirValues) {
  std::unique_ptr<SceneObject> o(testing::MakeObject("o"));
  SceneAnimation a(o.get());
  a.AddKey(0);
  a.AddKey(4);
  a.GetKeyAt(0)->mPosition = {1, 1};
  a.GetKeyAt(4)->mPosition = {4, 4};
  // The pointer stays usable across ClearKeys because cleared keys are set aside and not freed.
  SceneObjectKey* old4 = a.GetKeyAt(4);
  a.ClearKeys();
  EXPECT_EQ(a.GetRecycledCount(), 2u);
  // The last recycled (frame 4's) comes back first, keeping its values.
  a.AddKey(9);
  EXPECT_EQ(a.GetKeyAt(9), old4);
  // Only the frame is rewritten on reuse. Code that adds a key and expects default values must
  // reset it or set each field itself.
  EXPECT_EQ(old4->mFrame, 9u);
  EXPECT_EQ(old4->mPosition.mX, 4);
  EXPECT_EQ(a.GetRecycledCount(), 1u);
}

TEST(SceneAnimationTest, CopiesShareKeysAndOutliveEachOther) {
  std::unique_ptr<SceneObject> o(testing::MakeObject("o"));
  std::unique_ptr<SceneObject> other(testing::MakeObject("other"));
  auto a = std::make_unique<SceneAnimation>(o.get());
  a->SetId("walk");
  a->SetFrameTime(0.1f);
  a->SetLoop(true);
  a->AddKey(0);
  a->AddKey(5);
  SceneAnimation b(*a, other.get());
  EXPECT_EQ(b.GetId(), "walk");
  EXPECT_FLOAT_EQ(b.GetFrameTime(), 0.1f);
  EXPECT_TRUE(b.GetLoop());
  EXPECT_EQ(b.GetOwner(), other.get());
  // Both animations hold the same key object, so an edit through one shows in the other. The angle
  // set through a is read through b after a is gone.
  EXPECT_EQ(b.GetKeyAt(5), a->GetKeyAt(5));
  a->GetKeyAt(5)->mAngle = 1.25f;
  a.reset();
  EXPECT_EQ(b.GetKeyAt(5)->mAngle, 1.25f);  // still alive
  b.AddKey(8);
  EXPECT_EQ(b.GetKeyCount(), 3u);
}

TEST(SceneAnimationTest, Attributes) {
  std::unique_ptr<SceneObject> o(testing::MakeObject("o"));
  const struct {
    const char* name;
    const char* value;
    bool result;
    float frameTime;
    bool loop;
  } cases[] = {
      {"ftl", "0.1", true, 0.1f, false},
      {"frame_time_length", "0.5", true, 0.5f, false},
      {"ftl", "fast", true, 0.0f, false},  // unparsable: 0
      {"loop", "1", true, 0.2f, true},
      {"loop", "yes", true, 0.2f, false},
      {"loop", "0x10", true, 0.2f, true},
      {"speed", "1", false, 0.2f, false},
  };
  // Each row gets a fresh animation, so the column a row does not touch shows the default: 0.2 for
  // the frame time, false for loop. The result tells only whether the name is known; "fast" still
  // returns true and stores 0.
  for (const auto& c : cases) {
    SceneAnimation a(o.get());
    EXPECT_EQ(a.SetAttribute(c.name, c.value), c.result) << c.name << "=" << c.value;
    EXPECT_FLOAT_EQ(a.GetFrameTime(), c.frameTime) << c.name << "=" << c.value;
    EXPECT_EQ(a.GetLoop(), c.loop) << c.name << "=" << c.value;
  }
  SceneAnimation a(o.get());
  EXPECT_TRUE(a.SetAttribute("id", "open"));
  EXPECT_EQ(a.GetId(), "open");
}

}  // namespace
}  // namespace Orvo
