#pragma once

// The receiver of a scene host's animation notices, as listener codes: 0
// first animation started, 1 last animation stopped, 2 animation started,
// 3 animation stopped, 4 rewound, 5 key reached, 6 looped, 7 step, 8 paused,
// 9 resumed. Every owner of a host sets the host itself as its listener.

namespace Orvo {

class AnimationCore;
class SceneObject;

class AnimationListener {
 public:
  enum Code : int {
    kFirstStarted = 0,
    kLastStopped = 1,
    kStarted = 2,
    kStopped = 3,
    kRewound = 4,
    kKeyReached = 5,
    kLooped = 6,
    kStep = 7,
    kPaused = 8,
    kResumed = 9,
  };

  virtual ~AnimationListener() = default;
  virtual void OnAnimationEvent(int code, AnimationCore* host, SceneObject* object) = 0;
};

}  // namespace Orvo
