// The border: frame images bound by prefix, the pieces of the standard and
// the custom layout for boxes larger and smaller than the frame images,
// missing pieces, the default wrap width, attributes and copies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "render/graphics/Graphics.h"
#include "sceneobjects/balloons/SceneBorder.h"

namespace Orvo::test {
namespace border_test {

using Piece = SceneBorder::Piece;

// The nine frame images "FRAME_LU" .. "FRAME_FILL" in the game's cache:
// corners 32 x 32, edges 16 pixels thick, fill 8 x 8; each its own colour.
struct FrameCache {
  explicit FrameCache(bool withFill = true) {
    const struct {
      const char* suffix;
      int32_t width, height;
      uint32_t colour;
    } pieces[] = {
        {"_LU", 32, 32, 0xFF100000u}, {"_RU", 32, 32, 0xFF200000u}, {"_RD", 32, 32, 0xFF300000u},
        {"_LD", 32, 32, 0xFF400000u}, {"_LF", 16, 8, 0xFF500000u},  {"_UP", 8, 16, 0xFF600000u},
        {"_RT", 16, 8, 0xFF700000u},  {"_DN", 8, 16, 0xFF800000u},  {"_FILL", 8, 8, 0xFF900000u},
    };
    std::string list;
    for (const auto& p : pieces) {
      if (!withFill && std::string(p.suffix) == "_FILL") continue;
      const std::string file = std::string("frame") + p.suffix + ".png";
      const uint32_t colour = p.colour;
      cache.host.images[file] = MakeImage(p.width, p.height, [colour](int32_t, int32_t) { return colour; });
      list += "<Image id=\"FRAME" + std::string(p.suffix) + "\" path=\"" + file + "\"/>";
    }
    cache.Load(list);
  }
  ScopedGameCache cache;
};

// A border with the quad (0, 0)-(w, h) and the given margins, frame bound.
SceneBorder* MakeBorder(ControlParent& parent, float w, float h, int32_t marginX, int32_t marginY) {
  auto* border = parent.Add(new SceneBorder(nullptr, true), "border");
  border->mTypeId = 20;
  auto* key = AddKey<SceneTextKey>(*border, 0);
  key->mQuad.mCorners[0] = FloatPoint{0, 0};
  key->mQuad.mCorners[1] = FloatPoint{w, 0};
  key->mQuad.mCorners[2] = FloatPoint{w, h};
  key->mQuad.mCorners[3] = FloatPoint{0, h};
  border->SetAttribute("_imgBaloonPrefix", "FRAME");
  border->SetAttribute("_iMarginX", std::to_string(marginX));
  border->SetAttribute("_iMarginY", std::to_string(marginY));
  border->ResolveResources();
  parent.Show();
  return border;
}

std::string Describe(const std::vector<SceneBorder::PieceRect>& pieces) {
  std::string text;
  for (const auto& p : pieces)
    text += FormatString("%d:%g,%g,%g,%g ", static_cast<int>(p.piece), p.x, p.y, p.width, p.height);
  return text;
}

TEST(BorderFrame, StandardLayoutAroundABoxLargerThanTheCorners) {
  FrameCache frame;
  ControlParent parent;
  SceneBorder* border = MakeBorder(parent, 100, 60, 10, 5);
  for (const Image* image : border->mFrameImages) EXPECT_NE(image, nullptr);
  // Outer rectangle (-10, -5)-(110, 65); inner (22, 27)-(78, 33): the fill
  // is 56 x 6.
  EXPECT_EQ(Describe(border->LayOutFrame()),
            "8:22,27,56,6 5:22,-5,56,16 7:22,49,56,16 4:-10,27,16,6 6:94,27,16,6 "
            "0:-10,-5,32,32 1:78,-5,32,32 2:78,33,32,32 3:-10,33,32,32 ");
}

TEST(BorderFrame, ABoxSmallerThanTheCornersGetsOnlyCorners) {
  FrameCache frame;
  ControlParent parent;
  SceneBorder* border = MakeBorder(parent, 20, 20, 0, 0);
  EXPECT_EQ(Describe(border->LayOutFrame()), "0:0,0,32,32 1:-12,0,32,32 2:-12,-12,32,32 3:0,-12,32,32 ");
}

TEST(BorderFrame, CustomLayoutShiftsTheEdges) {
  FrameCache frame;
  ControlParent parent;
  SceneBorder* border = MakeBorder(parent, 100, 60, 10, 5);
  border->SetAttribute("_bCustom", "yes");
  EXPECT_FALSE(border->mCustom);
  border->SetAttribute("_bCustom", "1");
  border->SetAttribute("_fOffsetHX", "2");
  border->SetAttribute("_fOffsetHY", "3");
  border->SetAttribute("_fOffsetVX", "4");
  border->SetAttribute("_fOffsetVY", "1");
  // The fill covers the outer rectangle; the bottom edge moves up by twice HY.
  EXPECT_EQ(Describe(border->LayOutFrame()),
            "8:-10,-5,120,70 5:20,-2,60,16 7:20,43,60,16 4:-6,26,16,8 6:90,26,16,8 "
            "0:-10,-5,32,32 1:78,-5,32,32 2:78,33,32,32 3:-10,33,32,32 ");
}

TEST(BorderFrame, MissingImagesAreLeftOut) {
  FrameCache frame(false);
  ControlParent parent;
  SceneBorder* border = MakeBorder(parent, 100, 60, 10, 5);
  EXPECT_EQ(border->mFrameImages[SceneBorder::kFill], nullptr);
  const auto pieces = border->LayOutFrame();
  EXPECT_EQ(pieces.size(), 8u);
  EXPECT_NE(pieces.front().piece, SceneBorder::kFill);
  // Drawing with pieces missing draws the others.
  auto target = MakeImage(160, 100, [](int32_t, int32_t) { return 0xFF000000u; });
  border->mBaseTransform.mPosition = ScenePoint(20, 20);
  parent.Show();
  Graphics g(target.get());
  border->Draw(g);
  EXPECT_PRED2(SameColour, target->GetBits()[(20 - 5 + 1) * 160 + (20 - 10 + 1)], 0xFF100000u);
  EXPECT_EQ(target->GetBits()[(20 + 30) * 160 + (20 + 50)], 0xFF000000u);
}

TEST(BorderSetUp, WrapWidthAttributesAndCopies) {
  ControlParent parent;
  SceneBorder* border = MakeBorder(parent, 100, 60, 10, 5);
  EXPECT_EQ(border->mMaxWidth, 100);
  EXPECT_TRUE(border->SetAttribute("_iMarginX", "wide"));
  EXPECT_TRUE(border->SetAttribute("_fOffsetVY", "1.5"));
  border->mMaxWidth = 40;
  border->OnInit();
  EXPECT_EQ(border->mMaxWidth, 40);
  auto* copy = dynamic_cast<SceneBorder*>(border->Clone("copy", &parent.root));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->mImagePrefix, "FRAME");
  EXPECT_EQ(copy->mMarginY, 5);
  EXPECT_FLOAT_EQ(copy->mOffsetVY, 1.5f);
}

}  // namespace border_test
}  // namespace Orvo::test
