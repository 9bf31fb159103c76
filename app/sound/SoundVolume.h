#pragma once

// The arithmetic between the framework's linear volumes and semitones and the
// device's hundredths of a decibel and frequencies.

#include <cstdint>

namespace Orvo {

// v = 1 gives 0, 0.5 gives -605, 0.1 gives -1682; below -2000 is silence
// (-10000). Above 1 the result is positive (the device then refuses it).
int32_t LinearVolumeToDecibels(double volume);

// baseFrequency shifted by semitones, clamped to 100..100000 Hz.
uint32_t PitchedFrequency(uint32_t baseFrequency, double semitones);

}  // namespace Orvo
