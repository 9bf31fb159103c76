#pragma once

// Whether a picture's pixels hold any fully transparent or any partly
// transparent alpha: what a memory image records when its bits are
// committed. The scan runs over every picture loaded, so it looks at blocks
// of pixels without branches and stops once both answers are known; the
// plain loop stays beside it as the reference the tests compare it with.

#include <cstddef>
#include <cstdint>

namespace Orvo {

struct AlphaFlags {
  bool transparency = false;  // some alpha is 0
  bool partial = false;       // some alpha is neither 0 nor 255

  bool operator==(const AlphaFlags&) const = default;
};

AlphaFlags ScanAlphaFlags(const uint32_t* words, size_t count);
AlphaFlags ScanAlphaFlagsReference(const uint32_t* words, size_t count);

}  // namespace Orvo
