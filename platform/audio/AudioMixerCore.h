#pragma once

// Inside the mixer: the lock, the list of voices and the mix loop. Only the
// audio sources of platform/ include this.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace platform {

// Play positions are 32.32 fixed point; this scales the fraction to [0, 1).
inline constexpr float kFractionScale = 1.0f / 4294967296.0f;

// The mix's output: acc scaled by master, rounded to nearest (ties to even)
// and clipped to 16 bits. The first is the reference; the second gives the
// same samples, several at a time.
void ConvertMixPlain(const float* acc, size_t samples, float master, int16_t* out);
void ConvertMix(const float* acc, size_t samples, float master, int16_t* out);

// One voice as the mix loop sees it. MixInto runs with the core's lock held.
class MixerVoice {
 public:
  virtual ~MixerVoice() = default;
  // Adds frames stereo frames into acc (interleaved left, right).
  virtual void MixInto(float* acc, size_t frames, uint32_t outputRate) = 0;
  // True while the voice would add something to the mix.
  virtual bool IsActive() const = 0;
  // Music streams and sounds go out through outputs of their own.
  virtual bool IsMusic() const { return false; }
  bool IsIn(VoiceGroup group) const { return group == VoiceGroup::kAll || (group == VoiceGroup::kMusic) == IsMusic(); }
};

class MixerCore {
 public:
  MixerCore(uint32_t outputRate, size_t voiceLimit) : mOutputRate(outputRate), mVoiceLimit(voiceLimit) {}

  // False when the voice limit is reached.
  bool Register(MixerVoice* voice);
  void Unregister(MixerVoice* voice);
  void Render(int16_t* out, size_t frames, VoiceGroup group);

  std::mutex& Mutex() { return mMutex; }
  uint32_t OutputRate() const { return mOutputRate; }
  void SetMasterGain(double gain);
  double MasterGain();
  size_t VoiceCount();
  bool AnyActive(VoiceGroup group);
  void SetStartListener(std::function<void(VoiceGroup)> listener);
  // A voice of the group started to play; called without mMutex held.
  void NotifyStarted(VoiceGroup group);

 private:
  std::mutex mMutex;
  const uint32_t mOutputRate;
  const size_t mVoiceLimit;
  std::vector<MixerVoice*> mVoices;  // guarded by mMutex; owned by their AudioBuffer or AudioStream
  std::vector<float> mAccumulator;   // guarded by mMutex
  double mMasterGain = 1.0;          // guarded by mMutex
  std::mutex mListenerMutex;
  std::function<void(VoiceGroup)> mStartListener;  // guarded by mListenerMutex
};

}  // namespace platform
