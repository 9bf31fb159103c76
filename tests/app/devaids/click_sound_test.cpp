/*
 * Checks the length of the generated click, then plays it through a mixer rendered by hand, so
 * loudness and silence are read from the output without a sound device.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/devaids/TweakClickSound.h"
#include "platform/audio/AudioMixer.h"

namespace Orvo {
namespace {

int PeakOf(platform::AudioMixer& mixer, size_t frames) {
  std::vector<int16_t> out(frames * 2);
  mixer.Render(out.data(), frames);
  int peak = 0;
  for (const int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(TweakClickSound, IsAShortAudibleClickThatCanBePlayedAgain) {
  const std::vector<uint8_t> samples = TweakClickSound::MakeSamples();
  // 30 ms of samples at two bytes each.
  EXPECT_EQ(samples.size(), TweakClickSound::kSampleRate * 30 / 1000 * 2);

  platform::AudioMixer mixer(44100);
  TweakClickSound click;
  EXPECT_FALSE(click.Play(nullptr));
  ASSERT_TRUE(click.Play(&mixer));
  EXPECT_GT(PeakOf(mixer, 441), 1000) << "the click is heard at once";
  // Renders a full second only to let the click run out; the peak is not needed.
  PeakOf(mixer, 44100);
  EXPECT_EQ(PeakOf(mixer, 441), 0) << "and is over within a second";
  const size_t voices = mixer.VoiceCount();
  ASSERT_TRUE(click.Play(&mixer));
  EXPECT_GT(PeakOf(mixer, 441), 1000);
  EXPECT_EQ(mixer.VoiceCount(), voices) << "one voice, reused";
}

}  // namespace
}  // namespace Orvo
