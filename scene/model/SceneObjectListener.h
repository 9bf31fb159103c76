#pragma once

// The receiver of a scene object's events: the player events (codes 0..7)
// forwarded unchanged, and code 8 when the object's world matrix was
// recomputed. The scene host implements it.

namespace Orvo {

class SceneObject;

class SceneObjectListener {
 public:
  // Player codes 0..7 (SceneObjectPlayer::Event), then this one.
  static constexpr int kTransformChanged = 8;

  virtual ~SceneObjectListener() = default;
  virtual void OnObjectEvent(SceneObject* object, int code) = 0;
};

// The first base of every scene object: its embedded player reports here.
class SceneObjectPlayer;
class SceneObjectPlayerListener {
 public:
  virtual ~SceneObjectPlayerListener() = default;
  virtual void OnPlayerEvent(SceneObjectPlayer* player, int code) = 0;
};

}  // namespace Orvo
