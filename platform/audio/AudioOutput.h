#pragma once

// Feeds an AudioMixer to the sound device through SDL's audio thread. Without
// a device (no audio driver, a machine without sound) the output's own thread
// renders the mixer at the same pace into nothing, so voices start, play and
// end exactly as they would with sound.
//
// While no voice plays, rendering gives silence and moves nothing on, so the
// output rests: once the mixer has been quiet for the hold time the device is
// closed (SDL's audio thread ends) or the clock stops, and the next voice
// told to play wakes it again. An idle program then has no audio thread
// waking every buffer.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/AudioMixer.h"

namespace platform {

class AudioOutput {
 public:
  static constexpr std::chrono::milliseconds kDefaultHold{2000};

  explicit AudioOutput(std::shared_ptr<AudioMixer> mixer, std::chrono::milliseconds hold = kDefaultHold);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // True when SDL opened a device (which may be the dummy driver).
  bool HasDevice() const { return mUsesDevice; }
  // True while the device is open or the clock renders; false while resting.
  bool IsRunning() const;

 private:
  bool OpenDevice();
  void CloseDevice();
  // The output's thread: wakes the output when a voice starts, renders when
  // there is no device, and lets the output rest when all is quiet.
  void Supervise();
  void RunUntilQuiet(std::unique_lock<std::mutex>& lock);

  std::shared_ptr<AudioMixer> mMixer;
  const std::chrono::milliseconds mHold;
  bool mSubsystemStarted = false;
  std::atomic<bool> mUsesDevice{false};
  uint32_t mDevice = 0;  // only the output's thread opens and closes it after the start

  mutable std::mutex mMutex;
  std::condition_variable mWake;
  bool mStop = false;     // guarded by mMutex
  bool mStarted = false;  // a voice was told to play; guarded by mMutex
  bool mRunning = false;  // guarded by mMutex
  std::thread mThread;
};

}  // namespace platform
