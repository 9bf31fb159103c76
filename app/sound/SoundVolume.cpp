/*
 * Converts linear volumes and semitone shifts into integers for the sound device, sharing no state
 * and catching NaN before the cast to integer.
 */
#include "app/sound/SoundVolume.h"

#include <algorithm>
#include <cmath>

namespace Orvo {

int32_t LinearVolumeToDecibels(double volume) {
  const double d = (std::log10(9.0 * volume + 1.0) - 1.0) * 2333.0;
  // Volume 0 gives -2333, so it ends here as silence.
  if (std::isnan(d) || d <= -2001.0) {
    return -10000;
  }
  if (d >= 2147483647.0) {
    return INT32_MAX;
  }
  // Truncated first, then compared: -2000.5 stays -2000.
  return static_cast<int32_t>(d);
}

uint32_t PitchedFrequency(uint32_t baseFrequency, double semitones) {
  double f = static_cast<double>(baseFrequency) * std::pow(1.0594630943592953, semitones);
  if (std::isnan(f)) {
    f = baseFrequency;
  }
  return static_cast<uint32_t>(std::clamp(f, 100.0, 100000.0));
}

}  // namespace Orvo
