#pragma once

// Scene type "emiter" (spelt so in scene files): an emitter that feeds a
// named particle-system object with particles of a preset built from its own
// attributes and texture. It emits from its quad (a point, the diagonal, a
// box, a parallelogram, two triangles, an elliptical ring or an aligned
// ring) or from a random opaque pixel of a mask object, can restart itself
// periodically, and can run a stretch of time ahead when the scene starts.

#include <cstdint>
#include <memory>
#include <string>

#include "scene/particles/ParticlePreset.h"
#include "scene/particles/ParticleSystem.h"
#include "sceneobjects/game/SceneGameObject.h"

namespace Orvo {

class SceneParticleSystem;

// The emitter object's attributes, as read from the scene file.
struct ParticleEmitterSettings {
  enum PositionType : int32_t { kArc, kPoint, kLine, kBox, kAlign, kRect, kTri };
  enum VelocityType : int32_t { kVelocityArc, kVelocityPoint, kVelocityLine };

  std::string systemName;
  std::string maskName;
  FloatPoint startScale{1.0f, 1.0f};
  float startRotation = 0.0f;
  int32_t centerColor[4] = {-1, -1, -1, -1};  // negative: the object's own
  FloatPoint centerScale{1.0f, 1.0f};
  float centerRotation = 0.0f;
  int32_t finishColor[4] = {-1, -1, -1, -1};
  FloatPoint finishScale{1.0f, 1.0f};
  float finishRotation = 0.0f;
  float rate = 0.0f;
  int32_t particleLife = 0;
  int32_t particleLifeSpread = 0;
  float damping = 1.0f;
  float centerParam = 1.0f;
  int32_t positionType = kArc;
  int32_t velocityType = kVelocityArc;
  float positionRadius1 = 0.0f;
  FloatPoint velocity0;
  FloatPoint velocity1;
  FloatPoint velocityRadius;
  float velocityScale = 1.0f;
  FloatPoint velocityAngle{0.0f, 6.2831855f};  // radians
  int32_t timeScale = 1;
  FloatPoint gravity;
  bool hasFloor = false;
  float floor = 0.0f;
  int32_t sinePeriod = 0;
  float sineAmplitude = 0.0f;
  float redSpread = 0.0f;
  float greenSpread = 0.0f;
  float blueSpread = 0.0f;
  int32_t startDelay = 0;
  bool hasSpriteCenter = false;
  FloatPoint spriteCenter;
  FloatPoint startAngle{0.0f, 6.2831855f};  // base, range; radians
  int32_t emitterLife = -1;
  FloatPoint emitterVelocity;
  FloatPoint emitterForce;
  float emitterDamping = 1.0f;
  int32_t restartBase = 0;
  int32_t restartDelta = 0;
  int32_t rotatePeriod = -1;
  float rotateParam = -1.0f;
  int32_t scalePeriod = -1;
  float scaleParam = -1.0f;
  bool attracted = false;
  int32_t simulateTime = 0;
};

class SceneParticleEmitter : public SceneGameObject {
 public:
  static constexpr int32_t kTypeId = kTypeParticleEmitter;
  // Longer simulations at start-up are cut to this, so a scene file cannot
  // stall loading.
  static constexpr int32_t kMaxSimulateTime = 600000;

  SceneParticleEmitter(AnimationCore* owner, bool init);
  ~SceneParticleEmitter() override;

  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  void Draw(Graphics& /*g*/) override {}
  // Binds system and mask, builds the preset, starts, and simulates ahead.
  void OnInit() override;
  // Showing restarts the emitter.
  void SetVisible(bool visible) override;
  SceneObject* Clone(const std::string& newId, SceneObject* newParent) override;

  // Rebuilds the shapes and restarts the emitter.
  void Restart();

  // The bound system object while it exists, else null.
  SceneParticleSystem* GetSystemObject() const;

  ParticleEmitter mEmitter;
  SceneObject* mMask = nullptr;  // not owned
  ParticlePreset mPreset;
  ParticleEmitterSettings mSettings;
  int32_t mRestartCountdown = 0;

 private:
  void BindObjects();
  void BuildPreset();
  // The quad's corners in the system object's space.
  bool SystemQuad(SceneQuad* quad) const;
  ParticleShape BuildPositionShape();
  ParticleShape BuildVelocityShape() const;
  // One emission step; "tri" steps once per half of the quad.
  void Step(const SceneQuad& quad);

  SceneParticleSystem* mSystemObject = nullptr;
  std::weak_ptr<void> mSystemLife;
};

}  // namespace Orvo
