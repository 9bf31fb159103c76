/*
 * Plays PCM samples as mixer voices, resampling them from their own rate to the output rate. The
 * State of a buffer is the voice the mixer core calls: it adds its sound to a shared accumulator
 * and moves a fixed-point position on. The public methods change or read that playback state under
 * the core's mutex. CreateBuffer and Duplicate register a State with the core before handing out
 * the buffer, and the destructor unregisters it; duplicates share one set of samples but play
 * independently.
 */
#include "platform/audio/AudioBuffer.h"

#include <algorithm>

#include "platform/audio/AudioMixerCore.h"
#include "platform/audio/AudioVolume.h"

namespace platform {

namespace {

// The samples a buffer and all its duplicates share.
struct PcmData {
  PcmFormat format;
  std::vector<uint8_t> bytes;
  uint32_t frames = 0;
};

// Reads one frame as floats on the 16-bit scale. 16-bit samples are little-endian and signed;
// 8-bit ones are unsigned around 128, so byte 0 becomes -32768 and 255 becomes 32512. Mono fills
// both sides. The format is a template argument so that the mixing loop does not test it per
// sample.
template <int kChannels, int kBits>
inline void ReadFrame(const uint8_t* bytes, uint64_t frame, float& left, float& right) {
  if constexpr (kBits == 16) {
    const uint8_t* p = bytes + frame * (2 * kChannels);
    left = static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
    right = kChannels == 2 ? static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[2] | (p[3] << 8))))
                           : left;
  } else {
    const uint8_t* p = bytes + frame * kChannels;
    left = static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
    right = kChannels == 2 ? static_cast<float>((static_cast<int>(p[1]) - 128) * 256) : left;
  }
}

}  // namespace

struct AudioBuffer::State final : MixerVoice {
  std::shared_ptr<const PcmData> data;
  int32_t volume = 0;
  int32_t pan = 0;
  uint32_t frequency = 0;
  // Derived from volume and pan, and recomputed whenever either changes.
  StereoGain gain;
  uint64_t position = 0;  // frames, 32.32 fixed point
  uint32_t loopStart = 0;
  bool playing = false;
  bool looping = false;

  // Adds into acc, which holds interleaved left and right floats, rather than overwriting it, so
  // voices sum. outputRate must not be 0.
  void MixInto(float* acc, size_t frames, uint32_t outputRate) override {
    if (!playing || frames == 0) {
      return;
    }
    const uint64_t total = data->frames;
    if (total == 0) {
      playing = false;
      return;
    }
    // Source frames per output frame in 32.32: 22050 played at 44100 gives a step of one half.
    const uint64_t step = (static_cast<uint64_t>(frequency) << 32) / outputRate;
    // A silent voice still advances, so it is at the right place when its volume comes back.
    if (gain.left == 0.0f && gain.right == 0.0f) {
      position += step * frames;
      WrapOrEnd(total);
      return;
    }
    const PcmFormat& f = data->format;
    // Anything but mono is read as stereo and anything but 16 bits as 8, so other formats must be
    // turned away when the buffer is made.
    if (f.channels == 1) {
      f.bitsPerSample == 16 ? Mix<1, 16>(acc, frames, step, total) : Mix<1, 8>(acc, frames, step, total);
    } else {
      f.bitsPerSample == 16 ? Mix<2, 16>(acc, frames, step, total) : Mix<2, 8>(acc, frames, step, total);
    }
  }

  // Brings a position past the end back into the loop, or ends the voice.
  // False when the voice ended.
  bool WrapOrEnd(uint64_t total) {
    if ((position >> 32) < total) {
      return true;
    }
    if (!looping) {
      playing = false;
      position = 0;
      return false;
    }
    // The length is at least 1 because loopStart stays below the frame count. With 1000 frames and
    // a loop from 200, position 1050 becomes 250. The remainder copes with steps longer than the
    // loop, and the fraction is kept so the pitch does not jump.
    const uint64_t loopLength = total - loopStart;
    const uint64_t over = (position >> 32) - loopStart;
    position = ((loopStart + over % loopLength) << 32) | (position & 0xFFFFFFFFu);
    return true;
  }

  template <int kChannels, int kBits>
  void Mix(float* acc, size_t frames, uint64_t step, uint64_t total) {
    const uint8_t* bytes = data->bytes.data();
    for (size_t n = 0; n < frames; ++n) {
      // Tested before each read, as the last step or SetPosition may have left the position at or
      // past the end.
      if (!WrapOrEnd(total)) {
        return;
      }
      const uint64_t index = position >> 32;
      // The last frame blends towards the loop start, or towards itself when not looping, so no
      // read passes the end.
      const uint64_t next = index + 1 < total ? index + 1 : (looping ? loopStart : index);
      float l0, r0, l1, r1;
      ReadFrame<kChannels, kBits>(bytes, index, l0, r0);
      ReadFrame<kChannels, kBits>(bytes, next, l1, r1);
      const float t = static_cast<float>(position & 0xFFFFFFFFu) * kFractionScale;
      acc[2 * n] += (l0 + (l1 - l0) * t) * gain.left;
      acc[2 * n + 1] += (r0 + (r1 - r0) * t) * gain.right;
      position += step;
    }
    // Settles an end reached by the last step now, so the voice does not count as playing until
    // the next block.
    WrapOrEnd(total);
  }

  bool IsActive() const override { return playing; }
};

AudioBuffer::AudioBuffer(std::shared_ptr<MixerCore> core, std::unique_ptr<State> state)
    : mCore(std::move(core)), mState(std::move(state)) {}

// The core was given a raw pointer to the state, so it must let go of it before the state is
// freed.
AudioBuffer::~AudioBuffer() { mCore->Unregister(mState.get()); }

// No lock is needed here or in the next two methods: the sample data is not replaced or changed
// once the buffer exists.
const PcmFormat& AudioBuffer::Format() const { return mState->data->format; }

uint32_t AudioBuffer::ByteLength() const { return mState->data->frames * mState->data->format.BlockAlign(); }

const uint8_t* AudioBuffer::Data() const { return mState->data->bytes.data(); }

bool AudioBuffer::SetVolume(int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel < kMinVolume || hundredthsOfDecibel > kMaxVolume) {
    return false;
  }
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  mState->volume = hundredthsOfDecibel;
  // The gain depends on both settings, so volume and pan each recompute it under the same lock.
  mState->gain = VolumePanToGain(mState->volume, mState->pan);
  return true;
}

int32_t AudioBuffer::GetVolume() const {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  return mState->volume;
}

bool AudioBuffer::SetPan(int32_t pan) {
  if (pan < -kMaxPan || pan > kMaxPan) {
    return false;
  }
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  mState->pan = pan;
  mState->gain = VolumePanToGain(mState->volume, mState->pan);
  return true;
}

int32_t AudioBuffer::GetPan() const {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  return mState->pan;
}

bool AudioBuffer::SetFrequency(uint32_t samplesPerSecond) {
  if (samplesPerSecond < kMinFrequency || samplesPerSecond > kMaxFrequency) {
    return false;
  }
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  mState->frequency = samplesPerSecond;
  return true;
}

uint32_t AudioBuffer::GetFrequency() const {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  return mState->frequency;
}

void AudioBuffer::SetLoopStart(uint32_t frame) {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  // A start at or past the end falls back to 0, which keeps the loop length that WrapOrEnd divides
  // by above 0.
  mState->loopStart = frame < mState->data->frames ? frame : 0;
}

// Resumes from the current position rather than rewinding. An empty buffer returns true but does
// not start.
bool AudioBuffer::Play(bool looping) {
  bool playing = false;
  {
    std::lock_guard<std::mutex> lock(mCore->Mutex());
    mState->looping = looping;
    mState->playing = mState->data->frames > 0;
    playing = mState->playing;
  }
  // Called after the lock is released, since std::mutex cannot be locked twice by one thread.
  if (playing) mCore->NotifyStarted(VoiceGroup::kSounds);
  return true;
}

void AudioBuffer::Stop() {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  mState->playing = false;
}

void AudioBuffer::SetPosition(uint32_t byteOffset) {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  // Rounds down to a whole frame: byte 10 of 16-bit stereo is frame 2. Offsets past the end are
  // held at the end, where the next mix loops or stops the voice.
  const uint32_t frame = byteOffset / mState->data->format.BlockAlign();
  mState->position = static_cast<uint64_t>(std::min(frame, mState->data->frames)) << 32;
}

uint32_t AudioBuffer::GetPosition() const {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  return static_cast<uint32_t>(mState->position >> 32) * mState->data->format.BlockAlign();
}

bool AudioBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> lock(mCore->Mutex());
  return mState->playing;
}

// Returns null for an unplayable format or when the core refuses the voice.
std::unique_ptr<AudioBuffer> AudioMixer::CreateBuffer(const PcmFormat& format, std::vector<uint8_t> bytes) {
  if (!format.IsPlayable()) {
    return nullptr;
  }
  auto data = std::make_shared<PcmData>();
  data->format = format;
  // A trailing partial frame is dropped. The cap keeps byte lengths within 32 bits for frames of
  // up to 4 bytes.
  data->frames = static_cast<uint32_t>(std::min<size_t>(bytes.size() / format.BlockAlign(), UINT32_MAX / 4));
  bytes.resize(static_cast<size_t>(data->frames) * format.BlockAlign());
  data->bytes = std::move(bytes);
  auto state = std::make_unique<AudioBuffer::State>();
  state->data = std::move(data);
  state->frequency = std::clamp(format.samplesPerSecond, AudioBuffer::kMinFrequency, AudioBuffer::kMaxFrequency);
  if (!mCore->Register(state.get())) {
    return nullptr;
  }
  // Moving the pointer does not move the state itself, so the address registered above stays
  // valid.
  return std::unique_ptr<AudioBuffer>(new AudioBuffer(mCore, std::move(state)));
}

// Takes over the samples and loop start; volume, pan and position begin at their defaults, and the
// rate is the format's, not the one set on the source.
std::unique_ptr<AudioBuffer> AudioMixer::Duplicate(const AudioBuffer& source) {
  auto state = std::make_unique<AudioBuffer::State>();
  {
    std::lock_guard<std::mutex> lock(source.mCore->Mutex());
    state->data = source.mState->data;
    state->loopStart = source.mState->loopStart;
  }
  state->frequency =
      std::clamp(state->data->format.samplesPerSecond, AudioBuffer::kMinFrequency, AudioBuffer::kMaxFrequency);
  // A source from another mixer is refused before anything is registered.
  if (source.mCore != mCore || !mCore->Register(state.get())) {
    return nullptr;
  }
  return std::unique_ptr<AudioBuffer>(new AudioBuffer(mCore, std::move(state)));
}

}  // namespace platform
