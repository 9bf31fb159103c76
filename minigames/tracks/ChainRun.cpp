// The animation calls of the chain games: a run plays an element with its
// children, rewinds it to its first key, and hands on at a progress of the
// element's own player.

#include "minigames/tracks/ChainRun.h"

#include <algorithm>

#include "scene/model/SceneObject.h"

namespace Orvo {

int32_t PumpkinForGap(int32_t freeAfterStart) { return std::clamp(freeAfterStart, 0, kChainPumpkins - 1); }

void PlayChain(SceneObject* object) {
  if (object != nullptr) object->PlayAnimationTree(true);
}

void RewindChain(SceneObject* object) {
  if (object != nullptr) object->RewindAnimationTree(true);
}

void StopChain(SceneObject* object) {
  if (object != nullptr) object->StopAnimationTree(true);
}

bool IsChainPlaying(const SceneObject* object) { return object != nullptr && object->mPlayer.IsRunning(); }

float ChainProgress(const SceneObject* object) { return object != nullptr ? object->mPlayer.GetProgress() : 0.0f; }

void ShowChain(SceneObject* object, bool shown) {
  if (object != nullptr) object->SetVisible(shown);
}

}  // namespace Orvo
