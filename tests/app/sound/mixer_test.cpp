#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixerCore.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioVolume.h"
#include "tests/app/sound/SoundTestSupport.h"

namespace Orvo {
namespace {

using platform::AudioBuffer;
using platform::AudioMixer;
using platform::PcmFormat;

PcmFormat Mono16(uint32_t rate = 44100) { return PcmFormat{1, rate, 16}; }

std::vector<int16_t> Render(AudioMixer& mixer, size_t frames) {
  std::vector<int16_t> out(frames * 2, 12345);
  mixer.Render(out.data(), frames);
  return out;
}

TEST(MixerTest, RendersKnownSamplesExactlyAtFullVolume) {
  AudioMixer mixer;
  auto buffer = mixer.CreateBuffer(Mono16(), testing::Samples16({100, -200, 32767, -32768}));
  ASSERT_TRUE(buffer);
  ASSERT_TRUE(buffer->Play(false));
  const std::vector<int16_t> out = Render(mixer, 6);
  const std::vector<int16_t> expected = {100, 100, -200, -200, 32767, 32767, -32768, -32768, 0, 0, 0, 0};
  EXPECT_EQ(out, expected);
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetPosition(), 0u) << "a voice that ends rewinds";
}

TEST(MixerTest, StereoEightBitAndTwoVoicesSum) {
  AudioMixer mixer;
  // 8-bit unsigned: 128 is silence, 192 is +64 * 256.
  auto a = mixer.CreateBuffer(PcmFormat{2, 44100, 8}, {192, 64, 128, 128});
  auto b = mixer.CreateBuffer(Mono16(), testing::Samples16({1000, 2000}));
  ASSERT_TRUE(a && b);
  a->Play(false);
  b->Play(false);
  const std::vector<int16_t> out = Render(mixer, 2);
  EXPECT_EQ(out, (std::vector<int16_t>{16384 + 1000, -16384 + 1000, 2000, 2000}));
}

TEST(MixerTest, ResamplesLinearlyAtHalfTheOutputRate) {
  AudioMixer mixer;
  auto buffer = mixer.CreateBuffer(Mono16(22050), testing::Samples16({0, 1000, 2000}));
  ASSERT_TRUE(buffer);
  buffer->Play(false);
  const std::vector<int16_t> out = Render(mixer, 6);
  // Every source frame lasts two output frames, the second halfway to the next.
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2000, 2000}));
}

TEST(MixerTest, PanAndVolumeAttenuateInHundredthsOfDecibel) {
  AudioMixer mixer;
  auto buffer = mixer.CreateBuffer(Mono16(), testing::Samples16({10000}));
  ASSERT_TRUE(buffer);
  ASSERT_TRUE(buffer->SetVolume(-600));  // -6 dB: about half
  ASSERT_TRUE(buffer->SetPan(10000));    // right only
  buffer->Play(false);
  const std::vector<int16_t> out = Render(mixer, 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], static_cast<int16_t>(std::lround(10000 * std::pow(10.0, -0.3))));
}

TEST(MixerTest, RefusesValuesTheDeviceWouldRefuse) {
  AudioMixer mixer;
  auto buffer = mixer.CreateBuffer(Mono16(), testing::Samples16({1}));
  ASSERT_TRUE(buffer);
  ASSERT_TRUE(buffer->SetVolume(-100));
  EXPECT_FALSE(buffer->SetVolume(1)) << "above full";
  EXPECT_FALSE(buffer->SetVolume(-10001));
  EXPECT_EQ(buffer->GetVolume(), -100);
  EXPECT_FALSE(buffer->SetPan(10001));
  EXPECT_FALSE(buffer->SetFrequency(99));
  EXPECT_FALSE(buffer->SetFrequency(100001));
  EXPECT_TRUE(buffer->SetFrequency(100000));
  EXPECT_EQ(buffer->GetFrequency(), 100000u);
  EXPECT_FALSE(mixer.CreateBuffer(PcmFormat{3, 44100, 16}, std::vector<uint8_t>(12)));
  EXPECT_FALSE(mixer.CreateBuffer(PcmFormat{1, 44100, 12}, std::vector<uint8_t>(12)));
}

TEST(MixerTest, LoopingWrapsToTheLoopStart) {
  AudioMixer mixer;
  auto buffer = mixer.CreateBuffer(Mono16(), testing::Samples16({1, 2, 3}));
  ASSERT_TRUE(buffer);
  buffer->SetLoopStart(1);
  buffer->Play(true);
  const std::vector<int16_t> out = Render(mixer, 7);
  std::vector<int16_t> left;
  for (size_t i = 0; i < out.size(); i += 2) {
    left.push_back(out[i]);
  }
  EXPECT_EQ(left, (std::vector<int16_t>{1, 2, 3, 2, 3, 2, 3}));
  EXPECT_TRUE(buffer->IsPlaying());
}

TEST(MixerTest, DuplicatesShareSamplesAndPlayOnTheirOwn) {
  AudioMixer mixer(44100, 3);
  auto source = mixer.CreateBuffer(Mono16(), testing::Samples16({500, 600}));
  ASSERT_TRUE(source);
  source->SetVolume(-10000);
  auto copy = mixer.Duplicate(*source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Data(), source->Data());
  EXPECT_EQ(copy->GetVolume(), 0) << "a duplicate starts at full volume";
  copy->Play(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Render(mixer, 1), (std::vector<int16_t>{500, 500}));
  auto third = mixer.Duplicate(*source);
  ASSERT_TRUE(third);
  EXPECT_FALSE(mixer.Duplicate(*source)) << "beyond the voice limit";
  third.reset();
  EXPECT_TRUE(mixer.Duplicate(*source));
  // The samples outlive the buffer they were loaded into.
  source.reset();
  EXPECT_EQ(Render(mixer, 1), (std::vector<int16_t>{600, 600}));
}

TEST(MixerTest, MasterGainScalesTheOutputAndIsClamped) {
  AudioMixer mixer;
  auto buffer = mixer.CreateBuffer(Mono16(), testing::Samples16({1000}));
  buffer->Play(false);
  mixer.SetMasterGain(0.5);
  EXPECT_EQ(Render(mixer, 1), (std::vector<int16_t>{500, 500}));
  mixer.SetMasterGain(3.0);
  EXPECT_EQ(mixer.MasterGain(), 1.0);
  mixer.SetMasterGain(-1.0);
  EXPECT_EQ(mixer.MasterGain(), 0.0);
}

TEST(MixerTest, SumsClipInsteadOfWrapping) {
  AudioMixer mixer;
  auto a = mixer.CreateBuffer(Mono16(), testing::Samples16({30000}));
  auto b = mixer.CreateBuffer(Mono16(), testing::Samples16({30000}));
  a->Play(false);
  b->Play(false);
  EXPECT_EQ(Render(mixer, 1), (std::vector<int16_t>{32767, 32767}));
}

class CountingSource : public platform::AudioStreamSource {
 public:
  explicit CountingSource(size_t length) : mLength(length) {}
  uint32_t Channels() const override { return 1; }
  uint32_t SampleRate() const override { return 44100; }
  size_t Read(int16_t* out, size_t frames) override {
    size_t n = 0;
    while (n < frames && mNext < mLength) {
      out[n++] = static_cast<int16_t>(++mNext);
    }
    return n;
  }
  bool SeekFrame(uint64_t frame) override {
    mNext = static_cast<size_t>(frame);
    return true;
  }

 private:
  size_t mLength;
  size_t mNext = 0;
};

std::vector<int16_t> Left(const std::vector<int16_t>& out) {
  std::vector<int16_t> left;
  for (size_t i = 0; i < out.size(); i += 2) {
    left.push_back(out[i]);
  }
  return left;
}

TEST(MixerTest, StreamsPlayPauseLoopAndEnd) {
  AudioMixer mixer;
  auto stream = mixer.CreateStream(std::make_unique<CountingSource>(3));
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetActivity(), platform::AudioStream::Activity::kStopped);
  stream->Play(true);
  EXPECT_EQ(Left(Render(mixer, 2)), (std::vector<int16_t>{1, 2}));
  stream->Pause();
  EXPECT_EQ(stream->GetActivity(), platform::AudioStream::Activity::kPaused);
  EXPECT_EQ(Left(Render(mixer, 1)), (std::vector<int16_t>{0}));
  stream->Play(false);
  EXPECT_EQ(Left(Render(mixer, 3)), (std::vector<int16_t>{3, 0, 0}));
  EXPECT_EQ(stream->GetActivity(), platform::AudioStream::Activity::kStopped);

  stream->SetLooping(true);
  stream->SetGain(0.5);
  stream->Play(true);
  EXPECT_EQ(Left(Render(mixer, 5)), (std::vector<int16_t>{0, 1, 2, 0, 1}));  // 0.5 rounds to even
  EXPECT_EQ(stream->GetActivity(), platform::AudioStream::Activity::kPlaying);
}

// A stream of known frames at a chosen rate and channel count, read in
// uneven pieces so that runs of decoded frames end anywhere.
class PatternSource : public platform::AudioStreamSource {
 public:
  PatternSource(std::vector<int16_t> samples, uint32_t channels, uint32_t rate = 44100)
      : mSamples(std::move(samples)), mChannels(channels), mRate(rate) {}
  uint32_t Channels() const override { return mChannels; }
  uint32_t SampleRate() const override { return mRate; }
  size_t Read(int16_t* out, size_t frames) override {
    const size_t left = (mSamples.size() - mNext) / mChannels;
    const size_t n = std::min({frames, left, size_t{777}});
    std::copy_n(mSamples.begin() + static_cast<std::ptrdiff_t>(mNext), n * mChannels, out);
    mNext += n * mChannels;
    return n;
  }
  bool SeekFrame(uint64_t frame) override {
    mNext = static_cast<size_t>(frame) * mChannels;
    return true;
  }

 private:
  std::vector<int16_t> mSamples;
  uint32_t mChannels;
  uint32_t mRate;
  size_t mNext = 0;
};

std::vector<int16_t> Pattern(size_t count) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
  return samples;
}

// A stream is added run by run of decoded frames (at the output's rate
// without resampling); a buffer voice of the same samples is added frame by
// frame: both must give the same mix at any rate, over chunk and render
// boundaries, in mono and stereo, and end together.
TEST(MixerTest, StreamMixesAsTheBufferOfItsFrames) {
  for (uint32_t rate : {44100u, 22050u, 32000u, 48000u}) {
    for (uint32_t channels : {1u, 2u}) {
      SCOPED_TRACE(::testing::Message() << rate << " Hz, " << channels << " channels");
      const std::vector<int16_t> samples = Pattern(5000 * channels + channels);
      AudioMixer streamMixer, bufferMixer;
      auto stream = streamMixer.CreateStream(std::make_unique<PatternSource>(samples, channels, rate));
      auto buffer =
          bufferMixer.CreateBuffer(PcmFormat{static_cast<uint16_t>(channels), rate, 16}, testing::Samples16(samples));
      ASSERT_TRUE(stream && buffer);
      stream->Play(true);
      ASSERT_TRUE(buffer->Play(false));
      for (size_t frames : {1u, 2047u, 2048u, 3u, 1000u, 500u, 4000u, 2000u}) {
        SCOPED_TRACE(frames);
        ASSERT_EQ(Render(streamMixer, frames), Render(bufferMixer, frames));
      }
      EXPECT_EQ(stream->GetActivity(), platform::AudioStream::Activity::kStopped);
    }
  }
}

TEST(MixerTest, StreamAtTheOutputRateLoopsWithItsGain) {
  AudioMixer mixer;
  auto stream = mixer.CreateStream(std::make_unique<PatternSource>(std::vector<int16_t>{4, -4, 10, 3}, 2));
  stream->SetLooping(true);
  stream->SetGain(0.25);
  stream->Play(true);
  EXPECT_EQ(Render(mixer, 5),
            (std::vector<int16_t>{1, -1, 2, 1, 1, -1, 2, 1, 1, -1}));  // 2.5 and 0.75 round to 2 and 1
}

// The mix's conversion to 16 bits, several samples at a time, against the
// plain one: rounding ties to even, clipping at both ends, lengths that do
// not fill the last group.
TEST(MixerTest, MixConversionMatchesThePlainOne) {
  const std::vector<float> values = {0.0f,      -0.0f,     0.5f,      1.5f,     2.5f,     -0.5f,    -1.5f,
                                     -2.5f,     32766.5f,  32767.49f, 32767.5f, 32768.0f, 40000.0f, 1e9f,
                                     -32767.5f, -32768.5f, -32769.0f, -1e9f,    123.456f, -98.765f, 16383.75f};
  for (float master : {1.0f, 0.5f, 0.3f, 0.0f}) {
    for (size_t length = 0; length <= values.size(); ++length) {
      std::vector<int16_t> plain(length, 1), fast(length, 2);
      platform::ConvertMixPlain(values.data(), length, master, plain.data());
      platform::ConvertMix(values.data(), length, master, fast.data());
      ASSERT_EQ(plain, fast) << "master " << master << ", length " << length;
    }
  }
}

// The output rests while nothing plays: the mixer must say so exactly, and
// tell it each time a voice is told to play.
TEST(MixerTest, ReportsPlayingVoicesAndEveryStart) {
  AudioMixer mixer;
  int starts = 0;
  std::vector<platform::VoiceGroup> groups;
  mixer.SetStartListener([&](platform::VoiceGroup group) {
    ++starts;
    groups.push_back(group);
  });
  auto buffer = mixer.CreateBuffer(Mono16(), testing::Samples16({1, 2}));
  auto stream = mixer.CreateStream(std::make_unique<CountingSource>(2));
  ASSERT_TRUE(buffer && stream);
  EXPECT_FALSE(mixer.IsAnyVoicePlaying()) << "voices start stopped";

  buffer->Play(false);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(mixer.IsAnyVoicePlaying());
  Render(mixer, 3);
  EXPECT_FALSE(mixer.IsAnyVoicePlaying()) << "a voice that ended plays no more";

  stream->Play(true);
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(mixer.IsAnyVoicePlaying());
  stream->Pause();
  EXPECT_FALSE(mixer.IsAnyVoicePlaying()) << "a paused stream adds nothing";
  stream->Play(false);
  EXPECT_EQ(starts, 3);
  Render(mixer, 4);
  EXPECT_FALSE(mixer.IsAnyVoicePlaying()) << "a stream that ended plays no more";
  EXPECT_EQ(groups, (std::vector<platform::VoiceGroup>{platform::VoiceGroup::kSounds, platform::VoiceGroup::kMusic,
                                                       platform::VoiceGroup::kMusic}))
      << "each start names its voice's group, whose output it wakes";

  auto empty = mixer.CreateBuffer(Mono16(), {});
  ASSERT_TRUE(empty);
  empty->Play(true);
  EXPECT_EQ(starts, 3) << "a buffer without frames never plays, so it wakes nothing";
  EXPECT_FALSE(mixer.IsAnyVoicePlaying());

  mixer.SetStartListener(nullptr);
  buffer->Play(true);
  EXPECT_EQ(starts, 3) << "a removed listener is not called";
  EXPECT_TRUE(mixer.IsAnyVoicePlaying());
  buffer.reset();
  EXPECT_FALSE(mixer.IsAnyVoicePlaying()) << "a voice destroyed while playing is gone";
}

// Sounds and music go out through outputs of their own: each group's render
// holds its voices alone and moves only them on, and the two add up to the
// render of both.
TEST(MixerTest, GroupsRenderTheirOwnVoicesAndAddUpToTheWhole) {
  auto play = [](AudioMixer& mixer, std::unique_ptr<AudioBuffer>& sound,
                 std::unique_ptr<platform::AudioStream>& music) {
    sound = mixer.CreateBuffer(Mono16(), testing::Samples16({1000, -2000, 3000}));
    music = mixer.CreateStream(std::make_unique<CountingSource>(5));
    ASSERT_TRUE(sound && music);
    sound->Play(false);
    music->Play(true);
  };
  AudioMixer whole;
  AudioMixer split;
  std::unique_ptr<AudioBuffer> wholeSound, splitSound;
  std::unique_ptr<platform::AudioStream> wholeMusic, splitMusic;
  play(whole, wholeSound, wholeMusic);
  play(split, splitSound, splitMusic);
  EXPECT_TRUE(split.IsAnyVoicePlaying(platform::VoiceGroup::kSounds));
  EXPECT_TRUE(split.IsAnyVoicePlaying(platform::VoiceGroup::kMusic));

  std::vector<int16_t> sounds(12), music(12);
  split.Render(sounds.data(), 2, platform::VoiceGroup::kSounds);
  EXPECT_TRUE(split.IsAnyVoicePlaying(platform::VoiceGroup::kMusic)) << "rendering sounds leaves the music where it was";
  split.Render(music.data(), 6, platform::VoiceGroup::kMusic);
  EXPECT_FALSE(split.IsAnyVoicePlaying(platform::VoiceGroup::kMusic)) << "the music ended in its own render";
  EXPECT_TRUE(split.IsAnyVoicePlaying(platform::VoiceGroup::kSounds)) << "the sound has a frame left";
  split.Render(sounds.data() + 4, 4, platform::VoiceGroup::kSounds);
  EXPECT_FALSE(split.IsAnyVoicePlaying());

  const std::vector<int16_t> all = Render(whole, 6);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i], sounds[i] + music[i]) << "sample " << i;
  }
}

TEST(MixerTest, VolumeTableInHundredthsOfDecibel) {
  EXPECT_EQ(platform::HundredthsOfDecibelToGain(0), 1.0f);
  EXPECT_EQ(platform::HundredthsOfDecibelToGain(-10000), 0.0f);
  EXPECT_NEAR(platform::HundredthsOfDecibelToGain(-2000), 0.1f, 1e-6);
  const platform::StereoGain left = platform::VolumePanToGain(0, -2000);
  EXPECT_EQ(left.left, 1.0f);
  EXPECT_NEAR(left.right, 0.1f, 1e-6);
  const platform::StereoGain silent = platform::VolumePanToGain(-9000, 2000);
  EXPECT_EQ(silent.left, 0.0f);
}

}  // namespace
}  // namespace Orvo
