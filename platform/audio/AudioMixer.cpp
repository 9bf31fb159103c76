#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixerCore.h"
#include "platform/audio/AudioStream.h"

namespace platform {

bool PcmFormat::IsPlayable() const {
  return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
         samplesPerSecond >= 1 && samplesPerSecond <= 1000000;
}

bool MixerCore::Register(MixerVoice* voice) {
  std::lock_guard<std::mutex> lock(mMutex);
  if (mVoices.size() >= mVoiceLimit) {
    return false;
  }
  mVoices.push_back(voice);
  return true;
}

void MixerCore::Unregister(MixerVoice* voice) {
  std::lock_guard<std::mutex> lock(mMutex);
  auto it = std::find(mVoices.begin(), mVoices.end(), voice);
  if (it != mVoices.end()) {
    *it = mVoices.back();
    mVoices.pop_back();
  }
}

void MixerCore::Render(int16_t* out, size_t frames) {
  std::lock_guard<std::mutex> lock(mMutex);
  if (mAccumulator.size() < frames * 2) {
    mAccumulator.resize(frames * 2);
  }
  float* acc = mAccumulator.data();
  std::fill(acc, acc + frames * 2, 0.0f);
  for (MixerVoice* voice : mVoices) {
    voice->MixInto(acc, frames, mOutputRate);
  }
  const float master = static_cast<float>(mMasterGain);
  for (size_t i = 0; i < frames * 2; ++i) {
    const float v = std::nearbyint(acc[i] * master);
    out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

void MixerCore::SetMasterGain(double gain) {
  std::lock_guard<std::mutex> lock(mMutex);
  mMasterGain = std::isnan(gain) ? 0.0 : std::clamp(gain, 0.0, 1.0);
}

double MixerCore::MasterGain() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mMasterGain;
}

size_t MixerCore::VoiceCount() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mVoices.size();
}

bool MixerCore::AnyActive() {
  std::lock_guard<std::mutex> lock(mMutex);
  return std::any_of(mVoices.begin(), mVoices.end(), [](const MixerVoice* v) { return v->IsActive(); });
}

void MixerCore::SetStartListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> lock(mListenerMutex);
  mStartListener = std::move(listener);
}

void MixerCore::NotifyStarted() {
  std::lock_guard<std::mutex> lock(mListenerMutex);
  if (mStartListener) mStartListener();
}

AudioMixer::AudioMixer(uint32_t outputRate, size_t voiceLimit)
    : mCore(std::make_shared<MixerCore>(outputRate == 0 ? kDefaultOutputRate : outputRate, voiceLimit)) {}

AudioMixer::~AudioMixer() = default;

uint32_t AudioMixer::OutputRate() const { return mCore->OutputRate(); }

void AudioMixer::SetMasterGain(double gain) { mCore->SetMasterGain(gain); }

double AudioMixer::MasterGain() const { return mCore->MasterGain(); }

void AudioMixer::Render(int16_t* out, size_t frames) { mCore->Render(out, frames); }

size_t AudioMixer::VoiceCount() const { return mCore->VoiceCount(); }

bool AudioMixer::IsAnyVoicePlaying() const { return mCore->AnyActive(); }

void AudioMixer::SetStartListener(std::function<void()> listener) { mCore->SetStartListener(std::move(listener)); }

}  // namespace platform
