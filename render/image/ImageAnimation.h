#pragma once

#include <cstdint>
#include <vector>

namespace Orvo {

// How the cels of an image form an animation. The resource manager fills the
// fields from an image resource's attributes and completes them with Prepare.
// Times are in the resource's own units; nothing here interprets them beyond
// summing.
struct ImageAnimation {
  enum Type : int32_t { kNone = 0, kOnce = 1, kPingPong = 2, kLoop = 3 };

  int32_t mType = kNone;
  int32_t mFrameDelay = 1;
  int32_t mFrameCount = 1;
  std::vector<int32_t> mPerFrameDelays;  // time of each frame, when given
  std::vector<int32_t> mFrameMap;        // cel index of each frame, when given
  int32_t mTotalTime = 0;

  // Fixes the frame count, builds the ping-pong frame map, stores the begin
  // and end delays and sums the total time.
  void Prepare(int32_t frameCount, int32_t beginDelay, int32_t endDelay);
};

}  // namespace Orvo
