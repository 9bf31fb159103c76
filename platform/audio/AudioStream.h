#pragma once

// A voice that plays music while it is decoded, made by
// AudioMixer::CreateStream. The source is read on the audio thread, under the
// mixer's lock, so its Read must be quick and must not call back into the
// mixer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/AudioMixer.h"

namespace platform {

class AudioStreamSource {
 public:
  virtual ~AudioStreamSource() = default;
  virtual uint32_t Channels() const = 0;  // 1 or 2
  virtual uint32_t SampleRate() const = 0;
  // Up to frames frames of interleaved signed 16-bit samples; fewer only at
  // the end of the stream, 0 at its end or on an error.
  virtual size_t Read(int16_t* out, size_t frames) = 0;
  // Moves to a frame from the start; false when the source cannot.
  virtual bool SeekFrame(uint64_t frame) = 0;
  // A source that loops by itself (a module jumps back to its own loop
  // start) takes the stream's looping flag and then never reaches its end.
  virtual void SetLooping(bool /*looping*/) {}
};

class AudioStream {
 public:
  enum class Activity { kStopped = 0, kPlaying = 1, kPaused = 3 };

  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Linear gain, 0 to 1 (clamped).
  void SetGain(double gain);
  double GetGain() const;
  void SetLooping(bool looping);
  // restart: from the first frame; otherwise from where it stopped or paused.
  void Play(bool restart);
  void Pause();
  // Stops where it is; a later Play without restart goes on from there.
  void Stop();
  // Moves the play position (frames from the start).
  void SetPositionFrame(uint64_t frame);
  // Runs change on the source under the mixer's lock, so it may touch what
  // the audio thread reads. When change moved the play position it returns
  // true, and the frames decoded ahead are dropped.
  void ChangeSource(const std::function<bool(AudioStreamSource&)>& change);
  Activity GetActivity() const;

 private:
  friend class AudioMixer;
  friend class MixerCore;
  struct State;
  AudioStream(std::shared_ptr<MixerCore> core, std::unique_ptr<State> state);

  std::shared_ptr<MixerCore> mCore;
  std::unique_ptr<State> mState;
};

}  // namespace platform
