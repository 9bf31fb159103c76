#pragma once

// One voice over static PCM samples, made by AudioMixer::CreateBuffer or
// AudioMixer::Duplicate. Volumes and pans are in hundredths of a decibel, as
// sound devices count them: volume -10000 (silence) to 0 (full); pan -10000
// (left only) to 10000 (right only), a positive pan attenuating the left side.
// Values out of range are refused and the voice keeps its setting.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioMixer.h"

namespace platform {

class AudioBuffer {
 public:
  static constexpr int32_t kMinVolume = -10000;
  static constexpr int32_t kMaxVolume = 0;
  static constexpr int32_t kMaxPan = 10000;
  static constexpr uint32_t kMinFrequency = 100;
  static constexpr uint32_t kMaxFrequency = 100000;

  ~AudioBuffer();
  AudioBuffer(const AudioBuffer&) = delete;
  AudioBuffer& operator=(const AudioBuffer&) = delete;

  const PcmFormat& Format() const;
  // Byte length of the sample data (whole frames).
  uint32_t ByteLength() const;
  // The shared sample bytes; they never change after creation.
  const uint8_t* Data() const;

  bool SetVolume(int32_t hundredthsOfDecibel);
  int32_t GetVolume() const;
  bool SetPan(int32_t pan);
  int32_t GetPan() const;
  // Playback rate in samples per second; resampled to the mixer's rate.
  bool SetFrequency(uint32_t samplesPerSecond);
  uint32_t GetFrequency() const;
  // Looping plays from this frame again after the last one (0: the start).
  void SetLoopStart(uint32_t frame);

  // Starts from the current position; a looping voice never ends by itself.
  // A voice that reaches its end stops and rewinds to 0.
  bool Play(bool looping);
  // Stops where it is; the position stays.
  void Stop();
  void SetPosition(uint32_t byteOffset);
  uint32_t GetPosition() const;
  bool IsPlaying() const;

 private:
  friend class AudioMixer;
  friend class MixerCore;
  struct State;
  AudioBuffer(std::shared_ptr<MixerCore> core, std::unique_ptr<State> state);

  std::shared_ptr<MixerCore> mCore;
  std::unique_ptr<State> mState;
};

}  // namespace platform
