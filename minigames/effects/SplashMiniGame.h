#pragma once

// Game type "game_splash", type id 98: an effect scene, never won. When its
// activation variable ("_sActivateVar") becomes 1, water drops are thrown up
// from the child "splash_src" for half a second (about sixty); each shrinks
// as it flies and bursts into spray ("wsplash0", "wsplash1") in the
// particle-system child "splash_system" after 1.2 seconds. Once the variable
// is positive the effect counts as played: a reload shows nothing.
//   states   0 waiting, 1 emitting, 2 done;
//   saved    nothing of its own;
//   images   "IMAGE_SPLASH1", "IMAGE_SPLASH2";
//   random   the effect generator only, in the order EmitDrops draws.

#include <array>
#include <cstdint>

#include "minigames/effects/EffectSpritePool.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class cSplashMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameSplash;
  static constexpr int32_t kDrops = 120;
  enum State : int32_t { kWaiting = 0, kEmitting = 1, kDone = 2 };

  cSplashMiniGame(AnimationCore* owner, bool init);
  ~cSplashMiniGame() override;

  void StepGame(float dt) override;
  // Its own picture, then the drops.
  void Draw(Graphics& g) override;
  void InitGame() override;
  void RestoreGame() override;

  int32_t GetState() const { return mState; }
  int32_t GetEmitted() const { return mEmitted; }
  EffectSpritePool& GetPool() { return mPool; }

 private:
  void EmitDrops();

  int32_t mState = kWaiting;
  SceneObject* mSource = nullptr;  // in the scene tree
  cParticleSystem* mParticles = nullptr;  // of "splash_system"
  int32_t mTimer = 0;  // ms
  int32_t mEmitted = 0;
  std::array<Image*, 2> mImages{};
  EffectSpritePool mPool;
};

}  // namespace Orvo
