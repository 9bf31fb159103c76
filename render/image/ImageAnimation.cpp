/*
 * Completes an image's animation data by settling the frame count first, then the delays, then
 * their sum. The order matters: a ping-pong map changes the frame count, on which the end delay's
 * place and the total depend.
 */
#include "render/image/ImageAnimation.h"

#include <cstddef>

namespace Orvo {

void ImageAnimation::Prepare(int32_t frameCount, int32_t beginDelay, int32_t endDelay) {
  mFrameCount = frameCount > 0 ? frameCount : 1;
  if (mFrameDelay <= 0) mFrameDelay = 1;

  if (mType == kPingPong && mFrameCount > 1) {
    const int32_t n = mFrameCount;
    // Four cels give 2 * 4 - 2 = 6 frames, 0 1 2 3 2 1, so neither end cel shows twice in a row
    // when the cycle restarts.
    mFrameMap.assign(static_cast<size_t>(2 * int64_t{n} - 2), 0);
    size_t at = 0;
    for (int32_t i = 0; i < n; ++i) mFrameMap[at++] = i;
    for (int32_t i = n - 2; i >= 1; --i) mFrameMap[at++] = i;
  }
  if (!mFrameMap.empty()) mFrameCount = static_cast<int32_t>(mFrameMap.size());

  auto storeDelay = [this](size_t index, int32_t delay) {
    if (mPerFrameDelays.size() < index + 1) mPerFrameDelays.resize(index + 1, 0);
    mPerFrameDelays[index] = delay;
  };
  if (beginDelay > 0) storeDelay(0, beginDelay);
  if (endDelay > 0) storeDelay(static_cast<size_t>(mFrameCount - 1), endDelay);

  if (mPerFrameDelays.empty()) {
    mTotalTime = static_cast<int32_t>(static_cast<uint32_t>(mFrameCount) * static_cast<uint32_t>(mFrameDelay));
    return;
  }
  // Drops delays beyond the last frame and fills gaps with 0, which the loop replaces with the
  // common delay.
  mPerFrameDelays.resize(static_cast<size_t>(mFrameCount), 0);
  uint32_t total = 0;  // delays come from data: sum without signed overflow
  for (int32_t& delay : mPerFrameDelays) {
    if (delay <= 0) delay = mFrameDelay;
    total += static_cast<uint32_t>(delay);
  }
  mTotalTime = static_cast<int32_t>(total);
}

}  // namespace Orvo
