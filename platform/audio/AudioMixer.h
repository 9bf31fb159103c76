#pragma once

// The software mixer every sound and every piece of music plays through.
//
// Sounds are static PCM buffers (AudioBuffer): a buffer and its duplicates
// share one block of sample data and each has its own volume, pan, frequency
// and play position. Music plays as stream voices (AudioStream) that pull
// decoded samples from a source while they play. The mixer renders signed
// 16-bit stereo at its output rate; an AudioOutput (AudioOutput.h) feeds that
// to the sound device, or keeps time without one.
//
// Every operation may be called from any thread: one lock guards the voices
// against the audio thread, which holds it while it renders.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class AudioBuffer;
class AudioStream;
class AudioStreamSource;
class MixerCore;

// Which voices a render or a question covers: music streams (AudioStream),
// sounds (AudioBuffer), or both.
enum class VoiceGroup { kAll, kSounds, kMusic };

// Interleaved PCM: 8-bit unsigned or 16-bit signed little-endian samples.
struct PcmFormat {
  uint16_t channels = 1;
  uint32_t samplesPerSecond = 22050;
  uint16_t bitsPerSample = 16;

  uint32_t BlockAlign() const { return static_cast<uint32_t>(channels) * bitsPerSample / 8; }
  // One or two channels of 8 or 16 bits at a rate the voices can play.
  bool IsPlayable() const;
};

class AudioMixer {
 public:
  static constexpr uint32_t kDefaultOutputRate = 44100;
  static constexpr size_t kDefaultVoiceLimit = 4096;

  // voiceLimit caps the buffers and streams alive at once; creating one more
  // fails like a device out of memory would.
  explicit AudioMixer(uint32_t outputRate = kDefaultOutputRate, size_t voiceLimit = kDefaultVoiceLimit);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  uint32_t OutputRate() const;

  // A buffer over these samples (the last partial frame is ignored). Null when
  // the format cannot be played or the voice limit is reached.
  std::unique_ptr<AudioBuffer> CreateBuffer(const PcmFormat& format, std::vector<uint8_t> bytes);
  // A new voice sharing the source's samples, at the source's format rate,
  // full volume, centred, stopped at position 0. Null on failure.
  std::unique_ptr<AudioBuffer> Duplicate(const AudioBuffer& source);
  // A stopped stream voice that pulls from source. Null on failure.
  std::unique_ptr<AudioStream> CreateStream(std::unique_ptr<AudioStreamSource> source);

  // The gain of everything this process plays, 0 to 1 (values outside are
  // clamped). Never touches the system's mixer.
  void SetMasterGain(double gain);
  double MasterGain() const;

  // Mixes the next frames of every playing voice of the group into out
  // (stereo, interleaved). The audio threads call this; tests call it
  // directly.
  void Render(int16_t* out, size_t frames, VoiceGroup group = VoiceGroup::kAll);

  size_t VoiceCount() const;
  // True while a buffer plays or a stream plays (a paused stream does not):
  // while false, rendering gives silence and moves no voice on.
  bool IsAnyVoicePlaying(VoiceGroup group = VoiceGroup::kAll) const;
  // Called on the caller's thread each time a voice is told to play, with
  // the voice's group (kSounds or kMusic), after the mixer's lock is
  // released (the output wakes its device with it). The listener must not
  // call back into the mixer; an empty one removes it.
  void SetStartListener(std::function<void(VoiceGroup)> listener);

 private:
  std::shared_ptr<MixerCore> mCore;
};

}  // namespace platform
