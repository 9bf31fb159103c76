#pragma once

// The player every scene object embeds: it plays the object's current
// animation segment by segment on a time_process, blends the segment's two
// keys into its working key, has the object apply it, and reports starts,
// keys, loops, pauses and stops to the object.

#include <cstdint>
#include <memory>

#include "scene/animation/SceneObjectKey.h"
#include "scene/animation/TimeProcess.h"

namespace Orvo {

class SceneObject;
class SceneAnimation;

class SceneObjectPlayer : public xlb::time_process_listener<float> {
 public:
  // Events sent to the event target through SceneObject::OnPlayerEvent.
  enum Event : int {
    kStarted = 0,
    kStopped = 1,
    kRewound = 2,
    kLooped = 3,
    kKeyReached = 4,
    kStep = 5,
    kPaused = 6,
    kResumed = 7,
  };

  SceneObjectPlayer();
  ~SceneObjectPlayer() override;
  SceneObjectPlayer(const SceneObjectPlayer&) = delete;
  SceneObjectPlayer& operator=(const SceneObjectPlayer&) = delete;

  // Owner and event target become the object; the working key is remade by
  // its CreateKey.
  void SetOwner(SceneObject* object);

  void OnProcessEvent(xlb::time_process<float>* timer, int event) override;
  virtual void Update(float dt);
  virtual void OnSegmentStart();
  virtual void OnBegun() {}
  virtual void OnStep();
  virtual void OnPaused();
  virtual void OnResumed();
  virtual void OnSegmentEnd();
  virtual void OnTimerStopped();
  virtual void NotifyStarted();
  virtual void NotifyRewound();
  virtual void NotifyKeyReached();
  virtual void NotifyLooped();
  virtual void NotifyStopped();

  // From the key at frame 0. False when already running, without a current
  // animation of at least two keys starting at frame 0, or when its first
  // segment has no positive length (a frame time of 0): such a run could
  // never end.
  bool Play(bool loop);
  // From a time in seconds (wrapped by the animation length when looping).
  // Past the last key the last key is applied and the result is false, with
  // no event. False too for a negative time or a frame time that is not
  // positive.
  bool Seek(float time, bool loop);
  void Stop();
  // Counted once per state change: pausing a paused player, or resuming a
  // running one, sends nothing.
  void Pause();
  void Resume();
  void Rewind();
  void JumpToEnd();
  // 0..1 through the current animation.
  float GetProgress() const;

  bool IsRunning() const { return mTimer.IsRunning(); }
  bool IsPaused() const { return mTimer.IsPaused(); }
  bool IsLooping() const { return mLoop; }
  float GetTotalTime() const { return mTotalTime; }
  SceneObjectKey* GetWorkingKey() const { return mWorkingKey.get(); }
  SceneObjectKey* GetFromKey() const { return mFromKey; }
  SceneObjectKey* GetToKey() const { return mToKey; }
  SceneObject* GetOwner() const { return mOwner; }
  SceneObject* GetEventTarget() const { return mEventTarget; }
  void SetEventTarget(SceneObject* target) { mEventTarget = target; }
  const xlb::time_process<float>& GetTimer() const { return mTimer; }

 private:
  // Pending notices, reported in this order at a segment start.
  static constexpr uint8_t kPendingStarted = 1;
  static constexpr uint8_t kPendingRewound = 2;
  static constexpr uint8_t kPendingKey = 4;
  static constexpr uint8_t kPendingLooped = 8;
  static constexpr uint8_t kPendingFinished = 16;

  SceneAnimation* CurrentAnimation() const;
  void Send(int event);
  void ApplyWorking();
  // Starts the segment from mFromKey to mToKey at the given elapsed time.
  bool StartSegment(float elapsed);
  bool TakePending(uint8_t bit);

  SceneObjectKey* mFromKey = nullptr;
  SceneObjectKey* mToKey = nullptr;
  std::unique_ptr<SceneObjectKey> mWorkingKey;
  SceneObject* mEventTarget = nullptr;
  xlb::time_process<float> mTimer;
  SceneObject* mOwner = nullptr;
  float mTotalTime = 0.0f;
  float mSegmentBase = 0.0f;
  uint8_t mPending = 0;
  bool mLoop = false;
};

}  // namespace Orvo
