// Drawing effect sprites into memory: the sprite's colour times the scene's
// tint (compared with the image drawn directly in that colour), the scene
// matrix placing the sprites, the pool's draw mode put back to normal, and
// the debris glint: an additive white pass inside the glint window only,
// untouched by the tint.

#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "minigames/effects/EffectSpritePool.h"
#include "render/graphics/Graphics.h"

namespace Orvo::mgeffects_test {
namespace {

uint32_t PixelAt(MemoryImage& image, int32_t x, int32_t y) { return image.GetBits()[y * image.GetWidth() + x]; }

// A 64 x 64 black frame with one 8 x 8 white sprite centred at (20, 20).
struct Frame {
  Frame() {
    pool.Init(2);
    sprite = pool.Take();
    sprite->flags = kEffectAlive;
    sprite->kind = EffectKind::kDebris;
    sprite->image = white.get();
    sprite->x = 20;
    sprite->y = 20;
    sprite->UpdateTransform();
  }
  std::unique_ptr<MemoryImage> target = MakeImage(64, 64, 0xFF000000);
  std::unique_ptr<MemoryImage> white = MakeImage(8, 8);
  EffectSpritePool pool;
  EffectSprite* sprite = nullptr;
};

// The reference: the white image drawn on the same spot in one colour.
uint32_t DrawnDirectly(const RgbaColor& color) {
  Frame f;
  Graphics g(f.target.get());
  g.SetColorizeImages(true);
  g.SetColor(color);
  SceneQuad quad;
  quad.SetCentered(8, 8);
  Matrix3x3 at;
  at.SetTranslation(20, 20);
  g.DrawImageTransformed(f.white.get(), quad, at, f.white->GetCelRect(0, 0));
  return PixelAt(*f.target, 20, 20);
}

TEST(EffectSpriteDraw, ColourIsTheSpriteTimesTheTintAndTheModesComeBack) {
  struct Case {
    RgbaColor sprite;
    RgbaColor tint;
    RgbaColor expected;
  };
  const Case cases[] = {
      {RgbaColor(255, 0, 0, 255), RgbaColor(255, 255, 255, 255), RgbaColor(255, 0, 0, 255)},
      {RgbaColor(255, 255, 255, 255), RgbaColor(0, 255, 0, 255), RgbaColor(0, 255, 0, 255)},
      {RgbaColor(200, 100, 255, 255), RgbaColor(128, 255, 64, 255), RgbaColor(100, 100, 64, 255)},
      {RgbaColor(255, 255, 255, 200), RgbaColor(255, 255, 255, 128), RgbaColor(255, 255, 255, 100)},
      {RgbaColor(255, 255, 255, 255), RgbaColor(255, 255, 255, 0), RgbaColor(255, 255, 255, 0)},
  };
  for (const Case& c : cases) {
    Frame f;
    f.sprite->color = c.sprite;
    Graphics g(f.target.get());
    Matrix3x3 identity;
    f.pool.Draw(g, identity, c.tint, 0);
    EXPECT_EQ(PixelAt(*f.target, 20, 20), DrawnDirectly(c.expected));
    EXPECT_EQ(PixelAt(*f.target, 30, 20), 0xFF000000u) << "outside the 8 x 8 image";
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
  }
}

TEST(EffectSpriteDraw, TheSceneMatrixPlacesTheSprites) {
  Frame f;
  f.sprite->color = RgbaColor(255, 255, 255, 255);
  Graphics g(f.target.get());
  Matrix3x3 shift;
  shift.SetTranslation(20, 10);
  f.pool.Draw(g, shift, RgbaColor(255, 255, 255, 255), 0);
  EXPECT_NE(PixelAt(*f.target, 40, 30), 0xFF000000u);
  EXPECT_EQ(PixelAt(*f.target, 20, 20), 0xFF000000u);
}

TEST(EffectSpriteDraw, GlintAddsWhiteOnlyInsideItsWindowWhateverTheTint) {
  struct Case {
    int32_t age;
    bool glints;
  };
  // Period 1000, width 200, centre 500: the window is 400 < t < 600.
  const Case cases[] = {{100, false}, {350, false}, {450, true}, {500, true}, {550, true},
                        {650, false}, {1500, true}, {1900, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age);
    Frame f;
    f.sprite->color = RgbaColor(255, 255, 255, 255);
    DebrisMotion& d = f.sprite->debris;
    d.glintPeriod = 1000;
    d.glintWidth = 200;
    d.glintCentre = 500;
    d.age = c.age;
    Graphics g(f.target.get());
    Matrix3x3 identity;
    f.pool.DrawGlinting(g, identity, RgbaColor(0, 0, 0, 255), 0);
    const uint32_t centre = PixelAt(*f.target, 20, 20) & 0xFF;
    if (c.glints)
      EXPECT_GT(centre, 0u) << "the tinted pass is black; only the glint lights it";
    else
      EXPECT_EQ(centre, 0u);
    EXPECT_EQ(g.GetDrawMode(), 0);
  }
}

}  // namespace
}  // namespace Orvo::mgeffects_test
