// Truncating float-to-int conversions shared by the keys and the text layout.

#include "sceneobjects/drawables/KeyIntegers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvo {

int32_t TruncToInt32(double value) {
  if (std::isnan(value)) return 0;
  value = std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<int32_t>::min()),
                     static_cast<double>(std::numeric_limits<int32_t>::max()));
  return static_cast<int32_t>(value);
}

int32_t StepInteger(int32_t a, int32_t b, float t) {
  return TruncToInt32(a + std::trunc(static_cast<double>(t) * (static_cast<double>(b) - a)));
}

}  // namespace Orvo
