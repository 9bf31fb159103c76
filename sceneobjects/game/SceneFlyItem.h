#pragma once

// Scene type "fly_item": the copy of an item's picture that flies, glowing
// and trailing sparks, from where the item was found to the inventory, the
// object list or the journal button. It steers like a homing missile (it
// sets off at a right angle to its target, turns ever faster, speeds up to
// 15 px per step), optionally through a random point of an area where it
// hovers for half a second with two ray emitters. On arrival it bursts and
// tells its InterListener, which counts the item and queues the object for
// deletion after the update.

#include <cstdint>
#include <vector>

#include "scene/particles/ParticleSystem.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "sceneobjects/game/PulseGlow.h"

namespace Orvo {

class SceneFlyItem : public SceneSprite {
 public:
  static constexpr int32_t kTypeId = kTypeFlyItem;
  // Resting: not launched yet, or arrived. An item rests where it is: it
  // reports and bursts once however long its owner keeps it, and a template
  // in a scene never flies off to (0, 0) by itself.
  enum State : int32_t { kToDetour = 0, kHovering = 1, kToTarget = 2, kResting = 3 };

  SceneFlyItem(AnimationCore* owner, bool init);
  // Particles already made in the game screen's system live on.
  ~SceneFlyItem() override;

  void Update(float dt) override;
  void Draw(Graphics& g) override;
  // Sets up the two halos (random hues from the effects' generator).
  void OnLoaded() override;
  // A click on the hovering item sends it on at once.
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) override;

  // Straight to the target (points in the item's parent space).
  void Launch(ScenePoint start, ScenePoint target);
  // Through a random point of the area's bounding box, hovering there.
  void LaunchWithRays(ScenePoint start, ScenePoint target, const SceneQuad& area);
  // One 10 ms step of steering towards the leg target; true on arrival
  // (the item does not move in that step). Within the slowing radius the
  // speed falls in proportion to the distance.
  bool StepFlight(float slowRadius);

  // ---- Fields ----
  ScenePoint mLegTarget;
  int32_t mFlightTime = 0;  // also the hover timer
  float mHeading = 0.0f;    // radians
  PulseGlow mGlows[2];
  int32_t mState = kResting;
  ScenePoint mFinalTarget;
  ScenePoint mDetourPoint;
  cParticleSystem mRaySystem;
  std::vector<ParticleEmitter> mTailEmitters;  // feed the game screen's system
  std::vector<ParticleEmitter> mRayEmitters;   // feed the ray system
  int32_t mWobbleTime = 0;

 private:
  void PrepareLaunch(ScenePoint start, ScenePoint target);
  void BeginFinalLeg();
  // The heading sets off at a right angle to the leg target.
  void Aim();
  void Arrive();
  ScenePoint PositionInRootSpace() const;
};

}  // namespace Orvo
