#pragma once

// The trip of the man-collect game: a figure or an object eased along a few
// points (station, hub, station), each segment in the same number of ticks,
// forward or back. Kept apart from the game so the easing can be stepped and
// tested on its own.

#include <cstdint>
#include <vector>

#include "scene/model/SceneGeometry.h"

namespace Orvo {

class ManCollectPath {
 public:
  // Takes the points and starts the first segment forward. Ticks below 1
  // count as 1: a segment always takes at least one tick and the ease never
  // divides by zero.
  void Start(std::vector<ScenePoint> points, int32_t ticksPerSegment);
  // The same points from the last back to the first.
  void StartReverse();
  // One tick along the current segment; the next one starts when it ends.
  void Step();

  bool IsDone() const { return mDone; }
  const ScenePoint& GetPosition() const { return mPosition; }
  int32_t GetTicksPerSegment() const { return mTicksPerSegment; }

 private:
  void StartSegment();

  std::vector<ScenePoint> mPoints;
  ScenePoint mDelta;
  ScenePoint mPosition;
  int32_t mTick = 0;
  int32_t mTicksPerSegment = 1;
  int32_t mFrom = 0;
  int32_t mTo = 1;
  bool mDone = true;
  bool mReverse = false;
};

}  // namespace Orvo
