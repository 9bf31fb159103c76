#pragma once

// The lattice of a warp object: (cells X + 1) x (cells Y + 1) points over the
// object's quad, each swaying on a horizontal and a vertical sine wave with a
// random phase, an amplitude that grows across the grid, optional locked
// edges and a fade-out of the waves. Stepped by 10 ms; each step rebuilds the
// triangles from the rest positions, so displacements never accumulate.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "render/image/RgbaColor.h"
#include "render/image/TexVertex.h"
#include "scene/model/SceneGeometry.h"

namespace Orvo {

class Graphics;
class Image;

// Lock bits: edges of the grid that never move.
inline constexpr uint32_t kWarpLockLeft = 1;
inline constexpr uint32_t kWarpLockRight = 2;
inline constexpr uint32_t kWarpLockUp = 4;
inline constexpr uint32_t kWarpLockDown = 8;

// The waves, in the order of the warp object's attributes. Times in ms.
struct WarpWaves {
  int32_t mPeriodX = 0;  // 0 or less: no horizontal wave
  int32_t mPeriodY = 4000;
  int32_t mPhaseX = 0;  // upper bound of each point's random phase
  int32_t mPhaseY = 2000;
  ScenePoint mAmplitude;
  ScenePoint mAmplitudeProgressX{0.0f, 2.0f};  // added per column
  ScenePoint mAmplitudeProgressY{0.0f, 2.0f};  // added per row
  int32_t mPeriodProgressX = 0;                // phase added per column
  int32_t mPeriodProgressY = 0;                // phase added per row
  uint32_t mLocks = 0;
  int32_t mFadeTime = 0;  // 0 or less: no fade
  int32_t mFadeDelay = 0;
};

struct WarpVertex {
  float mX = 0.0f;
  float mY = 0.0f;
  float mU = 0.0f;
  float mV = 0.0f;
  uint32_t mColor = 0xFFFFFFFFu;
  int32_t mPhaseX = 0;
  int32_t mPhaseY = 0;
};

class WarpGrid {
 public:
  // Cells in a direction at most. The largest grid is stepped and drawn in
  // software in about 26 ms of processor time (bench/scene, 8 192
  // triangles); 128 x 128 took 108 ms and 256 x 256 over 400 ms a frame.
  static constexpr int32_t kMaxCells = 64;

  explicit WarpGrid(const WarpWaves& waves);

  // Cells of 0 or fewer count as 1 (and more than kMaxCells as kMaxCells).
  // Draws the phases of every point from the effect seed, then builds the
  // triangles at time 0.
  void Build(Image* image, const SceneQuad& quad, const Matrix3x3& matrix, int32_t cellsX, int32_t cellsY,
             const RgbaColor& color);
  // One 10 ms step (none while building) and the triangles anew.
  void Update(const RgbaColor& color, bool building);
  // Normal blending whatever the object's draw mode; the triangles through
  // the grid's matrix.
  void Draw(Graphics& g, const RgbaColor& color);

  // The displacement of one point at time t, added to its rest position.
  void DisplaceVertex(int32_t time, int32_t column, int32_t row, WarpVertex* vertex) const;

  int32_t GetCellsX() const { return mCellsX; }
  int32_t GetCellsY() const { return mCellsY; }
  int32_t GetTime() const { return mTime; }
  int32_t GetTriangleCount() const { return mTriangleCount; }
  const std::vector<TexVertex>& GetTriangles() const { return mTriangles; }
  const WarpVertex& Point(int32_t column, int32_t row) const {
    return mPoints[static_cast<size_t>(row) * static_cast<size_t>(mCellsX + 1) + static_cast<size_t>(column)];
  }

  Matrix3x3 mMatrix;

 private:
  void PlacePoints();
  void Triangulate(uint32_t argb);

  int32_t mCellsX = 1;
  int32_t mCellsY = 1;
  int32_t mTriangleCount = 0;
  std::vector<TexVertex> mTriangles;
  std::vector<TexVertex> mTransformed;
  std::vector<WarpVertex> mPoints;
  int32_t mTime = 0;
  Image* mImage = nullptr;
  SceneQuad mQuad;
  WarpWaves mWaves;
};

}  // namespace Orvo
