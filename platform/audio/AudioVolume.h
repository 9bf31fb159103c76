#pragma once

// Hundredths of a decibel to linear gains, as sound devices count volume and
// pan.

#include <cstdint>

namespace platform {

// -10000 and below is silence; 0 is unity.
float HundredthsOfDecibelToGain(int32_t hundredths);

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// A positive pan attenuates the left side by pan hundredths of a decibel, a
// negative one the right side.
StereoGain VolumePanToGain(int32_t volume, int32_t pan);

}  // namespace platform
