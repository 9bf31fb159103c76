#pragma once

// Feeds an AudioMixer to the sound device through SDL's audio threads.
// Sounds and music go out as two outputs of their own: sounds through a
// short device buffer, so that an effect starts at once; music through a
// long one, so that music alone wakes its audio thread about ten times a
// second instead of forty (nothing waits on music to start to the
// millisecond). A driver that opens one device at a time (SDL's dummy and
// disk drivers) has the open one play both. Without a device (no audio driver, a machine without sound)
// the output's own thread renders each group at the same pace into
// nothing, so voices start, play and end exactly as they would with sound.
//
// While no voice of a group plays, rendering it gives silence and moves
// nothing on, so its output rests: once the group has been quiet for the
// hold time its device is closed (SDL's audio thread ends) or its clock
// stops, and the next voice of the group told to play wakes it again. An
// idle program then has no audio thread waking every buffer.

#include <array>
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
  // Device buffers in frames: 23 ms for sounds, 93 ms for music at 44100 Hz.
  static constexpr int kSoundBufferFrames = 1024;
  static constexpr int kMusicBufferFrames = 4096;

  explicit AudioOutput(std::shared_ptr<AudioMixer> mixer, std::chrono::milliseconds hold = kDefaultHold);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // True when SDL opened a device (which may be the dummy driver).
  bool HasDevice() const { return mUsesDevice; }
  // True while a device is open or a clock renders; false while all rest.
  bool IsRunning() const;
  // The same for one group's output (kSounds or kMusic).
  bool IsRunning(VoiceGroup group) const;

 private:
  // One group's way out: a device of its own, or the clock.
  struct Lane {
    AudioMixer* mMixer = nullptr;
    VoiceGroup mGroup = VoiceGroup::kSounds;
    // What its device renders: its own group, or both while the other
    // group's output could not open a device of its own.
    std::atomic<VoiceGroup> mRenderGroup{VoiceGroup::kSounds};
    bool mShared = false;  // running through the other output's device
    int mBufferFrames = kSoundBufferFrames;
    std::chrono::milliseconds mClockPeriod{10};
    uint32_t mDevice = 0;  // only the output's thread opens and closes it after the start
    bool mRunning = false;  // guarded by mMutex
    bool mStarted = false;  // a voice of the group was told to play; guarded by mMutex
    std::chrono::steady_clock::time_point mHeard;
    std::chrono::steady_clock::time_point mClockStart;
    uint64_t mRendered = 0;
  };

  static void Fill(void* userdata, uint8_t* stream, int length);
  bool OpenDevice(Lane& lane);
  Lane& Other(Lane& lane) { return &lane == &mLanes[0] ? mLanes[1] : mLanes[0]; }
  void CloseDevice(Lane& lane);
  // Starts a resting lane: its device, or its clock when there is none.
  void Wake(Lane& lane, std::unique_lock<std::mutex>& lock);
  // The output's thread: wakes the lanes when a voice starts, renders those
  // without a device, and lets each rest when its group is quiet.
  void Supervise();
  // How long the thread may wait before a lane needs it; max() for ever.
  std::chrono::milliseconds NextWait() const;

  std::shared_ptr<AudioMixer> mMixer;
  const std::chrono::milliseconds mHold;
  bool mSubsystemStarted = false;
  std::atomic<bool> mUsesDevice{false};
  std::array<Lane, 2> mLanes;  // sounds, music

  mutable std::mutex mMutex;
  std::condition_variable mWake;
  bool mStop = false;  // guarded by mMutex
  std::thread mThread;
};

}  // namespace platform
