// The animation player: segment starts, steps and ends on the timer, the
// order of the events it reports, and play, seek, stop and the rest.

#include "scene/animation/SceneObjectPlayer.h"

#include <algorithm>

#include "scene/animation/SceneAnimation.h"
#include "scene/model/SceneObject.h"

namespace Orvo {
namespace {

// The low 32 bits of the truncation of a frame count; 0 for values no
// 64-bit integer holds.
uint32_t TruncateFrame(float frames) {
  // The negated test sends NaN to 0 as well.
  if (!(frames > -9.0e18f && frames < 9.0e18f)) return 0;
  // Goes through 64 bits because converting a float straight to an unsigned type that cannot hold
  // it is undefined.
  return static_cast<uint32_t>(static_cast<int64_t>(frames));
}

float SpanSeconds(const SceneAnimation& animation, const SceneObjectKey& from, const SceneObjectKey& to) {
  // The subtraction is unsigned, so from must not lie after to. Frames 10 to 30 at a frame time of
  // 0.25 last 5 seconds.
  return animation.GetFrameTime() * static_cast<float>(to.mFrame - from.mFrame);
}

}  // namespace

// The timer keeps this pointer, which is why the player is neither copied nor assigned.
SceneObjectPlayer::SceneObjectPlayer() { mTimer.SetListener(this); }

SceneObjectPlayer::~SceneObjectPlayer() = default;

void SceneObjectPlayer::SetOwner(SceneObject* object) {
  mOwner = object;
  mEventTarget = object;
  // CreateKey is virtual, so the working key has the owner's own key type and blending carries its
  // extra values. Called while a base constructor of the object runs, it would get the base key
  // instead.
  mWorkingKey.reset(object != nullptr ? object->CreateKey() : nullptr);
}

SceneAnimation* SceneObjectPlayer::CurrentAnimation() const {
  return mOwner != nullptr ? mOwner->GetCurrentAnimation() : nullptr;
}

void SceneObjectPlayer::Send(int event) {
  if (mEventTarget != nullptr) mEventTarget->OnPlayerEvent(this, event);
}

void SceneObjectPlayer::ApplyWorking() {
  if (mOwner != nullptr) mOwner->ApplyKey(mWorkingKey.get());
}

bool SceneObjectPlayer::TakePending(uint8_t bit) {
  if ((mPending & bit) == 0) return false;
  // Cleared before the caller sends the event, so a listener that starts another run can set the
  // bit anew.
  mPending = static_cast<uint8_t>(mPending & ~bit);
  return true;
}

void SceneObjectPlayer::OnProcessEvent(xlb::time_process<float>* /*timer*/, int event) {
  using Timer = xlb::time_process<float>;
  switch (event) {
    case Timer::kStarted: OnSegmentStart(); break;
    case Timer::kStopped: OnTimerStopped(); break;
    case Timer::kBegun: OnBegun(); break;
    case Timer::kElapsed: OnSegmentEnd(); break;
    case Timer::kStep: OnStep(); break;
    case Timer::kPaused: OnPaused(); break;
    case Timer::kResumed: OnResumed(); break;
    default: break;
  }
}

void SceneObjectPlayer::Update(float dt) { mTimer.Update(dt); }

void SceneObjectPlayer::OnSegmentStart() {
  if (mFromKey != nullptr && mToKey != nullptr && mWorkingKey != nullptr) {
    const float elapsed = mTimer.GetElapsed();
    // Elapsed is above zero here after a Seek into a segment or when the last segment overshot. A
    // held key, or a start practically at zero, takes the key's values exactly.
    if (elapsed >= 0.0001f && mFromKey->mInterpolation == 1) {
      mWorkingKey->InterpolateEased(*mFromKey, *mToKey, elapsed / mTimer.GetDuration(), mFromKey->mAcc);
    } else {
      mWorkingKey->CopyFrom(mFromKey);
      // CopyFrom leaves the frame index out, so it is set by hand after each copy.
      mWorkingKey->mFrame = mFromKey->mFrame;
    }
    ApplyWorking();
  }
  // The pose is applied before any of these events, so listeners see the object as it is at this
  // time.
  if (TakePending(kPendingStarted)) NotifyStarted();
  if (TakePending(kPendingRewound)) NotifyRewound();
  if (TakePending(kPendingKey)) NotifyKeyReached();
}

void SceneObjectPlayer::OnStep() {
  // A held key was applied at the segment start and needs no work per step; the step event is
  // still sent.
  if (mFromKey != nullptr && mToKey != nullptr && mWorkingKey != nullptr && mFromKey->mInterpolation == 1) {
    // The timer adds dt before it reports the step, so the last step can pass the end: 0.75 of a
    // 0.5 second segment is 1.5, limited to 1. The duration is positive, since StartAt refuses any
    // other.
    const float t = std::min(mTimer.GetElapsed() / mTimer.GetDuration(), 1.0f);
    mWorkingKey->InterpolateEased(*mFromKey, *mToKey, t, mFromKey->mAcc);
    ApplyWorking();
  }
  mTotalTime = mSegmentBase + mTimer.GetElapsed();
  Send(kStep);
}

void SceneObjectPlayer::OnPaused() { Send(kPaused); }

void SceneObjectPlayer::OnResumed() { Send(kResumed); }

void SceneObjectPlayer::OnSegmentEnd() {
  const SceneAnimation* animation = CurrentAnimation();
  if (animation == nullptr || mToKey == nullptr) return;
  // Advances by the duration, not by the elapsed time: the overshoot is carried into the next
  // segment as its starting time.
  mSegmentBase += mTimer.GetDuration();
  // Only the key pointers move on here. The timer stops right after this event, and OnTimerStopped
  // starts the new segment.
  if (SceneObjectKey* next = animation->GetKeyAfter(mToKey->mFrame)) {
    mFromKey = mToKey;
    mToKey = next;
    return;
  }
  if (mWorkingKey != nullptr) {
    // The last key is applied exactly, and the working key is brought in line with it for those
    // who read it.
    mWorkingKey->CopyFrom(mToKey);
    mWorkingKey->mFrame = mToKey->mFrame;
  }
  if (mOwner != nullptr) mOwner->ApplyKey(mToKey);
  mPending |= kPendingKey;
  SceneObjectKey* first = mLoop ? animation->GetKeyAt(0) : nullptr;
  SceneObjectKey* second = first != nullptr ? animation->GetKeyAfter(0) : nullptr;
  if (second != nullptr) {
    // The keys already point at the next lap, but the events come first, from OnTimerStopped. A
    // loop reports key reached for the last key, looped, rewound, then key reached for the first.
    mFromKey = first;
    mToKey = second;
    mPending |= kPendingLooped;
  } else {
    // Not looping, or a looping run (started by Seek) with no key at frame
    // 0 to restart from: the run ends here.
    mFromKey = nullptr;
    mToKey = nullptr;
    mPending |= kPendingFinished;
  }
}

void SceneObjectPlayer::OnTimerStopped() {
  // Runs at each segment end as well as on Stop, and the pending bits tell the cases apart:
  // finished ends the run, and none of these three set means an inner key, so the next segment
  // starts.
  if (TakePending(kPendingKey)) NotifyKeyReached();
  if (TakePending(kPendingLooped)) NotifyLooped();
  if (TakePending(kPendingFinished)) {
    NotifyStopped();
    return;
  }
  // A listener may have started another run from the events above.
  if (mTimer.IsRunning()) return;
  const SceneAnimation* animation = CurrentAnimation();
  if (animation == nullptr || mFromKey == nullptr || mToKey == nullptr) {
    NotifyStopped();
    return;
  }
  // Set before the start, because the timer calls OnSegmentStart from within StartSegment and the
  // bit is read there.
  mPending |= kPendingKey;
  // The timer keeps both values after it stops. A 0.5 second segment that reached 0.75 lets the
  // next one begin at 0.25, so long frames lose no time.
  const float overshoot = mTimer.GetElapsed() - mTimer.GetDuration();
  if (!StartSegment(overshoot)) {
    // Dropped so that the next run does not report events of this one.
    mPending = 0;
    mFromKey = nullptr;
    mToKey = nullptr;
    NotifyStopped();
  }
}

bool SceneObjectPlayer::StartSegment(float elapsed) {
  const SceneAnimation* animation = CurrentAnimation();
  const float span = SpanSeconds(*animation, *mFromKey, *mToKey);
  // Needed before StartAt, which would fall back on the previous segment's duration when given one
  // that is not positive. Callers have checked the animation and both keys.
  if (!(span > 0.0f)) return false;
  return mTimer.StartAt(span, elapsed);
}

void SceneObjectPlayer::NotifyStarted() {
  // A finished bit left over from before would end the new run at its first segment end.
  mPending = static_cast<uint8_t>(mPending & ~kPendingFinished);
  Send(kStarted);
}

void SceneObjectPlayer::NotifyRewound() {
  // Seconds of the past lap are dropped; the total restarts from the overshoot that the new lap
  // begins with.
  mSegmentBase = 0.0f;
  mTotalTime = mTimer.GetElapsed();
  Send(kRewound);
}

void SceneObjectPlayer::NotifyKeyReached() { Send(kKeyReached); }

void SceneObjectPlayer::NotifyLooped() {
  // Taken by OnSegmentStart when the first segment of the next lap starts.
  if (mLoop) mPending |= kPendingRewound;
  Send(kLooped);
}

void SceneObjectPlayer::NotifyStopped() { Send(kStopped); }

bool SceneObjectPlayer::Play(bool loop) {
  if (mTimer.IsRunning()) return false;
  const SceneAnimation* animation = CurrentAnimation();
  if (animation == nullptr || animation->GetKeyCount() < 2) return false;
  SceneObjectKey* from = animation->GetKeyAt(0);
  if (from == nullptr) return false;
  SceneObjectKey* to = animation->GetKeyAfter(0);
  // Tested before any member changes, so a refused Play leaves the player's state as it was.
  if (!(SpanSeconds(*animation, *from, *to) > 0.0f)) return false;
  mFromKey = from;
  mToKey = to;
  mTotalTime = 0.0f;
  mSegmentBase = 0.0f;
  mLoop = loop;
  // Everything must be in place before StartSegment, which sends started, rewound and key reached
  // before Play returns.
  mPending |= kPendingStarted | kPendingRewound | kPendingKey;
  if (!StartSegment(0.0f)) {
    mPending = 0;
    return false;
  }
  return true;
}

bool SceneObjectPlayer::Seek(float time, bool loop) {
  if (mTimer.IsRunning() || !(time >= 0.0f)) return false;
  const SceneAnimation* animation = CurrentAnimation();
  if (animation == nullptr || animation->GetKeyCount() == 0) return false;
  const float frameTime = animation->GetFrameTime();
  if (!(frameTime > 0.0f)) return false;
  uint32_t d = TruncateFrame(time / frameTime);
  const uint32_t last = animation->GetLastKey()->mFrame;
  if (loop && last > 0) {
    // Whole laps are removed from both the frame and the time. With frame time 0.25, last frame 8
    // and time 5.25, d is 21 and r is 5, so 16 frames or 4 seconds go and 1.25 remains.
    const uint32_t r = d % last;
    time -= static_cast<float>(d - r) * frameTime;
    d = r;
  }
  SceneObjectKey* from = animation->GetKeyAtOrBefore(d);
  if (from == nullptr) return false;
  SceneObjectKey* to = animation->GetKeyAfter(from->mFrame);
  if (to == nullptr) {
    if (mOwner != nullptr) mOwner->ApplyKey(from);
    mTotalTime = time;
    return false;
  }
  mFromKey = from;
  mToKey = to;
  mTotalTime = time;
  mLoop = loop;
  // Continuing that example with a key at frame 4, the base is 1 second and the segment starts
  // 0.25 into its span.
  mSegmentBase = static_cast<float>(from->mFrame) * frameTime;
  mPending |= kPendingStarted;
  const float into = time - mSegmentBase;
  if (into < 0.001f && d == 0) {
    mPending |= kPendingRewound;
  } else {
    mPending = static_cast<uint8_t>(mPending & ~kPendingRewound);
  }
  // Key reached is reported only when the seek lands within a millisecond after the key; a seek
  // into the middle of a segment skips it.
  if (into < 0.001f) {
    mPending |= kPendingKey;
  } else {
    mPending = static_cast<uint8_t>(mPending & ~kPendingKey);
  }
  if (!StartSegment(into)) {
    mPending = 0;
    return false;
  }
  return true;
}

void SceneObjectPlayer::Stop() {
  if (!mTimer.IsRunning()) return;
  // Must come before the timer stops: OnTimerStopped runs inside that call and would otherwise
  // take the stop for a segment end and start the segment again.
  mPending |= kPendingFinished;
  mTimer.Stop();
}

void SceneObjectPlayer::Pause() {
  if (mTimer.IsRunning() && !mTimer.IsPaused()) mTimer.Pause();
}

void SceneObjectPlayer::Resume() {
  if (mTimer.IsRunning() && mTimer.IsPaused()) mTimer.Resume();
}

void SceneObjectPlayer::Rewind() {
  // Comes first, since a running timer would overwrite the rewound pose at its next step.
  // Listeners get the stopped event before the pose changes.
  Stop();
  const SceneAnimation* animation = CurrentAnimation();
  if (animation == nullptr || animation->GetKeyCount() == 0) return;
  // Without a key at frame 0 the working key keeps its values and is applied again.
  if (SceneObjectKey* first = animation->GetKeyAt(0); first != nullptr && mWorkingKey != nullptr) {
    mWorkingKey->CopyFrom(first);
    mWorkingKey->mFrame = first->mFrame;
  }
  ApplyWorking();
  mTotalTime = 0.0f;
}

void SceneObjectPlayer::JumpToEnd() {
  Stop();
  const SceneAnimation* animation = CurrentAnimation();
  if (animation == nullptr || animation->GetKeyCount() == 0) return;
  const SceneObjectKey* last = animation->GetLastKey();
  if (mWorkingKey != nullptr) {
    mWorkingKey->CopyFrom(last);
    mWorkingKey->mFrame = last->mFrame;
  }
  ApplyWorking();
  mTotalTime = animation->GetFrameTime() * static_cast<float>(last->mFrame);
}

float SceneObjectPlayer::GetProgress() const {
  const SceneAnimation* animation = CurrentAnimation();
  if (animation == nullptr || animation->GetKeyCount() == 0) return 0.0f;
  const float length = animation->GetFrameTime() * static_cast<float>(animation->GetLastKey()->mFrame);
  // A lone key at frame 0 gives length 0; this avoids dividing by it.
  if (length < 0.001f) return 0.0f;
  // The total can pass the length, through overshoot in the last step or a Seek beyond the last
  // key.
  if (mTotalTime > length) return 1.0f;
  return mTotalTime / length;
}

}  // namespace Orvo
