#pragma once

// The segment timer under every animation player: it counts the elapsed time
// of one span and reports its transitions (started, step, duration reached,
// stopped, paused, resumed) to a listener. Without a listener it only keeps
// its flags.

#include <cstdint>

namespace Orvo::xlb {

template <typename T>
class time_process;

template <typename T>
class time_process_listener {
 public:
  virtual ~time_process_listener() = default;
  virtual void OnProcessEvent(time_process<T>* timer, int event) = 0;
};

template <typename T>
class time_process {
 public:
  // Listener events.
  enum Event : int {
    kStarted = 0,
    kStopped = 1,
    kBegun = 2,  // started at time 0
    kElapsed = 3,
    kStep = 4,
    kPaused = 5,
    kResumed = 6,
  };

  virtual ~time_process() = default;

  // Nothing unless running and not paused; the step event, then, once the
  // duration is reached, the elapsed event and a stop.
  virtual void Update(T dt) {
    if (!IsRunning() || IsPaused()) return;
    mElapsed += dt;
    OnStep();
    if (mDuration <= mElapsed) {
      OnElapsed();
      Stop();
    }
  }
  virtual void OnStep() { Notify(kStep); }
  virtual void OnStarted() { Notify(kStarted); }
  virtual void OnStopped() { Notify(kStopped); }
  virtual void OnBegun() { Notify(kBegun); }
  virtual void OnElapsed() { Notify(kElapsed); }
  virtual void Pause() {
    mFlags |= kPausedFlag;
    Notify(kPaused);
  }
  virtual void Resume() {
    mFlags &= static_cast<uint8_t>(~kPausedFlag);
    Notify(kResumed);
  }

  // A positive duration replaces the stored one; false when the stored one
  // is still not positive.
  bool Start(T duration) { return StartAt(duration, T(0)); }
  // As Start, from the given elapsed time; the begun event only near 0.
  bool StartAt(T duration, T elapsed) {
    if (duration > T(0)) mDuration = duration;
    if (!(mDuration > T(0))) return false;
    mFlags = kRunningFlag;
    mElapsed = elapsed;
    OnStarted();
    if (elapsed <= T(0.0001)) OnBegun();
    return true;
  }
  // A paused timer is resumed first, so the resumed event precedes stopped.
  void Stop() {
    if (!IsRunning()) return;
    if (IsPaused()) {
      mFlags &= static_cast<uint8_t>(~kPausedFlag);
      Resume();
    }
    mFlags &= static_cast<uint8_t>(~kRunningFlag);
    OnStopped();
  }

  bool IsRunning() const { return (mFlags & kRunningFlag) != 0; }
  bool IsPaused() const { return (mFlags & kPausedFlag) != 0; }
  T GetElapsed() const { return mElapsed; }
  T GetDuration() const { return mDuration; }
  void SetListener(time_process_listener<T>* listener) { mListener = listener; }
  time_process_listener<T>* GetListener() const { return mListener; }

 private:
  static constexpr uint8_t kRunningFlag = 1;
  static constexpr uint8_t kPausedFlag = 2;

  void Notify(int event) {
    if (mListener != nullptr) mListener->OnProcessEvent(this, event);
  }

  T mElapsed = T(0);
  T mDuration = T(0);
  uint8_t mFlags = 0;
  time_process_listener<T>* mListener = nullptr;
};

}  // namespace Orvo::xlb
