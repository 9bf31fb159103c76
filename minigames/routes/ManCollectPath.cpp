// The man-collect trip: segments eased in and out over a fixed number of
// ticks, forward and back.

#include "minigames/routes/ManCollectPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orvo {

namespace {

// The ease's half turn is taken in 32-bit float, its quarter in double.
constexpr float kPi = 3.1415927f;
constexpr double kHalfPi = 1.5707963267948966;

}  // namespace

void ManCollectPath::Start(std::vector<ScenePoint> points, int32_t ticksPerSegment) {
  mPoints = std::move(points);
  mTicksPerSegment = std::max<int32_t>(ticksPerSegment, 1);
  mFrom = 0;
  mTo = 1;
  mDone = false;
  mReverse = false;
  StartSegment();
}

void ManCollectPath::StartReverse() {
  if (mPoints.size() < 2) {
    mDone = true;
    return;
  }
  mFrom = static_cast<int32_t>(mPoints.size()) - 1;
  mTo = mFrom - 1;
  mDone = false;
  mReverse = true;
  StartSegment();
}

void ManCollectPath::StartSegment() {
  const bool more = mReverse ? mFrom > 0 : mTo >= 0 && mTo < static_cast<int32_t>(mPoints.size());
  if (!more) {
    mDone = true;
    return;
  }
  mTick = 0;
  mDelta = ScenePoint(mPoints[mTo].mX - mPoints[mFrom].mX, mPoints[mTo].mY - mPoints[mFrom].mY);
  mPosition = mPoints[mFrom];
}

void ManCollectPath::Step() {
  if (mDone) return;
  ++mTick;
  const float part = static_cast<float>(mTick) / static_cast<float>(mTicksPerSegment);
  const float ease = static_cast<float>((std::sin(static_cast<double>(part * kPi) - kHalfPi) + 1.0) * 0.5);
  mPosition = ScenePoint(mPoints[mFrom].mX + ease * mDelta.mX, mPoints[mFrom].mY + ease * mDelta.mY);
  if (mTick < mTicksPerSegment) return;
  mPosition = mPoints[mTo];
  const int32_t step = mReverse ? -1 : 1;
  mFrom += step;
  mTo += step;
  StartSegment();
}

}  // namespace Orvo
