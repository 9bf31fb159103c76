/*
 * Converts logarithmic volume to linear amplitude, taking pan off one side before the conversion.
 */
#include "platform/audio/AudioVolume.h"

#include <cmath>

namespace platform {

float HundredthsOfDecibelToGain(int32_t hundredths) {
  if (hundredths <= -10000) {
    return 0.0f;
  }
  if (hundredths == 0) {
    return 1.0f;
  }
  // A value of -2000 gives 10^-1, a gain of 0.1.
  return static_cast<float>(std::pow(10.0, static_cast<double>(hundredths) / 2000.0));
}

StereoGain VolumePanToGain(int32_t volume, int32_t pan) {
  const int64_t left = static_cast<int64_t>(volume) - (pan > 0 ? pan : 0);
  const int64_t right = static_cast<int64_t>(volume) + (pan < 0 ? pan : 0);
  // Sums below the int32 range become silence here, before the narrowing cast could wrap them.
  auto gain = [](int64_t h) { return h <= -10000 ? 0.0f : HundredthsOfDecibelToGain(static_cast<int32_t>(h)); };
  return StereoGain{gain(left), gain(right)};
}

}  // namespace platform
