#include "core/math/Ratio.h"

namespace Orvo {

void Ratio::Set(int32_t numerator, int32_t denominator) {
  // 64-bit so that INT_MIN and a divisor of -1 cannot overflow.
  int64_t g = numerator;
  int64_t h = denominator;
  while (h != 0) {
    const int64_t r = g % h;
    g = h;
    h = r;
  }
  if (g == 0) {
    mNumerator = numerator;
    mDenominator = denominator;
    return;
  }
  mNumerator = static_cast<int32_t>(numerator / g);
  mDenominator = static_cast<int32_t>(denominator / g);
}

Ratio Ratio::FromPair(int32_t numerator, int32_t denominator) {
  Ratio r;
  r.Set(numerator, denominator);
  return r;
}

}  // namespace Orvo
