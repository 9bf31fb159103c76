// The attributes of a "key" element: every name, the separator styles of
// pairs and colours, and what a value that does not parse leaves behind.

#include <gtest/gtest.h>

#include "scene/animation/SceneObjectKey.h"

namespace Orvo {
namespace {

struct KeyState {
  float x, y;  // the pair the attribute names (position, center or scale)
};

TEST(SceneObjectKeyAttributeTest, PairsTakeSemicolonsAndBlanks) {
  const struct {
    const char* name;
    const char* value;
    bool result;
    KeyState expected;  // from a start of (7, 8)
  } cases[] = {
      {"position", "10; 20", true, {10, 20}},
      {"position", "10;20", true, {10, 20}},
      {"position", "10 20", true, {10, 20}},
      {"position", " ;10 ;; -20.5; 99", true, {10, -20.5f}},  // runs and extra tokens
      {"center", "-1; 2", true, {-1, 2}},
      {"scale", "0.5; 2", true, {0.5f, 2}},
      {"position", "10,20", false, {7, 8}},     // a comma separates nothing here
      {"position", "10; x", false, {10, 8}},    // the first value stays written
      {"position", "x; 10", false, {7, 8}},
      {"position", "1e3; 1", false, {7, 8}},    // no exponents
      {"scale", "", false, {7, 8}},
  };
  for (const auto& c : cases) {
    SceneObjectKey key;
    ScenePoint* pair = std::string(c.name) == "position" ? &key.mPosition
                       : std::string(c.name) == "center" ? &key.mCenter
                                                         : &key.mScale;
    *pair = {7, 8};
    EXPECT_EQ(key.SetAttribute(c.name, c.value), c.result) << c.name << "=" << c.value;
    EXPECT_FLOAT_EQ(pair->mX, c.expected.x) << c.name << "=" << c.value;
    EXPECT_FLOAT_EQ(pair->mY, c.expected.y) << c.name << "=" << c.value;
  }
}

TEST(SceneObjectKeyAttributeTest, ColoursTakeCommasAndBlanks) {
  const struct {
    const char* value;
    bool result;
    RgbaColor expected;  // from a start of (9, 9, 9, 9)
  } cases[] = {
      {"255, 128, 0, 255", true, RgbaColor(255, 128, 0, 255)},
      {"255,128,0,255", true, RgbaColor(255, 128, 0, 255)},
      {"255 128 0 64", true, RgbaColor(255, 128, 0, 64)},
      {"0x10, 1, 2, 3", true, RgbaColor(16, 1, 2, 3)},
      {"255;128;0;255", false, RgbaColor(9, 9, 9, 9)},  // one token
      {"1, 2, 3", false, RgbaColor(9, 9, 9, 9)},        // too few: nothing stored
      {"1, 2, x, 4", false, RgbaColor(1, 2, 0, 9)},     // a bad integer stores 0 and stops
  };
  for (const auto& c : cases) {
    SceneObjectKey key;
    key.mColor = RgbaColor(9, 9, 9, 9);
    EXPECT_EQ(key.SetAttribute("color", c.value), c.result) << c.value;
    EXPECT_EQ(key.mColor, c.expected) << c.value;
  }
}

TEST(SceneObjectKeyAttributeTest, NumbersAndFlags) {
  SceneObjectKey key;
  EXPECT_TRUE(key.SetAttribute("frame", "12"));
  EXPECT_EQ(key.mFrame, 12u);
  EXPECT_FALSE(key.SetAttribute("frame", "twelve"));
  EXPECT_EQ(key.mFrame, 0u);  // a bad frame is frame 0
  EXPECT_TRUE(key.SetAttribute("angle", "-1.5"));
  EXPECT_FLOAT_EQ(key.mAngle, -1.5f);
  EXPECT_FALSE(key.SetAttribute("angle", "+2"));
  EXPECT_FLOAT_EQ(key.mAngle, -1.5f);
  EXPECT_TRUE(key.SetAttribute("acc", "0.25"));
  EXPECT_FLOAT_EQ(key.mAcc, 0.25f);

  for (const char* name : {"inherit_color", "inherit_prop", "inherit"}) {
    SceneObjectKey k;
    EXPECT_TRUE(k.SetAttribute(name, "1")) << name;
    EXPECT_TRUE(k.mInherit) << name;
    EXPECT_FALSE(k.SetAttribute(name, "yes")) << name;
    EXPECT_TRUE(k.mInherit) << name;  // unchanged
  }
  EXPECT_TRUE(key.SetAttribute("visible", "0"));
  EXPECT_FALSE(key.mVisible);
  EXPECT_TRUE(key.SetAttribute("interpolation", "0"));
  EXPECT_EQ(key.mInterpolation, 0);
  EXPECT_TRUE(key.SetAttribute("interp", "1"));
  EXPECT_FALSE(key.SetAttribute("interp", "smooth"));
  EXPECT_EQ(key.mInterpolation, 0);  // a hold key
  EXPECT_FALSE(key.SetAttribute("Frame", "1"));
  EXPECT_FALSE(key.SetAttribute("colour", "1, 1, 1, 1"));

  SceneObjectKey unplaced;
  EXPECT_EQ(unplaced.mFrame, SceneObjectKey::kNoFrame);  // no "frame": after every other key
}

}  // namespace
}  // namespace Orvo
