// The warp lattice: rest positions, random phases, wave displacement,
// triangulation and drawing.

#include "sceneobjects/game/WarpGrid.h"

#include <algorithm>
#include <cmath>

#include "render/graphics/Graphics.h"
#include "scene/model/SceneRandom.h"

namespace Orvo {

namespace {

// Divides a quad into a lattice of points, sways them on sine waves and draws the cells as
// triangles. Build sizes the arrays and runs a first Update that draws the random phases without
// moving the time. Each Update puts the points back at rest before displacing them, so the waves
// never add up from step to step; the phases survive because PlacePoints does not write them.
// Triangulate then copies the points into local-space triangles, which Draw moves into the world.
constexpr float kTwoPi = 6.2831855f;
constexpr int32_t kStepMs = 10;

// sin(2 pi x n / period) for n = (offset + time) mod period in unsigned
// 32-bit arithmetic.
float Wave(uint32_t offset, int32_t time, int32_t period) {
  // The period must be positive, which DisplaceVertex checks before calling. Offset 100 at time
  // 450 with period 500 gives n = 50, a tenth of the wave, and so about 0.588.
  const uint32_t n = (offset + static_cast<uint32_t>(time)) % static_cast<uint32_t>(period);
  return std::sin(kTwoPi * static_cast<float>(n) / static_cast<float>(period));
}

}  // namespace

WarpGrid::WarpGrid(const WarpWaves& waves) : mWaves(waves) {}

void WarpGrid::Build(Image* image, const SceneQuad& quad, const Matrix3x3& matrix, int32_t cellsX, int32_t cellsY,
                     const RgbaColor& color) {
  mImage = image;
  mQuad = quad;
  mMatrix = matrix;
  // At least one cell each way, because PlacePoints divides by both counts.
  mCellsX = std::clamp(cellsX, 1, kMaxCells);
  mCellsY = std::clamp(cellsY, 1, kMaxCells);
  // Two triangles of three corners per cell: 5 by 5 cells need 150 vertices, but only 36 lattice
  // points.
  const size_t vertexCount = static_cast<size_t>(mCellsX) * static_cast<size_t>(mCellsY) * 6;
  mTriangles.assign(vertexCount, TexVertex());
  mTransformed.assign(vertexCount, TexVertex());
  mPoints.assign(static_cast<size_t>(mCellsX + 1) * static_cast<size_t>(mCellsY + 1), WarpVertex());
  mTriangleCount = 0;
  mTime = 0;
  Update(color, true);
}

void WarpGrid::PlacePoints() {
  const FloatPoint* q = mQuad.mCorners;
  const float rows = static_cast<float>(mCellsY);
  const float columns = static_cast<float>(mCellsX);
  // Corners 0 to 3 form the left edge and 1 to 2 the right. Both are walked row by row and each
  // row is divided evenly between them, so a slanted quad works too. For a quad of 100 by 50 with
  // 5 by 5 cells, column 2 of row 3 rests at (40, 30) with texture position (0.4, 0.6).
  const ScenePoint leftStep((q[3].mX - q[0].mX) / rows, (q[3].mY - q[0].mY) / rows);
  const ScenePoint rightStep((q[2].mX - q[1].mX) / rows, (q[2].mY - q[1].mY) / rows);
  ScenePoint left = q[0];
  ScenePoint right = q[1];
  WarpVertex* point = mPoints.data();
  for (int32_t i = 0; i <= mCellsY; ++i) {
    const ScenePoint step((right.mX - left.mX) / columns, (right.mY - left.mY) / columns);
    ScenePoint p = left;
    for (int32_t j = 0; j <= mCellsX; ++j, ++point) {
      point->mX = p.mX;
      point->mY = p.mY;
      point->mU = static_cast<float>(j) / columns;
      point->mV = static_cast<float>(i) / rows;
      p.mX += step.mX;
      p.mY += step.mY;
    }
    left.mX += leftStep.mX;
    left.mY += leftStep.mY;
    right.mX += rightStep.mX;
    right.mY += rightStep.mY;
  }
}

void WarpGrid::DisplaceVertex(int32_t time, int32_t column, int32_t row, WarpVertex* vertex) const {
  const uint32_t locks = mWaves.mLocks;
  // Points on a locked edge stay at rest, which pins that side of the picture.
  if (((locks & kWarpLockLeft) != 0 && column == 0) || ((locks & kWarpLockRight) != 0 && column == mCellsX) ||
      ((locks & kWarpLockUp) != 0 && row == 0) || ((locks & kWarpLockDown) != 0 && row == mCellsY))
    return;
  float fade = 1.0f;
  // A fade time of 0 means the waves never fade. With delay 1000 and fade time 500 the factor is
  // 0.5 at time 1250, and from 1500 on the points stay at rest.
  if (mWaves.mFadeTime > 0 && time >= mWaves.mFadeDelay) {
    // In 64 bits, so that a negative delay cannot overflow the subtraction.
    const int64_t faded = int64_t{time} - mWaves.mFadeDelay;
    if (faded >= mWaves.mFadeTime) return;
    fade = 1.0f - static_cast<float>(faded) / static_cast<float>(mWaves.mFadeTime);
  }
  // Unsigned arithmetic: the sums wrap instead of overflowing.
  const uint32_t offset = static_cast<uint32_t>(column) * static_cast<uint32_t>(mWaves.mPeriodProgressX) +
                          static_cast<uint32_t>(row) * static_cast<uint32_t>(mWaves.mPeriodProgressY);
  const float c = static_cast<float>(column);
  const float r = static_cast<float>(row);
  if (mWaves.mPeriodX > 0) {
    // The amplitude changes linearly over the lattice: 2 with a column progress of 0.5 becomes 4
    // at column 4.
    const float amplitude =
        mWaves.mAmplitude.mX + c * mWaves.mAmplitudeProgressX.mX + r * mWaves.mAmplitudeProgressY.mX;
    vertex->mX += Wave(offset + static_cast<uint32_t>(vertex->mPhaseX), time, mWaves.mPeriodX) * amplitude * fade;
  }
  if (mWaves.mPeriodY > 0) {
    const float amplitude =
        mWaves.mAmplitude.mY + c * mWaves.mAmplitudeProgressX.mY + r * mWaves.mAmplitudeProgressY.mY;
    vertex->mY += Wave(offset + static_cast<uint32_t>(vertex->mPhaseY), time, mWaves.mPeriodY) * amplitude * fade;
  }
}

void WarpGrid::Triangulate(uint32_t argb) {
  // Takes row before column, the reverse of Point.
  auto vertexOf = [&](int32_t row, int32_t column) {
    const WarpVertex& p = Point(column, row);
    return TexVertex(p.mX, p.mY, p.mU, p.mV, argb);
  };
  TexVertex* out = mTriangles.data();
  for (int32_t i = 0; i < mCellsY; ++i) {
    for (int32_t j = 0; j < mCellsX; ++j) {
      // The corners go round the cell from its top left, and both triangles share the diagonal
      // from a to c. The loops fill mTriangles exactly, as Build sized it from the same counts.
      const TexVertex a = vertexOf(i, j);
      const TexVertex b = vertexOf(i, j + 1);
      const TexVertex c = vertexOf(i + 1, j + 1);
      const TexVertex d = vertexOf(i + 1, j);
      *out++ = a;
      *out++ = b;
      *out++ = c;
      *out++ = c;
      *out++ = d;
      *out++ = a;
    }
  }
  mTriangleCount = 2 * mCellsX * mCellsY;
}

void WarpGrid::Update(const RgbaColor& color, bool building) {
  if (mPoints.empty()) return;
  if (!building) mTime += kStepMs;
  PlacePoints();
  if (building) {
    for (WarpVertex& point : mPoints) {
      // Scales a 15 bit random number to the phase range: 16384 with a range of 500 gives 250. The
      // product is taken in 64 bits because it can exceed 32. Each point uses two random numbers
      // even when the ranges are 0.
      point.mPhaseX = static_cast<int32_t>(int64_t{RandomNext15(gEffectRandomSeed)} * mWaves.mPhaseX / 32768);
      point.mPhaseY = static_cast<int32_t>(int64_t{RandomNext15(gEffectRandomSeed)} * mWaves.mPhaseY / 32768);
    }
  }
  // The index is row by row, the same order in which PlacePoints fills the points.
  for (int32_t row = 0; row <= mCellsY; ++row)
    for (int32_t column = 0; column <= mCellsX; ++column)
      DisplaceVertex(
          mTime, column, row,
          &mPoints[static_cast<size_t>(row) * static_cast<size_t>(mCellsX + 1) + static_cast<size_t>(column)]);
  Triangulate(color.ToArgb());
}

void WarpGrid::Draw(Graphics& g, const RgbaColor& color) {
  if (mTriangleCount == 0) return;
  g.SetDrawMode(0);
  g.SetColorizeImages(true);
  g.SetColor(color);
  for (size_t k = 0; k < mTriangles.size(); ++k) {
    const FloatPoint p = mMatrix.TransformPoint(FloatPoint{mTriangles[k].x, mTriangles[k].y});
    // The result goes to a second buffer, so mTriangles stays in local space and can be drawn
    // again with another matrix.
    mTransformed[k] = mTriangles[k];
    mTransformed[k].x = p.mX;
    mTransformed[k].y = p.mY;
  }
  g.DrawTriangles(mImage, mTransformed.data(), mTriangleCount);
  g.SetColorizeImages(false);
}

}  // namespace Orvo
