#pragma once

// An integer fraction kept in lowest terms, for aspect ratios.

#include <cstdint>

namespace Orvo {

class Ratio {
 public:
  Ratio() = default;  // 1 / 1

  // Divides both by their greatest common divisor (Euclid with truncating
  // division, so the divisor's sign follows the inputs). 0 / 0 stays as it is.
  void Set(int32_t numerator, int32_t denominator);
  static Ratio FromPair(int32_t numerator, int32_t denominator);

  bool operator==(const Ratio& o) const { return mNumerator == o.mNumerator && mDenominator == o.mDenominator; }
  bool operator!=(const Ratio& o) const { return !(*this == o); }

  int32_t mNumerator = 1;
  int32_t mDenominator = 1;
};

}  // namespace Orvo
