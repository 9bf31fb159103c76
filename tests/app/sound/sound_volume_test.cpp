/*
 * Checks that a linear volume maps to hundredths of a decibel with a cut to silence, and that
 * pitch steps scale a frequency within fixed limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/sound/SoundVolume.h"

namespace Orvo {
namespace {

// For 0.5, 2333 * (log10(9 * 0.5 + 1) - 1) is about -605.7, truncated to -605.
TEST(SoundVolumeTest, LinearVolumesInHundredthsOfDecibel) {
  const struct {
    double volume;
    int32_t decibels;
  } cases[] = {{1.0, 0}, {0.5, -605}, {0.1, -1682}, {0.04, -10000}, {0.0, -10000}, {-5.0, -10000}, {2.0, 650}};
  for (const auto& c : cases) {
    EXPECT_EQ(LinearVolumeToDecibels(c.volume), c.decibels) << c.volume;
  }
  // Truncated first, then tested: -2000.5 stays -2000, -2001.5 is silence.
  auto volumeFor = [](double d) { return (std::pow(10.0, 1.0 + d / 2333.0) - 1.0) / 9.0; };
  EXPECT_EQ(LinearVolumeToDecibels(volumeFor(-2000.5)), -2000);
  EXPECT_EQ(LinearVolumeToDecibels(volumeFor(-2001.5)), -10000);
}

TEST(SoundVolumeTest, PitchIsClampedTo100To100000Hz) {
  EXPECT_EQ(PitchedFrequency(22050, 12), 44100u);
  EXPECT_EQ(PitchedFrequency(22050, 0), 22050u);
  EXPECT_EQ(PitchedFrequency(22050, -12), 11024u) << "the rounded twelfth root falls just short";
  // A hundred semitones down gives about 68 Hz, raised to 100; two octaves up from 44100 gives
  // 176400, lowered to 100000.
  EXPECT_EQ(PitchedFrequency(22050, -100), 100u);
  EXPECT_EQ(PitchedFrequency(44100, 24), 100000u);
  EXPECT_EQ(PitchedFrequency(44100, NAN), 44100u);
}

}  // namespace
}  // namespace Orvo
