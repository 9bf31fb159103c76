#pragma once

// How the mini-games make sounds, the same way in every game:
//   - a one-shot sound is played by id through the application object: the
//     ids are names such as "LOC_24_BTN", and the resource played is
//     "SOUND_" + id; nothing plays without an application or such a sound;
//   - a looping sound is started and stopped through the game screen
//     (MiniGameServices::PlaySound with loop on, StopSound); nothing
//     happens without a game screen;
//   - games that stop a looping sound some time after its last use count
//     that time down in 10 ms ticks with a LoopingSoundTimer.

#include <cstdint>
#include <string>
#include <utility>

namespace Orvo {

void PlayGameSound(const std::string& soundId);
void StartLoopingSound(const std::string& soundId, float volume = 1.0f);
void StopLoopingSound(const std::string& soundId);

// A looping sound that keeps playing while it is used and stops a fixed
// number of ticks after its last use.
class LoopingSoundTimer {
 public:
  LoopingSoundTimer(std::string soundId, int32_t ticksAfterLastUse)
      : mSoundId(std::move(soundId)), mTicksAfterLastUse(ticksAfterLastUse) {}

  // Starts the sound when it is not playing, and the countdown afresh.
  void Use();
  // One tick: the sound stops when the countdown reaches 0.
  void Tick();
  // Stops the sound now (leaving a location, a won game).
  void Stop();
  bool IsPlaying() const { return mTicksLeft > 0; }

 private:
  std::string mSoundId;
  int32_t mTicksAfterLastUse;
  int32_t mTicksLeft = 0;
};

}  // namespace Orvo
