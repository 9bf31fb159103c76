#pragma once

// Scene type "gameObject": the sprite a player clicks in a location (a hidden
// object, an item, a door). A press over it raises the no-click and click
// events into its own subtree, named after the carried item; the pointer over
// it gives the game screen its context cursor. It can glow (mini-games and
// play modes switch the highlight), flash a spark when the game screen picks
// it as a hint, blink by itself, and run a preset particle effect in a
// particle-system object of its scene. The warp, particle, horde, ghost and
// water objects derive from it.

#include <cstdint>
#include <memory>
#include <string>

#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

struct ParticleEmitter;

class SceneGameObject : public SceneSprite {
 public:
  static constexpr int32_t kTypeId = kTypeGameObject;

  SceneGameObject(AnimationCore* owner, bool init);
  // Stops the preset emitters (their particles die out by themselves).
  ~SceneGameObject() override;

  // "_bAutoBlink" ("1" or "true"); everything else goes to the sprite.
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Update(float dt) override;
  void Draw(Graphics& g) override;
  void OnLoaded() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  void SetVisible(bool visible) override;
  bool IsGameObject() const override { return true; }

  // Nothing when already on with the same pulse setting; the intensity is
  // kept, so a fading glow rises again from where it is.
  void StartHighlight(bool pulse);
  // The glow fades out at 10 per update.
  void StopHighlight();
  void StartPresetEffect();
  bool IsSelectEffect() const;
  // With an item on the mouse: the item's sprite overlaps the object (the
  // pointer is not used). Else the point is inside the quad and, with a
  // texture, on an opaque pixel.
  bool IsUnderPointer(int32_t x, int32_t y);
  // False only in a play mode other than the quest (index 0) whose phase is
  // named, when "_bISpy" names another phase.
  bool IsInCurrentPhase() const;

  // The alpha of the glow's additive second drawing: 127 at full intensity
  // and base alpha 255, swinging up to 255 with the pulse; 0 without glow.
  int32_t GetGlowAlpha() const;

  // The embedded particle system of a particle-system object; null here.
  virtual cParticleSystem* GetOwnParticleSystem() { return nullptr; }
  // Expires when this object is deleted: other objects keep emitters of its
  // particle system and must not touch them after that.
  std::weak_ptr<void> GetLifeToken();

  // ---- Fields ----
  bool mHighlight = false;
  bool mPulse = false;
  int32_t mIntensityMax = 300;
  int32_t mPulsePeriod = 1000;
  int32_t mHighlightAlpha = 128;
  int32_t mPulseAmplitude = 128;
  int32_t mIntensity = 0;
  int32_t mPulseTime = 0;
  ParticleEmitter* mPresetEmitter1 = nullptr;  // not owned
  ParticleEmitter* mPresetEmitter2 = nullptr;  // not owned
  bool mAutoBlink = false;
  int32_t mBlinkTime = 0;
  // Set by the game screen; ends by itself after 1000 ms.
  bool mSparkFlash = false;
  int32_t mFlashTime = 0;

 protected:
  // Deactivates and forgets both preset emitters.
  void StopPresetEmitters();

 private:
  void DrawGlow(Graphics& g);
  void DrawSparkFlash(Graphics& g);
  // Moves the "select" sparks to a random opaque point of the sprite.
  void MoveSelectSparks();

  std::shared_ptr<int> mLifeToken;
  // The owner of the preset emitters' system; expired once it is deleted.
  std::weak_ptr<void> mPresetSystemLife;
};

}  // namespace Orvo
