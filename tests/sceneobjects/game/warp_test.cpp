// The warp grid: its size (never below one cell), undistorted rest positions,
// locked edges, the fade-out of the waves and the wave attributes.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/sceneobjects/drawables/DrawablesTestSupport.h"
#include "scene/model/SceneRandom.h"
#include "sceneobjects/game/SceneWarp.h"

namespace Orvo::test {
namespace {

// The quad is centred on the origin, so a size of 100 gives corners at -50 and 50. The rest
// positions used in these tests depend on that.
SceneQuad Square(float size) {
  SceneQuad q;
  q.SetCentered(size, size);
  return q;
}

// The largest vertical displacement of one point of a 100 x 100 grid over
// the steps.
float MaxSwing(WarpGrid& grid, int32_t column, int32_t row, int steps) {
  // Rows are spread evenly from -50 to 50: row 1 of 2 rests at 0. This fits only a grid built on
  // Square(100) with an identity matrix.
  const float rest = -50.0f + 100.0f * static_cast<float>(row) / static_cast<float>(grid.GetCellsY());
  float swing = 0.0f;
  for (int i = 0; i < steps; ++i) {
    // The grid itself is stepped, so a second call carries on from the time the first one reached.
    grid.Update(gColorWhite, false);
    swing = std::max(swing, std::fabs(grid.Point(column, row).mY - rest));
  }
  return swing;
}

TEST(WarpGrid, CellsOfZeroOrFewerCountAsOne) {
  struct Case {
    int32_t x, y, wantX, wantY;
  };
  // The smallest int32_t is included because negating it would overflow. The last case caps both
  // directions at once: 256 x 65 becomes 64 x 64.
  const Case cases[] = {{0, 0, 1, 1}, {-3, 4, 1, 4}, {2, -1, 2, 1}, {1, 1, 1, 1}, {5, 5, 5, 5},
                        {INT32_MIN, 0, 1, 1}, {1000000, 3, WarpGrid::kMaxCells, 3},
                        // At most 64 x 64: one frame of it stays well inside 50 ms.
                        {64, 64, 64, 64}, {256, 65, 64, 64}};
  for (const Case& c : cases) {
    WarpGrid grid{WarpWaves()};
    grid.Build(nullptr, Square(100), Matrix3x3(), c.x, c.y, gColorWhite);
    EXPECT_EQ(grid.GetCellsX(), c.wantX) << c.x;
    EXPECT_EQ(grid.GetCellsY(), c.wantY) << c.y;
    // Each cell is two triangles of three vertices: 5 x 5 cells give 50 triangles and 150
    // vertices, 64 x 64 give 8192 and 24576.
    EXPECT_EQ(grid.GetTriangleCount(), 2 * c.wantX * c.wantY);
    EXPECT_EQ(grid.GetTriangles().size(), static_cast<size_t>(6 * c.wantX * c.wantY));
  }
}

TEST(WarpGrid, WithoutWavesTheTextureLiesFlatOnTheQuad) {
  WarpWaves still;
  // A period of 0 switches the waves of that axis off; the grid's clock still runs, to 30 * 10 =
  // 300 ms.
  still.mPeriodX = 0;
  still.mPeriodY = 0;
  WarpGrid grid(still);
  grid.Build(nullptr, Square(100), Matrix3x3(), 1, 1, RgbaColor(10, 20, 30, 40));
  for (int i = 0; i < 30; ++i) grid.Update(RgbaColor(10, 20, 30, 40), false);
  EXPECT_EQ(grid.GetTime(), 300);
  // One cell: two triangles a b c and c d a over four points.
  const auto& t = grid.GetTriangles();
  // Each row holds x, y, u and v. Corners a and c appear twice, since the triangles share no
  // vertices.
  const float want[6][4] = {{-50, -50, 0, 0}, {50, -50, 1, 0}, {50, 50, 1, 1},
                            {50, 50, 1, 1},   {-50, 50, 0, 1}, {-50, -50, 0, 0}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(t[k].x, want[k][0]) << k;
    EXPECT_FLOAT_EQ(t[k].y, want[k][1]) << k;
    EXPECT_FLOAT_EQ(t[k].u, want[k][2]) << k;
    EXPECT_FLOAT_EQ(t[k].v, want[k][3]) << k;
    // The colour is packed as alpha, red, green, blue: 40 = 0x28, 10 = 0x0A, 20 = 0x14, 30 = 0x1E.
    EXPECT_EQ(t[k].color, 0x280A141Eu) << k;
  }
}

TEST(WarpGrid, LockedEdgesNeverMove) {
  struct Case {
    uint32_t locks;
    bool firstColumnStill, firstRowStill, lastRowStill;
  };
  // Left and up are locked together in the first case to show that the flags combine. The down
  // lock of the second holds only the bottom point of column 0, so that column as a whole still
  // counts as moving.
  const Case cases[] = {{kWarpLockLeft | kWarpLockUp, true, true, false}, {kWarpLockDown, false, false, true}};
  for (const Case& c : cases) {
    WarpWaves waves;
    waves.mAmplitude = ScenePoint(3, 3);
    waves.mLocks = c.locks;
    WarpGrid grid(waves);
    grid.Build(nullptr, Square(100), Matrix3x3(), 4, 4, gColorWhite);
    bool columnMoved = false, rowMoved = false, lastRowMoved = false;
    for (int i = 0; i < 200; ++i) {
      grid.Update(gColorWhite, false);
      for (int k = 0; k <= 4; ++k) {
        // The comparison is exact on purpose: a locked point has to keep its rest value and not
        // just stay near it. Four cells of 25 put row k at -50 + 25 * k.
        columnMoved |= grid.Point(0, k).mY != -50.0f + 25.0f * k;
        rowMoved |= grid.Point(k, 0).mY != -50.0f;
        lastRowMoved |= grid.Point(k, 4).mY != 50.0f;
      }
    }
    // The check works both ways: an edge without a lock must have moved at least once in the 200
    // updates.
    EXPECT_EQ(!columnMoved, c.firstColumnStill) << c.locks;
    EXPECT_EQ(!rowMoved, c.firstRowStill) << c.locks;
    EXPECT_EQ(!lastRowMoved, c.lastRowStill) << c.locks;
  }
}

TEST(WarpGrid, WavesFadeOutAfterTheirDelay) {
  WarpWaves waves;
  // A period of 400 ms fits five whole waves into the 2000 ms before the fade, so the full
  // amplitude is surely reached.
  waves.mPeriodY = 400;
  waves.mPhaseY = 0;
  waves.mAmplitude = ScenePoint(0, 5);
  waves.mAmplitudeProgressX = ScenePoint();
  waves.mAmplitudeProgressY = ScenePoint();
  waves.mFadeTime = 1000;
  waves.mFadeDelay = 2000;
  WarpGrid grid(waves);
  // With 2 x 2 cells the middle point (1, 1) rests at y = 0, so its y is the displacement itself.
  grid.Build(nullptr, Square(100), Matrix3x3(), 2, 2, gColorWhite);
  // The grid's time only moves forward, so each call covers the stretch since the previous one and
  // returns the largest swing in it. If the time has already been reached it returns 0 without a
  // step.
  auto swingUntil = [&](int32_t time) {
    float swing = 0.0f;
    while (grid.GetTime() < time) {
      grid.Update(gColorWhite, false);
      swing = std::max(swing, std::fabs(grid.Point(1, 1).mY));
    }
    return swing;
  };
  EXPECT_NEAR(swingUntil(2000), 5.0f, 0.01f);  // full waves
  const float fading = swingUntil(2600);
  EXPECT_LT(fading, 5.0f);
  EXPECT_GT(fading, 0.5f);
  // This window starts at 2600, when 600 of the 1000 ms of fading are over; 40 % of the amplitude
  // 5 is 2.
  EXPECT_LT(swingUntil(2900), 2.0f);
  // The result is dropped: the call only runs the rest of the fade, so that the last window holds
  // nothing but updates after its end.
  swingUntil(3000);
  EXPECT_FLOAT_EQ(swingUntil(4000), 0.0f);  // a still picture afterwards
}

TEST(WarpGrid, EveryFreePointSwingsUpToTheAmplitude) {
  WarpWaves waves;
  waves.mAmplitude = ScenePoint(0, 5);
  waves.mAmplitudeProgressX = ScenePoint();
  waves.mAmplitudeProgressY = ScenePoint();
  WarpGrid grid(waves);
  // Build draws the random phases from this global seed, so it has to be set first to give the
  // same grid in each run.
  gEffectRandomSeed = 125423;
  grid.Build(nullptr, Square(100), Matrix3x3(), 3, 2, gColorWhite);
  // There is one more point than cells in each direction, hence 4 x 3 points and the "<=" in both
  // loops.
  for (int32_t row = 0; row <= 2; ++row) {
    for (int32_t column = 0; column <= 3; ++column) {
      EXPECT_GE(grid.Point(column, row).mPhaseY, 0);
      EXPECT_LT(grid.Point(column, row).mPhaseY, 2000);
      EXPECT_EQ(grid.Point(column, row).mPhaseX, 0);
    }
  }
  // 400 updates are 4000 ms, one whole default period, so the point passes its peak whatever phase
  // it was given. The second call uses the period after that.
  EXPECT_NEAR(MaxSwing(grid, 2, 1, 400), 5.0f, 0.01f);
  EXPECT_NEAR(MaxSwing(grid, 0, 0, 400), 5.0f, 0.01f);
}

TEST(Warp, AttributesAndDefaults) {
  SceneWarp warp(nullptr, true);
  EXPECT_EQ(warp.mCellsX, 5);
  EXPECT_EQ(warp.mWaves.mPeriodY, 4000);
  EXPECT_EQ(warp.mWaves.mPhaseY, 2000);
  EXPECT_FLOAT_EQ(warp.mWaves.mAmplitudeProgressX.mY, 2.0f);
  EXPECT_TRUE(warp.SetAttribute("_iNumX", "0"));
  // The value is kept as written. The grid raises it to one cell when it is built, not the
  // attribute.
  EXPECT_EQ(warp.mCellsX, 0);
  EXPECT_TRUE(warp.SetAttribute("_iNumY", "junk"));  // accepted, reads 0
  EXPECT_EQ(warp.mCellsY, 0);
  EXPECT_TRUE(warp.SetAttribute("_iFadeDelay", "-20"));
  EXPECT_EQ(warp.mWaves.mFadeDelay, -20);
  EXPECT_TRUE(warp.SetAttribute("_vAmpl", "1.5, -2"));
  EXPECT_FLOAT_EQ(warp.mWaves.mAmplitude.mX, 1.5f);
  EXPECT_FLOAT_EQ(warp.mWaves.mAmplitude.mY, -2.0f);
  EXPECT_TRUE(warp.SetAttribute("_bLockLeft", "true"));
  EXPECT_TRUE(warp.SetAttribute("_bLockDown", "1"));
  // The two locks were set by separate attributes, so each has to add its bit and keep the one
  // already there.
  EXPECT_EQ(warp.mWaves.mLocks, kWarpLockLeft | kWarpLockDown);
  // Any other lock value is an attribute of no meaning here.
  EXPECT_FALSE(warp.SetAttribute("_bLockUp", "0"));
  EXPECT_EQ(warp.mWaves.mLocks, kWarpLockLeft | kWarpLockDown);
  EXPECT_TRUE(warp.SetAttribute("texture", "NONE"));
}

TEST(Warp, BuildsOnceAfterLoadingAndStepsOnlyWhileVisible) {
  SceneWarp warp(nullptr, true);
  warp.SetAttribute("_iNumX", "-2");
  warp.SetAttribute("_iNumY", "3");
  AddKey<SceneSpriteKey>(warp, 0)->mQuad = Square(60);
  ShowFirstKey(warp);
  // An update before OnLoaded has to cope with the missing grid.
  warp.UpdateTree(0.01f);
  EXPECT_EQ(warp.mGrid, nullptr);  // made at run time: no grid, no steps
  warp.OnLoaded();
  ASSERT_NE(warp.mGrid, nullptr);
  // The plain pointer stays valid only as long as the warp keeps this very grid, which the second
  // OnLoaded below is checked to do.
  WarpGrid* grid = warp.mGrid.get();
  EXPECT_EQ(grid->GetCellsX(), 1);
  EXPECT_EQ(grid->GetCellsY(), 3);
  warp.OnLoaded();
  EXPECT_EQ(warp.mGrid.get(), grid);
  Tick(warp, 3);
  // Three updates of 10 ms. The hidden updates that follow must leave this time as it is.
  EXPECT_EQ(grid->GetTime(), 30);
  warp.SetVisible(false);
  Tick(warp, 3);
  EXPECT_EQ(grid->GetTime(), 30);
}

}  // namespace
}  // namespace Orvo::test
