#pragma once

// Game type "game_feather", type id 97: an effect scene, never won. When its
// activation variable ("_sActivateVar") becomes 1, a batch of up to fifty
// feathers is released along the top edge of the child "feather_src" and
// swings down out of sight. Once the variable is positive the effect counts
// as played: a reload shows nothing.
//   states   0 waiting, 2 done (the batch goes out on the way);
//   saved    nothing of its own;
//   images   "IMAGE_PERO_1".."IMAGE_PERO_3";
//   random   the effect generator only, in the order EmitFeathers draws.

#include <array>
#include <cstdint>

#include "minigames/effects/EffectSpritePool.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class cFeatherMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameFeather;
  static constexpr int32_t kFeathers = 50;
  enum State : int32_t { kWaiting = 0, kDone = 2 };

  cFeatherMiniGame(AnimationCore* owner, bool init);
  ~cFeatherMiniGame() override;

  void StepGame(float dt) override;
  // Its own picture, then the feathers.
  void Draw(Graphics& g) override;
  void InitGame() override;
  void RestoreGame() override;

  int32_t GetState() const { return mState; }
  EffectSpritePool& GetPool() { return mPool; }

 private:
  void EmitFeathers();

  EffectSpritePool mPool;
  SceneObject* mSource = nullptr;  // in the scene tree
  std::array<Image*, 3> mImages{};
  int32_t mState = kWaiting;
};

}  // namespace Orvo
