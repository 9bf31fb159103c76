// One-shot sounds through the application object, looping ones through the
// game screen, and the countdown that stops a looping sound after its last use.

#include "minigames/common/GameSounds.h"

#include "scene/model/SceneTextHelpers.h"
#include "scene/services/MiniGameServices.h"

namespace Orvo {

void PlayGameSound(const std::string& soundId) { PlaySoundByName(soundId); }

void StartLoopingSound(const std::string& soundId, float volume) {
  if (MiniGameServices* screen = GetMiniGameServices()) screen->PlaySound(soundId, volume, false, true);
}

void StopLoopingSound(const std::string& soundId) {
  if (MiniGameServices* screen = GetMiniGameServices()) screen->StopSound(soundId);
}

void LoopingSoundTimer::Use() {
  if (mTicksLeft <= 0) StartLoopingSound(mSoundId);
  mTicksLeft = mTicksAfterLastUse > 0 ? mTicksAfterLastUse : 1;
}

void LoopingSoundTimer::Tick() {
  if (mTicksLeft <= 0) return;
  if (--mTicksLeft == 0) StopLoopingSound(mSoundId);
}

void LoopingSoundTimer::Stop() {
  if (mTicksLeft <= 0) return;
  mTicksLeft = 0;
  StopLoopingSound(mSoundId);
}

}  // namespace Orvo
