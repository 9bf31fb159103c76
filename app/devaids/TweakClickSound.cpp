/*
 * Synthesises a short decaying tone and plays it through a voice that is kept between calls and
 * made anew only when the mixer changes.
 */
#include "app/devaids/TweakClickSound.h"

#include <cmath>
#include <numbers>

#include "platform/audio/AudioBuffer.h"

namespace Orvo {

TweakClickSound::TweakClickSound() = default;
// Defined here because destroying mVoice needs the complete AudioBuffer type.
TweakClickSound::~TweakClickSound() = default;

std::vector<uint8_t> TweakClickSound::MakeSamples() {
  // 661 frames, as 661.5 is cut to a whole number, or 1322 bytes.
  constexpr int kFrames = static_cast<int>(kSampleRate * 30 / 1000);
  constexpr double kTone = 1800.0;
  std::vector<uint8_t> bytes;
  bytes.reserve(kFrames * 2);
  for (int i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double envelope = std::exp(-t * 160.0);
    const double sample = 0.6 * envelope * std::sin(2.0 * std::numbers::pi * kTone * t);
    const auto value = static_cast<int16_t>(std::lround(sample * 32767.0));
    const auto bits = static_cast<uint16_t>(value);
    // Low byte first, one frame per pair.
    bytes.push_back(static_cast<uint8_t>(bits & 0xFFu));
    bytes.push_back(static_cast<uint8_t>(bits >> 8));
  }
  return bytes;
}

bool TweakClickSound::Play(platform::AudioMixer* mixer) {
  if (mixer == nullptr) return false;
  if (mVoice == nullptr || mMixer != mixer) {
    platform::PcmFormat format;
    format.channels = 1;
    format.samplesPerSecond = kSampleRate;
    format.bitsPerSample = 16;
    mVoice = mixer->CreateBuffer(format, MakeSamples());
    mMixer = mixer;
    if (mVoice == nullptr) return false;
  }
  // Stopping and rewinding makes a click that is still sounding start over.
  mVoice->Stop();
  mVoice->SetPosition(0);
  return mVoice->Play(false);
}

}  // namespace Orvo
