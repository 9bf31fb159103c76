#pragma once
// How many more updates leave a picture as it is when no input comes: the
// answer widgets and scene objects give so that the main loop can rest
// through the updates that change nothing, and wake for the one that does.
#include <algorithm>
#include <cstdint>

namespace Orvo {

// The next update may change the picture.
constexpr int32_t kChangeNext = 0;
// Whoever answers cannot tell; the loop looks again within a short rest.
constexpr int32_t kChangeUnknown = -1;
// Only input changes the picture.
constexpr int32_t kNoChangeDue = INT32_MAX;

// Two answers as one: the sooner, and unknown when either cannot tell and
// neither changes next.
inline int32_t SoonerChange(int32_t a, int32_t b) {
  if (a == kChangeNext || b == kChangeNext) return kChangeNext;
  if (a == kChangeUnknown || b == kChangeUnknown) return kChangeUnknown;
  return std::min(a, b);
}

}  // namespace Orvo
