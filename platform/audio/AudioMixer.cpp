/*
 * Sums the registered voices into a float accumulator, then scales, rounds and clips that sum to
 * 16-bit stereo. The AudioMixer methods here forward to a MixerCore held by shared pointer; a
 * stream keeps its own reference, so it can still unregister after the mixer is gone. One mutex
 * covers the voice list, the accumulator and the master gain, so a voice cannot be removed in the
 * middle of a render. The start listener has a mutex of its own, which lets it run while rendering
 * goes on.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixerCore.h"
#include "platform/audio/AudioStream.h"

namespace platform {

bool PcmFormat::IsPlayable() const {
  return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) && samplesPerSecond >= 1 &&
         samplesPerSecond <= 1000000;
}

bool MixerCore::Register(MixerVoice* voice) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Tested under the same lock as the insertion, so two threads cannot both take the last place.
  if (mVoices.size() >= mVoiceLimit) {
    return false;
  }
  mVoices.push_back(voice);
  return true;
}

void MixerCore::Unregister(MixerVoice* voice) {
  std::lock_guard<std::mutex> lock(mMutex);
  auto it = std::find(mVoices.begin(), mVoices.end(), voice);
  // The last voice fills the gap, which changes the order of the list; that is harmless because
  // the voices are only summed. An unregistered pointer is ignored.
  if (it != mVoices.end()) {
    *it = mVoices.back();
    mVoices.pop_back();
  }
}

void MixerCore::Render(int16_t* out, size_t frames, VoiceGroup group) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Grows but never shrinks, so later renders of the same size or less allocate nothing. Old sums
  // remain in it, hence the fill below.
  if (mAccumulator.size() < frames * 2) {
    mAccumulator.resize(frames * 2);
  }
  float* acc = mAccumulator.data();
  std::fill(acc, acc + frames * 2, 0.0f);
  for (MixerVoice* voice : mVoices) {
    if (voice->IsIn(group)) voice->MixInto(acc, frames, mOutputRate);
  }
  ConvertMix(acc, frames * 2, static_cast<float>(mMasterGain), out);
}

void ConvertMixPlain(const float* acc, size_t samples, float master, int16_t* out) {
  for (size_t i = 0; i < samples; ++i) {
    const float v = std::nearbyint(acc[i] * master);
    // Clamped before the cast, since converting an out-of-range float to int16_t is undefined: a
    // sum of 40000 at gain 1 becomes 32767.
    out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

void ConvertMix(const float* acc, size_t samples, float master, int16_t* out) {
  size_t i = 0;
#if defined(__SSE2__)
  // Clipped first, so that the conversion (to nearest, ties to even, as the
  // default rounding mode has it) never leaves 32 bits; the pack then only
  // narrows.
  const __m128 scale = _mm_set1_ps(master);
  const __m128 low = _mm_set1_ps(-32768.0f);
  const __m128 high = _mm_set1_ps(32767.0f);
  for (; i + 8 <= samples; i += 8) {
    const __m128 a = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(acc + i), scale), low), high);
    const __m128 b = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(acc + i + 4), scale), low), high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b)));
  }
#endif
  // Finishes what the blocks of eight left: of 20 samples, 16 are done above and 4 here. Without
  // SSE2, i is still 0 and this does them all.
  ConvertMixPlain(acc + i, samples - i, master, out + i);
}

void MixerCore::SetMasterGain(double gain) {
  std::lock_guard<std::mutex> lock(mMutex);
  // NaN is tested first because std::clamp would hand it back unchanged.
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

bool MixerCore::AnyActive(VoiceGroup group) {
  std::lock_guard<std::mutex> lock(mMutex);
  return std::any_of(mVoices.begin(), mVoices.end(),
                     [group](const MixerVoice* v) { return v->IsIn(group) && v->IsActive(); });
}

void MixerCore::SetStartListener(std::function<void(VoiceGroup)> listener) {
  std::lock_guard<std::mutex> lock(mListenerMutex);
  // Waits for a listener call in progress, so once this returns the old listener no longer runs;
  // AudioOutput's destructor relies on that.
  mStartListener = std::move(listener);
}

void MixerCore::NotifyStarted(VoiceGroup group) {
  std::lock_guard<std::mutex> lock(mListenerMutex);
  if (mStartListener) mStartListener(group);
}

// A rate of 0 is replaced because stream voices divide by the output rate.
AudioMixer::AudioMixer(uint32_t outputRate, size_t voiceLimit)
    : mCore(std::make_shared<MixerCore>(outputRate == 0 ? kDefaultOutputRate : outputRate, voiceLimit)) {}

AudioMixer::~AudioMixer() = default;

uint32_t AudioMixer::OutputRate() const { return mCore->OutputRate(); }

void AudioMixer::SetMasterGain(double gain) { mCore->SetMasterGain(gain); }

double AudioMixer::MasterGain() const { return mCore->MasterGain(); }

void AudioMixer::Render(int16_t* out, size_t frames, VoiceGroup group) { mCore->Render(out, frames, group); }

size_t AudioMixer::VoiceCount() const { return mCore->VoiceCount(); }

bool AudioMixer::IsAnyVoicePlaying(VoiceGroup group) const { return mCore->AnyActive(group); }

void AudioMixer::SetStartListener(std::function<void(VoiceGroup)> listener) {
  mCore->SetStartListener(std::move(listener));
}

}  // namespace platform
