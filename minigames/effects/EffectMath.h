#pragma once

// Small pieces of arithmetic the effect sprites share: the turn constants and
// the sine of a point in a repeating cycle of whole milliseconds.

#include <cstdint>

namespace Orvo::effect_math {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kHalfPi = kPi / 2.0f;
inline constexpr float kTwoPi = 2.0f * kPi;

// sin(2 pi x (time mod period) / period); the caller makes sure the period is
// positive and the time not negative.
float CycleSine(int32_t time, int32_t period);

// The eased opening sin(age / length x pi/2) while age < length, else 1.
float EaseIn(int32_t age, int32_t length);

}  // namespace Orvo::effect_math
