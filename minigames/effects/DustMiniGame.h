#pragma once

// Game type "game_dust", type id 99: an effect scene, never won. When its
// activation variable ("_sActivateVar") becomes 1, a cloud of dust puffs pours
// out of the child "dust_src" for one second (150 a second), swells and hangs
// in the air; when it becomes 2 the cloud dissolves after a pause, one more
// puff starting its one-second fade every tick.
//   states   0 waiting, 1 emitting, 2 settled, 3 pause, 4 fading, 5 done;
//   saved    "_sFinalMode": "create" until the variable reaches 2 (a reload
//            shows 105 puffs hanging at full size), then "finish" (a reload
//            shows nothing);
//   image    "IMAGE_BOMB_DUST";
//   random   the effect generator only, in the order EmitPuffs and the
//            restore draw.

#include <cstdint>

#include "minigames/effects/EffectSpritePool.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class cDustMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameDust;
  static constexpr int32_t kPuffs = 300;
  static constexpr int32_t kRestoredPuffs = 105;
  enum State : int32_t { kWaiting = 0, kEmitting = 1, kSettled = 2, kPause = 3, kFading = 4, kDone = 5 };

  cDustMiniGame(AnimationCore* owner, bool init);
  ~cDustMiniGame() override;

  void StepGame(float dt) override;
  // Its own picture, then the puffs.
  void Draw(Graphics& g) override;
  void InitGame() override;
  void RestoreGame() override;

  int32_t GetState() const { return mState; }
  int32_t GetEmitted() const { return mEmitted; }
  EffectSpritePool& GetPool() { return mPool; }

 private:
  void EmitPuffs();
  void RestoreCloud();
  // Sets the first live puff that is not yet dying dying; true when there
  // was none.
  bool StartNextFade();

  int32_t mState = kWaiting;
  SceneObject* mSource = nullptr;  // in the scene tree
  Image* mImage = nullptr;
  EffectSpritePool mPool;
  int32_t mEmitted = 0;
  int32_t mTimer = 0;  // ms
};

}  // namespace Orvo
