#pragma once

// Feeds an AudioMixer to the sound device through SDL's audio thread. Without
// a device (no audio driver, SDL's dummy driver, a machine without sound) a
// thread of its own renders the mixer at the same pace into nothing, so
// voices start, play and end exactly as they would with sound.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/audio/AudioMixer.h"

namespace platform {

class AudioOutput {
 public:
  explicit AudioOutput(std::shared_ptr<AudioMixer> mixer);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // True when SDL opened a device (which may be the dummy driver).
  bool HasDevice() const { return mDevice != 0; }

 private:
  void RunClock();

  std::shared_ptr<AudioMixer> mMixer;
  uint32_t mDevice = 0;
  bool mSubsystemStarted = false;
  std::atomic<bool> mStopClock{false};
  std::thread mClock;
};

}  // namespace platform
