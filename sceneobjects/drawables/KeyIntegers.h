#pragma once

// Integer values of keys and quads taken from floating point: truncated
// toward zero and kept in the int range, so that no value from a scene file
// can make the conversion undefined.

#include <cstdint>

namespace Orvo {

// trunc(value), clamped to the int range; 0 for NaN.
int32_t TruncToInt32(double value);
// a + trunc(t x (b - a)): the integer fields of keys step through every
// value in between while a segment plays.
int32_t StepInteger(int32_t a, int32_t b, float t);

}  // namespace Orvo
