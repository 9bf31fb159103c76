// The sound output rests while nothing plays and wakes on the next sound:
// with SDL's dummy driver (a device whose audio thread wakes every buffer)
// and with no device at all (the output's own clock), a sound played after a
// rest still plays to its end, and the output rests again afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioStream.h"
#include "tests/app/sound/SoundTestSupport.h"

namespace Orvo {
namespace audio_output_rest {

using namespace std::chrono_literals;

// Polls until the condition holds or the time is up.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// A tenth of a second of a quiet tone.
std::vector<uint8_t> TenthOfASecond() {
  std::vector<int16_t> samples(4410);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 40 < 20) ? 1000 : -1000);
  return testing::Samples16(samples);
}

// A tenth of a second of music, as a stream.
class TenthOfASecondSource : public platform::AudioStreamSource {
 public:
  uint32_t Channels() const override { return 1; }
  uint32_t SampleRate() const override { return 44100; }
  size_t Read(int16_t* out, size_t frames) override {
    size_t n = 0;
    for (; n < frames && mNext < 4410; ++n, ++mNext) out[n] = static_cast<int16_t>((mNext % 40 < 20) ? 800 : -800);
    return n;
  }
  bool SeekFrame(uint64_t frame) override {
    mNext = static_cast<size_t>(frame);
    return true;
  }

 private:
  size_t mNext = 0;
};

void RestsAndWakes(bool expectDevice) {
  auto mixer = std::make_shared<platform::AudioMixer>();
  auto sound = mixer->CreateBuffer(platform::PcmFormat{1, 44100, 16}, TenthOfASecond());
  ASSERT_TRUE(sound);
  platform::AudioOutput output(mixer, 50ms);
  EXPECT_EQ(output.HasDevice(), expectDevice);
  EXPECT_TRUE(output.IsRunning()) << "the output starts running";
  ASSERT_TRUE(Within(3s, [&] { return !output.IsRunning(); })) << "nothing plays: the output rests";

  for (int round = 0; round < 2; ++round) {
    sound->Play(false);
    EXPECT_TRUE(Within(1s, [&] { return output.IsRunning(); })) << "a sound wakes the output, round " << round;
    EXPECT_TRUE(Within(3s, [&] { return !sound->IsPlaying(); })) << "and plays to its end, round " << round;
    // A sound lasts as long as it did before: not cut short by the wake.
    EXPECT_TRUE(Within(3s, [&] { return !output.IsRunning(); })) << "then the output rests again, round " << round;
  }

  // Music wakes its own output only; a sound during it wakes the sounds'.
  auto music = mixer->CreateStream(std::make_unique<TenthOfASecondSource>());
  ASSERT_TRUE(music);
  music->Play(true);
  EXPECT_TRUE(Within(1s, [&] { return output.IsRunning(platform::VoiceGroup::kMusic); })) << "music wakes its output";
  EXPECT_FALSE(output.IsRunning(platform::VoiceGroup::kSounds)) << "music alone leaves the sounds' output resting";
  sound->Play(false);
  EXPECT_TRUE(Within(1s, [&] { return output.IsRunning(platform::VoiceGroup::kSounds); })) << "a sound wakes its own";
  EXPECT_TRUE(Within(3s, [&] {
    return music->GetActivity() == platform::AudioStream::Activity::kStopped && !sound->IsPlaying();
  })) << "both play to their ends";
  EXPECT_TRUE(Within(3s, [&] { return !output.IsRunning(); })) << "then both rest";
  EXPECT_EQ(output.HasDevice(), expectDevice);
}

TEST(AudioOutputRestTest, DeviceClosesWhileQuietAndOpensForTheNextSound) { RestsAndWakes(true); }

TEST(AudioOutputRestTest, ClockStopsWhileQuietAndStartsForTheNextSound) {
  // No driver of this name: SDL's audio cannot start, so the output keeps time itself.
  const char* previous = getenv("SDL_AUDIODRIVER");
  const std::string saved = previous != nullptr ? previous : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  RestsAndWakes(false);
  if (previous != nullptr) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

// A sound that starts while the output shuts down neither hangs nor crashes.
TEST(AudioOutputRestTest, StartsDuringShutDownAreHarmless) {
  auto mixer = std::make_shared<platform::AudioMixer>();
  auto sound = mixer->CreateBuffer(platform::PcmFormat{1, 44100, 16}, TenthOfASecond());
  ASSERT_TRUE(sound);
  std::atomic<bool> done{false};
  std::thread player([&] {
    while (!done) sound->Play(false);
  });
  for (int i = 0; i < 5; ++i) {
    platform::AudioOutput output(mixer, 1ms);
    std::this_thread::sleep_for(5ms);
  }
  done = true;
  player.join();
  sound->Stop();
  EXPECT_FALSE(mixer->IsAnyVoicePlaying());
}

}  // namespace audio_output_rest
}  // namespace Orvo
