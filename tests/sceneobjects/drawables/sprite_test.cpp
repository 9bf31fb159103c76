// The sprite: sheet cells and their stepping, cells beyond the grid, clip
// rectangles, pixel-exact hits, random opaque points and texture changes.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "DrawablesTestSupport.h"
#include "render/graphics/Graphics.h"
#include "scene/model/SceneRandom.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo::test {
namespace {

// A sprite showing cell (column, row) of the image, on a quad of the cell's
// size centred on the origin.
struct SpriteFixture {
  explicit SpriteFixture(std::unique_ptr<MemoryImage> picture, int32_t columns = 1, int32_t rows = 1)
      : image(std::move(picture)), sprite(nullptr, true) {
    image->SetCelColumns(columns);
    image->SetCelRows(rows);
    first = AddKey<SceneSpriteKey>(sprite, 0);
    sprite.SetImage(image.get());
  }
  void ShowCell(int32_t column, int32_t row) {
    first->mCellColumn = column;
    first->mCellRow = row;
    ShowFirstKey(sprite);
  }

  std::unique_ptr<MemoryImage> image;
  SceneSprite sprite;
  SceneSpriteKey* first;
};

uint32_t ColumnColour(int32_t x, int32_t) { return 0xFF000000u | static_cast<uint32_t>(x / 10 * 40); }

TEST(SpriteKey, CellAndClipAttributes) {
  SceneSpriteKey key;
  EXPECT_TRUE(key.SetAttribute("texture_cell", "3; 2"));
  EXPECT_EQ(key.mCellColumn, 3);
  EXPECT_EQ(key.mCellRow, 2);
  EXPECT_TRUE(key.SetAttribute("texture_cell", "4 ;;1"));
  EXPECT_EQ(key.mCellColumn, 4);
  EXPECT_TRUE(key.SetAttribute("clip_rect", "1; 2; 30; 40"));
  EXPECT_EQ(key.mClipRect, IntRect(1, 2, 30, 40));
  // Too few numbers store nothing; a bad one stores 0 and stops.
  EXPECT_FALSE(key.SetAttribute("clip_rect", "5; 6; 7"));
  EXPECT_EQ(key.mClipRect, IntRect(1, 2, 30, 40));
  EXPECT_FALSE(key.SetAttribute("texture_cell", "9; x"));
  EXPECT_EQ(key.mCellColumn, 9);
  EXPECT_EQ(key.mCellRow, 0);
  EXPECT_TRUE(key.SetAttribute("quad", "0 0 1 0 1 1 0 1"));
}

TEST(Sprite, KeySegmentStepsThroughEveryCell) {
  SpriteFixture f(MakeImage(50, 10, ColumnColour), 5);
  auto* last = AddKey<SceneSpriteKey>(f.sprite, 4);
  last->mCellColumn = 4;
  last->mQuad = f.first->mQuad;
  ShowFirstKey(f.sprite);
  ASSERT_TRUE(f.sprite.mPlayer.Play(false));
  std::vector<int32_t> shown;
  for (int i = 0; i < 50; ++i) {
    if (shown.empty() || shown.back() != f.sprite.mCellColumn) shown.push_back(f.sprite.mCellColumn);
    EXPECT_EQ(f.sprite.mSourceRect, IntRect(f.sprite.mCellColumn * 10, 0, 10, 10));
    Tick(f.sprite);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(Sprite, CellsBeyondTheGridStayInsideTheImage) {
  struct Case {
    int32_t width, columns, column, row;
    IntRect want;
  };
  const Case cases[] = {
      {40, 4, 3, 0, IntRect(30, 0, 10, 10)},
      {40, 4, 4, 0, IntRect()},            // one cell past the last
      {40, 4, -1, 0, IntRect()},           // before the first
      {40, 4, 0, 1, IntRect()},            // a row below the image
      {40, 4, 2000000000, 0, IntRect()},   // far beyond, no overflow
      {43, 4, 4, 0, IntRect(40, 0, 3, 10)},  // the remainder column is image
  };
  for (const Case& c : cases) {
    SpriteFixture f(MakeImage(c.width, 10, ColumnColour), c.columns);
    f.ShowCell(c.column, c.row);
    EXPECT_EQ(f.sprite.mSourceRect, c.want) << c.column << ", " << c.row;
  }
}

TEST(Sprite, CellBeyondTheGridDrawsNothing) {
  SpriteFixture f(MakeImage(40, 10, [](int32_t, int32_t) { return 0xFFFF0000u; }), 4);
  f.sprite.mBaseTransform.mPosition = ScenePoint(20, 20);
  f.ShowCell(4, 0);
  auto target = MakeImage(40, 40, [](int32_t, int32_t) { return 0xFF000000u; });
  Graphics g(target.get());
  f.sprite.Draw(g);
  for (size_t p = 0; p < target->GetPixelCount(); ++p) ASSERT_EQ(target->GetBits()[p], 0xFF000000u) << p;
  // The last cell inside the grid draws (red, through the white tint).
  f.ShowCell(3, 0);
  f.sprite.Draw(g);
  EXPECT_GE(target->GetBits()[20 * 40 + 20] & 0x00FF0000u, 0x00FE0000u);
}

TEST(Sprite, ClipRectangleShowsPartOfTheCell) {
  SpriteFixture f(MakeImage(40, 10, ColumnColour), 2);
  f.sprite.mClip = true;
  f.first->mClipRect = IntRect(0, 0, 10, 10);
  f.ShowCell(1, 0);
  // The left half of cell 1 on the left half of its 20 x 10 quad.
  EXPECT_EQ(f.sprite.mSourceRect, IntRect(20, 0, 10, 10));
  EXPECT_FLOAT_EQ(f.sprite.mClipQuad.mCorners[0].mX, -10.0f);
  EXPECT_FLOAT_EQ(f.sprite.mClipQuad.mCorners[1].mX, 0.0f);
  EXPECT_FLOAT_EQ(f.sprite.mClipQuad.mCorners[2].mY, 5.0f);
  // A clip rectangle that misses the cell collapses the quad.
  f.first->mClipRect = IntRect(30, 0, 10, 10);
  f.ShowCell(0, 0);
  EXPECT_EQ(f.sprite.mSourceRect.mWidth, 0);
  EXPECT_FLOAT_EQ(f.sprite.mClipQuad.mCorners[0].mX, f.sprite.mClipQuad.mCorners[1].mX);
}

TEST(Sprite, WithoutATextureDrawsNothingAndIsNeverHit) {
  SceneSprite sprite(nullptr, true);
  AddKey<SceneSpriteKey>(sprite, 0)->mQuad.SetCentered(20, 20);
  ShowFirstKey(sprite);
  EXPECT_FALSE(sprite.SetAttribute("texture_clip", "1"));
  EXPECT_TRUE(sprite.mClip);
  EXPECT_TRUE(sprite.SetAttribute("texture", "NOT_LOADED"));
  EXPECT_EQ(sprite.mImage, nullptr);
  auto target = MakeImage(8, 8, [](int32_t, int32_t) { return 0xFF000000u; });
  Graphics g(target.get());
  sprite.Draw(g);
  EXPECT_EQ(target->GetBits()[0], 0xFF000000u);
  for (int32_t y = -12; y <= 12; y += 3)
    for (int32_t x = -12; x <= 12; x += 3) EXPECT_FALSE(sprite.HitTest(x, y));
}

TEST(SpriteHit, AlphaOneHitsAlphaZeroMisses) {
  // Left half alpha 1, right half alpha 0, all black otherwise.
  SpriteFixture f(MakeImage(4, 4, [](int32_t x, int32_t) { return x < 2 ? 0x01000000u : 0x00FFFFFFu; }));
  f.ShowCell(0, 0);
  // The local origin is the centre of the picture: pixel (2, 2).
  EXPECT_TRUE(f.sprite.HitTest(-2, -2));
  EXPECT_TRUE(f.sprite.HitTest(-1, 1));
  EXPECT_FALSE(f.sprite.HitTest(0, 0));
  EXPECT_FALSE(f.sprite.HitTest(1, -2));
  EXPECT_FALSE(f.sprite.HitTest(-3, 0));
  EXPECT_FALSE(f.sprite.HitTest(2, 0));
}

// A point close to the far edge of the source rectangle rounds onto the
// next pixel: that pixel lies outside the rectangle and never counts.
TEST(SpriteHit, RoundedPixelAtTheEdgeOfAFourByFourSheet) {
  struct Case {
    const char* what;
    int32_t columns, rows, column, row;
    float shiftX, shiftY;  // sprite position: local = scene point - shift
    int32_t x, y;
    bool hit;
  };
  // Opaque at the first pixel of the second row, in the third column and in
  // the third row: what a read past an edge would find.
  auto sheet = [](int32_t x, int32_t y) {
    return (x == 0 && y == 1) || x == 2 || y == 2 ? 0xFF00FF00u : 0x00000000u;
  };
  const Case cases[] = {
      // Whole sheet, origin at pixel (2, 2): x = 2 gives 3.6, rounded 4,
      // past the end of the row (the next row's first pixel is opaque).
      {"right edge of the sheet", 1, 1, 0, 0, 0.4f, 0.0f, 2, -2, false},
      {"rounds onto the opaque third column", 1, 1, 0, 0, 0.4f, 0.0f, 0, -2, true},
      // Cell (0, 0) of a 2 x 2 grid, origin at pixel (1, 1): 1.6 rounds
      // onto the next cell's column and onto the next row of cells.
      {"right edge of a cell", 2, 2, 0, 0, 0.4f, 0.0f, 1, -1, false},
      {"bottom edge of a cell", 2, 2, 0, 0, 0.0f, 0.4f, -1, 1, false},
      {"inside the cell", 2, 2, 0, 0, 0.0f, 0.0f, -1, 0, true},
      // Rounding below the first pixel stays out as well.
      {"left edge of the sheet", 1, 1, 0, 0, 0.6f, 0.0f, -2, -1, false},
  };
  for (const Case& c : cases) {
    SpriteFixture f(MakeImage(4, 4, sheet), c.columns, c.rows);
    f.sprite.mBaseTransform.mPosition = ScenePoint(c.shiftX, c.shiftY);
    f.ShowCell(c.column, c.row);
    EXPECT_EQ(f.sprite.HitTest(c.x, c.y), c.hit) << c.what;
  }
}

TEST(SpriteRandomPoint, FindsTheOnlyOpaquePixel) {
  SpriteFixture f(MakeImage(9, 6, [](int32_t x, int32_t y) { return x == 7 && y == 1 ? 0x80FFFFFFu : 0u; }));
  f.ShowCell(0, 0);
  for (int i = 0; i < 5; ++i) {
    ScenePoint p;
    ASSERT_TRUE(f.sprite.GetRandomPoint(&p));
    EXPECT_FLOAT_EQ(p.mX, 7 - 4);
    EXPECT_FLOAT_EQ(p.mY, 1 - 3);
  }
  SpriteFixture clear(MakeImage(5, 5, [](int32_t, int32_t) { return 0x00FFFFFFu; }));
  ScenePoint p;
  EXPECT_FALSE(clear.sprite.GetRandomPoint(&p));
}

TEST(SpriteRandomPoint, WithoutAnImageFallsInsideTheQuad) {
  SceneSprite sprite(nullptr, true);
  AddKey<SceneSpriteKey>(sprite, 0)->mQuad.SetCentered(20, 10);
  ShowFirstKey(sprite);
  gEffectRandomSeed = 125423;
  ScenePoint p;
  ASSERT_TRUE(sprite.GetRandomPoint(&p));
  // The first two draws of the seed are 16401 and then 29573.
  EXPECT_NEAR(p.mX, -10 + 20 * 16401 / 32768.0f, 1e-4);
  EXPECT_NEAR(p.mY, -5 + 10 * 29573 / 32768.0f, 1e-4);
}

TEST(SpriteTexture, ChangesByNameAndByImage) {
  ScopedGameCache cache;
  cache.host.images["sheet.png"] = MakeImage(80, 20, ColumnColour);
  cache.Load("<Image id=\"SHEET\" path=\"sheet.png\" cols=\"4\"/>");
  SceneSprite sprite(nullptr, true);
  auto* first = AddKey<SceneSpriteKey>(sprite, 0);
  first->mCellColumn = 2;
  first->mQuad.SetCentered(7, 7);
  sprite.SetTexture("SHEET");
  ASSERT_NE(sprite.mImage, nullptr);
  // Four columns: the quad is a quarter of the image wide.
  EXPECT_FLOAT_EQ(sprite.mQuad.mCorners[0].mX, -10.0f);
  EXPECT_FLOAT_EQ(sprite.mQuad.mCorners[2].mX, 10.0f);
  EXPECT_FLOAT_EQ(sprite.mQuad.mCorners[2].mY, 10.0f);
  EXPECT_EQ(first->mCellColumn, 0);
  EXPECT_EQ(sprite.mSourceRect, IntRect(0, 0, 20, 20));
  // The empty name drops the image and keeps the quad.
  sprite.SetTexture("");
  EXPECT_EQ(sprite.mImage, nullptr);
  EXPECT_FLOAT_EQ(first->mQuad.mCorners[2].mX, 10.0f);
  // An image of odd size is centred the same way.
  auto odd = MakeImage(5, 3, ColumnColour);
  sprite.SetImage(odd.get());
  EXPECT_FLOAT_EQ(sprite.mQuad.mCorners[0].mX, -2.5f);
  EXPECT_FLOAT_EQ(sprite.mQuad.mCorners[2].mY, 1.5f);
  EXPECT_TRUE(sprite.mTextureName.empty());
}

TEST(SpriteTexture, MissingAtLoadIsFoundWhenResourcesAreBound) {
  ScopedGameCache cache;
  SceneSprite sprite(nullptr, true);
  EXPECT_TRUE(sprite.SetAttribute("texture", "LATE"));
  EXPECT_EQ(sprite.mImage, nullptr);
  cache.host.images["late.png"] = MakeImage(4, 4, ColumnColour);
  cache.Load("<Image id=\"LATE\" path=\"late.png\"/>");
  sprite.ResolveResources();
  EXPECT_NE(sprite.mImage, nullptr);
}

}  // namespace
}  // namespace Orvo::test
