#pragma once

// Game type "game_debris", type id 96: an effect scene, never won. When its
// activation variable ("_sActivateVar") becomes 1, a hundred glittering
// pieces burst out of the child "debris_src" and float there; when it becomes
// 2 they collapse: after a pause a sweep line runs down the scene, the pieces
// above it fall, and each bursts into sparks ("debris_spark",
// "debris_body0".."2") in the particle-system child "debris_system" when it
// passes its floor.
//   states   0 waiting, 1 scattered, 2 pause, 3 collapse, 4 done;
//   saved    "_sFinalMode": "create" once the pieces are out (a reload shows
//            them floating at full sway), "finish" from the collapse on (a
//            reload shows nothing);
//   images   "IMAGE_ATTACK_1".."IMAGE_ATTACK_7";
//   random   the effect generator only, in the order Scatter and the restore
//            draw.

#include <array>
#include <cstdint>

#include "minigames/effects/EffectSpritePool.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class cDebrisMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameDebris;
  static constexpr int32_t kPieces = 100;
  enum State : int32_t { kWaiting = 0, kScattered = 1, kPause = 2, kCollapse = 3, kDone = 4 };

  cDebrisMiniGame(AnimationCore* owner, bool init);
  ~cDebrisMiniGame() override;

  void StepGame(float dt) override;
  // Its own picture, then the pieces with their glint.
  void Draw(Graphics& g) override;
  void InitGame() override;
  void RestoreGame() override;

  int32_t GetState() const { return mState; }
  EffectSpritePool& GetPool() { return mPool; }
  float GetSweepY() const { return mSweepY; }

 private:
  void Scatter();
  void RestoreFloating();
  void StepCollapse();

  int32_t mState = kWaiting;
  SceneObject* mSource = nullptr;  // in the scene tree
  std::array<Image*, 7> mImages{};
  EffectSpritePool mPool;
  float mSweepY = 0.0f;
  cParticleSystem* mParticles = nullptr;  // of "debris_system"
  int32_t mPauseTimer = 0;
};

}  // namespace Orvo
