#include "platform/audio/AudioStream.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioMixerCore.h"

namespace platform {

namespace {
constexpr size_t kChunkFrames = 2048;
}  // namespace

struct AudioStream::State final : MixerVoice {
  std::unique_ptr<AudioStreamSource> source;
  uint32_t channels = 2;
  uint32_t rate = 44100;
  float gain = 1.0f;
  bool looping = false;
  Activity activity = Activity::kStopped;
  std::vector<int16_t> pending;  // decoded frames not yet played, interleaved
  size_t pendingFrames = 0;
  uint64_t position = 0;  // into pending, frames, 32.32 fixed point
  bool ended = false;     // the source has nothing more

  void Reset() {
    pendingFrames = 0;
    position = 0;
    ended = false;
  }

  // Makes frames index and index + 1 available when the source still has
  // them. Returns the index, which moves when played frames are dropped.
  uint64_t Fill(uint64_t index) {
    if (index + 1 < pendingFrames || ended) {
      return index;
    }
    const size_t drop = static_cast<size_t>(std::min<uint64_t>(index, pendingFrames));
    if (drop > 0) {
      std::copy(pending.begin() + static_cast<std::ptrdiff_t>(drop * channels),
                pending.begin() + static_cast<std::ptrdiff_t>(pendingFrames * channels), pending.begin());
      pendingFrames -= drop;
      position -= static_cast<uint64_t>(drop) << 32;
      index -= drop;
    }
    pending.resize((pendingFrames + kChunkFrames) * channels);
    bool rewound = false;
    while (pendingFrames < index + 2) {
      size_t got = source->Read(pending.data() + pendingFrames * channels, kChunkFrames);
      got = std::min(got, kChunkFrames);
      if (got == 0) {
        // A looping stream starts again; one that gives nothing even from
        // its start has ended.
        if (!looping || rewound || !source->SeekFrame(0)) {
          ended = true;
          break;
        }
        rewound = true;
        continue;
      }
      rewound = false;
      pendingFrames += got;
      pending.resize((pendingFrames + kChunkFrames) * channels);
    }
    return index;
  }

  void MixInto(float* acc, size_t frames, uint32_t outputRate) override {
    if (activity != Activity::kPlaying) {
      return;
    }
    const uint64_t step = (static_cast<uint64_t>(rate) << 32) / outputRate;
    if (step == uint64_t{1} << 32) {
      MixAtOutputRate(acc, frames);
      return;
    }
    for (size_t n = 0; n < frames; ++n) {
      // While a frame and the next are both decoded, Fill has nothing to do:
      // those output frames go without it.
      n = channels == 2 ? MixDecoded<2>(acc, n, frames, step) : MixDecoded<1>(acc, n, frames, step);
      if (n == frames) return;
      const uint64_t index = Fill(position >> 32);
      if (index >= pendingFrames) {
        activity = Activity::kStopped;
        return;
      }
      const uint64_t next = index + 1 < pendingFrames ? index + 1 : index;
      const int16_t* a = pending.data() + index * channels;
      const int16_t* b = pending.data() + next * channels;
      const float t = static_cast<float>(position & 0xFFFFFFFFu) * kFractionScale;
      const float l = a[0] + (b[0] - a[0]) * t;
      const float r = channels == 2 ? a[1] + (b[1] - a[1]) * t : l;
      acc[2 * n] += l * gain;
      acc[2 * n + 1] += r * gain;
      position += step;
    }
  }

  // Output frames n, n + 1, ... for as long as the frame under the position
  // and the one after it are decoded, as the loop above would add them.
  // Returns the first output frame not added.
  template <uint32_t kChannels>
  size_t MixDecoded(float* acc, size_t n, size_t frames, uint64_t step) {
    const int16_t* data = pending.data();
    for (; n < frames && (position >> 32) + 1 < pendingFrames; ++n) {
      const int16_t* a = data + (position >> 32) * kChannels;
      const float t = static_cast<float>(position & 0xFFFFFFFFu) * kFractionScale;
      const float l = a[0] + (a[kChannels] - a[0]) * t;
      const float r = kChannels == 2 ? a[1] + (a[3] - a[1]) * t : l;
      acc[2 * n] += l * gain;
      acc[2 * n + 1] += r * gain;
      position += step;
    }
    return n;
  }

  bool IsActive() const override { return activity == Activity::kPlaying; }
  bool IsMusic() const override { return true; }

  // The stream at the output's own rate: every position is a whole frame,
  // so the resampling above adds each frame as it is. Here whole runs of
  // decoded frames are added at once, with the same sums.
  void MixAtOutputRate(float* acc, size_t frames) {
    size_t n = 0;
    while (n < frames) {
      const uint64_t index = Fill(position >> 32);
      if (index >= pendingFrames) {
        activity = Activity::kStopped;
        return;
      }
      const size_t run = static_cast<size_t>(std::min<uint64_t>(pendingFrames - index, frames - n));
      const int16_t* frame = pending.data() + index * channels;
      float* out = acc + 2 * n;
      if (channels == 2) {
        for (size_t i = 0; i < 2 * run; ++i) out[i] += static_cast<float>(frame[i]) * gain;
      } else {
        for (size_t i = 0; i < run; ++i) {
          const float v = static_cast<float>(frame[i]) * gain;
          out[2 * i] += v;
          out[2 * i + 1] += v;
        }
      }
      position += static_cast<uint64_t>(run) << 32;
      n += run;
    }
  }
};

AudioStream::AudioStream(std::shared_ptr<MixerCore> core, std::unique_ptr<State> state)
    : mCore(std::move(core)), mState(std::move(state)) {}

AudioStream::~AudioStream() { mCore->Unregister(mState.get()); }

void AudioStream::SetGain(double gain) {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  mState->gain = std::isnan(gain) ? 0.0f : static_cast<float>(std::clamp(gain, 0.0, 1.0));
}

double AudioStream::GetGain() const {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  return mState->gain;
}

void AudioStream::SetLooping(bool looping) {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  mState->looping = looping;
  mState->source->SetLooping(looping);
}

void AudioStream::Play(bool restart) {
  {
    std::lock_guard<std::mutex> lock(mCore->Mutex());
    if (restart) {
      mState->source->SeekFrame(0);
      mState->Reset();
    }
    mState->activity = Activity::kPlaying;
  }
  mCore->NotifyStarted(VoiceGroup::kMusic);
}

void AudioStream::Pause() {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  if (mState->activity == Activity::kPlaying) {
    mState->activity = Activity::kPaused;
  }
}

void AudioStream::Stop() {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  mState->activity = Activity::kStopped;
}

void AudioStream::SetPositionFrame(uint64_t frame) {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  mState->source->SeekFrame(frame);
  mState->Reset();
}

void AudioStream::ChangeSource(const std::function<bool(AudioStreamSource&)>& change) {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  if (change(*mState->source)) {
    mState->Reset();
  }
}

AudioStream::Activity AudioStream::GetActivity() const {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  return mState->activity;
}

std::unique_ptr<AudioStream> AudioMixer::CreateStream(std::unique_ptr<AudioStreamSource> source) {
  if (!source || (source->Channels() != 1 && source->Channels() != 2) || source->SampleRate() == 0 ||
      source->SampleRate() > 1000000) {
    return nullptr;
  }
  auto state = std::make_unique<AudioStream::State>();
  state->channels = source->Channels();
  state->rate = source->SampleRate();
  state->source = std::move(source);
  if (!mCore->Register(state.get())) {
    return nullptr;
  }
  return std::unique_ptr<AudioStream>(new AudioStream(mCore, std::move(state)));
}

}  // namespace platform
