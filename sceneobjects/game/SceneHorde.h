#pragma once

// Scene types "horde_src" and "horde_control". A horde draws a flock of
// copies of its texture that roam over its quad (the quad gives the home
// point and the ellipse the flock starts in). A horde control, placed in the
// scene, moves the horde's home point to its own position and sets the
// flock's speeds and turning for as long as it is visible.

#include <cstdint>
#include <memory>
#include <string>

#include "sceneobjects/game/HordeFlock.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

class SceneHordeControl;

class SceneHorde : public SceneGameObject {
 public:
  static constexpr int32_t kTypeId = kTypeHorde;

  SceneHorde(AnimationCore* owner, bool init);
  ~SceneHorde() override;

  // "part_num", "target_period", "speed_min", "speed_max", "speed_period",
  // "angle_max" (degrees), "scale_elem".
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  // The flock in place of the sprite.
  void Draw(Graphics& g) override;
  // Spreads the flock over the quad.
  void OnLoaded() override;
  // The control's speeds, turn and home point; the horde's own values stay
  // overruled for the next three updates.
  void ApplyControl(const std::string& parameters, SceneObject* controller) override;

  HordeFlock mFlock;
  int32_t mUpdateCount = 0;
  int32_t mElementCount = 100;
  int32_t mLeaderPeriod = 1000;
  float mSpeedMin = 0.5f;
  float mSpeedMax = 2.5f;
  int32_t mSpeedPeriod = 500;
  float mTurnLimit = 0.15707964f;  // radians
  float mElementScale = 1.0f;
};

class SceneHordeControl : public SceneGameObject {
 public:
  static constexpr int32_t kTypeId = kTypeHordeControl;

  SceneHordeControl(AnimationCore* owner, bool init);
  ~SceneHordeControl() override;

  // "speed_min", "speed_max", "angle_max" (degrees).
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  void Draw(Graphics& /*g*/) override {}
  // Binds the game object named by "_sObjName", else a game-object parent.
  void OnLoaded() override;

  // The bound horde while it exists, else null.
  SceneObject* GetHorde() const;

  std::string mHordeName;
  float mSpeedMin = 0.5f;
  float mSpeedMax = 2.5f;
  float mTurnLimit = 0.15707964f;  // radians

 private:
  SceneObject* mHorde = nullptr;
  std::weak_ptr<void> mHordeLife;
};

}  // namespace Orvo
