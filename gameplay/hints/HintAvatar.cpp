// The spiral of a hint avatar, its trail and its closing burst of rays.
#include "gameplay/hints/HintAvatar.h"

#include <cmath>
#include <numbers>

#include "gameplay/modes/InventoryInterface.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticlePreset.h"

namespace Orvo {
namespace {

// Moves a spark along a shrinking spiral by repositioning its particle emitter at each step. Start
// sets the target, clock and phase, and must come before Update, which does nothing until then.
// The movable kind refreshes the target from its inventory cell and then runs the same base step.
ParticleShape PointAt(float x, float y) {
  ParticleShape shape;
  shape.type = ParticleShape::kPoint;
  shape.f1 = x;
  shape.f2 = y;
  return shape;
}

}  // namespace

void HintAvatar::Start(const ScenePoint& point, cParticleSystem* particles) {
  mTarget = point;
  mClock = 0;
  // The 15-bit draw maps to an angle from 0 up to, but not including, a full turn; 16384 gives pi.
  mStartAngle = static_cast<float>(RandomNext15(gEffectRandomSeed)) * 2.0f * std::numbers::pi_v<float> / 32768.0f;
  mAlive = true;
  mParticles = particles;
  mEmitter.system = particles;
  // A random direction with a length between 0.1 and 0.5.
  ParticleShape velocity;
  velocity.SetArc(0.0f, 0.0f, 0.5f, 0.1f, 1.0f, 1.0f);
  // An unknown preset starts no emitter; the spark then draws nothing.
  if (ParticlePreset* preset = FindParticlePreset("hint_spark1")) {
    mEmitter.Start(0, 1.0f, preset, PointAt(0.0f, 0.0f), velocity, 500, 500, 0);
  }
}

void HintAvatar::Update() {
  if (!mAlive) return;
  mClock += 10;
  const double clock = mClock;
  // A quarter cosine wave: at 1500 ms the radius is still about 106 and two turns are done.
  const double radius = 150.0 * std::cos(clock * (std::numbers::pi / 2.0) / kDurationMs);
  const double angle = clock * 8.0 * std::numbers::pi / kDurationMs + mStartAngle;
  mEmitter.positionShape = PointAt(static_cast<float>(mTarget.mX + radius * std::cos(angle)),
                                   static_cast<float>(mTarget.mY + radius * std::sin(angle)));
  // The spark's emitter is stepped every update, spawning its trail.
  if (mEmitter.presetCount > 0) mEmitter.Update();
  // The step at exactly 3000 still returns here; the one that reaches 3010 ends the avatar.
  if (mClock <= kDurationMs) return;
  mAlive = false;
  ParticlePreset* ray = FindParticlePreset("bigbang_door_ray");
  // The burst uses an emitter of the shared system, not the avatar's own, so it can outlive the
  // avatar.
  ParticleEmitter* burst = mParticles != nullptr ? mParticles->GetFreeEmitter() : nullptr;
  if (ray != nullptr && burst != nullptr) {
    burst->Start(500, 50.0f, ray, PointAt(mTarget.mX, mTarget.mY), PointAt(0.0f, 0.0f), 1000, 500, 0);
  }
}

void HintMovableAvatar::StartAtCell(const std::string& itemName, cParticleSystem* particles,
                                    cInventoryInterface* inventory) {
  mItemName = itemName;
  mInventory = inventory;
  ScenePoint point;
  if (inventory != nullptr) inventory->CellPosition(inventory->FindCell(itemName), &point);
  Start(point, particles);
}

void HintMovableAvatar::Update() {
  if (!mAlive) return;
  // Looked up by name at each step, so no cell pointer is kept between updates.
  const InventoryCell* cell = mInventory != nullptr ? mInventory->FindCell(mItemName) : nullptr;
  const int32_t offset = cell != nullptr ? mInventory->IndexOfCell(cell) - mInventory->GetCells().GetFirstVisible() : 0;
  // With first visible index 3, cell 7 stays alive and cell 8 ends the avatar. Returning before
  // the base step skips the burst.
  if (cell == nullptr || offset <= -5 || offset >= 5) {
    mAlive = false;
    return;
  }
  mInventory->CellPosition(cell, &mTarget);
  HintAvatar::Update();
}

}  // namespace Orvo
