#pragma once

// A hint avatar: a spark that circles a target four times while its radius
// shrinks from 150 to 0 over three seconds, trailing particles into the game
// screen's particle system, and ends in a burst of rays. The movable kind
// follows an inventory cell while the panel scrolls and ends, without a
// burst, when the cell leaves the view or the inventory.

#include <cstdint>
#include <string>

#include "scene/model/SceneGeometry.h"
#include "scene/particles/ParticleSystem.h"

namespace Orvo {

class cInventoryInterface;

class HintAvatar {
 public:
  static constexpr int32_t kDurationMs = 3000;

  HintAvatar() = default;
  virtual ~HintAvatar() = default;
  HintAvatar(const HintAvatar&) = delete;
  HintAvatar& operator=(const HintAvatar&) = delete;

  // A point of the interface root's space; the phase of the spiral is drawn
  // from the effects' generator.
  virtual void Start(const ScenePoint& point, cParticleSystem* particles);
  // One 10 ms step while alive.
  virtual void Update();
  bool IsAlive() const { return mAlive; }

  ScenePoint mTarget;
  int32_t mClock = 0;
  float mStartAngle = 0.0f;
  ParticleEmitter mEmitter;
  cParticleSystem* mParticles = nullptr;  // not owned
  bool mAlive = false;
};

class HintMovableAvatar : public HintAvatar {
 public:
  // Starts at the cell of the item in the inventory mode.
  void StartAtCell(const std::string& itemName, cParticleSystem* particles, cInventoryInterface* inventory);
  void Update() override;

  std::string mItemName;
  cInventoryInterface* mInventory = nullptr;  // not owned
};

}  // namespace Orvo
