#pragma once

// The short click that confirms a reload of tweakable constants. It is made
// in code (a 30 ms decaying 1.8 kHz tone) and played on the sound mixer
// directly, so it needs no sound file and sounds whatever the game's effect
// volume.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace platform {
class AudioBuffer;
}

namespace Orvo {

class TweakClickSound {
 public:
  static constexpr uint32_t kSampleRate = 22050;

  TweakClickSound();
  ~TweakClickSound();
  TweakClickSound(const TweakClickSound&) = delete;
  TweakClickSound& operator=(const TweakClickSound&) = delete;

  // 16-bit mono samples of the click.
  static std::vector<uint8_t> MakeSamples();

  // Starts the click from its beginning; false without a mixer or when the
  // mixer refuses the voice. The voice is made on the first call and kept.
  bool Play(platform::AudioMixer* mixer);

 private:
  platform::AudioMixer* mMixer = nullptr;
  std::unique_ptr<platform::AudioBuffer> mVoice;
};

}  // namespace Orvo
