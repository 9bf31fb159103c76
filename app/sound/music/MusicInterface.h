#pragma once

// Music (and long ambient loops), by song ids the caller chooses. This base
// is the silent interface used when sound is off: every operation does
// nothing, LoadMusic and IsPlaying give false. BassMusicInterface (the
// default) and FModMusicInterface (the optional one) play on the mixer.
//
// Volumes are linear, 1.0 full. A fade speed is the change of volume per
// Update, which the application calls once per 10 ms update step.

#include <string>

namespace Orvo {

class MusicInterface {
 public:
  virtual ~MusicInterface() = default;
  virtual bool LoadMusic(int /*songId*/, const std::string& /*fileName*/) { return false; }
  virtual void PlayMusic(int /*songId*/, int /*offset*/, bool /*noLoop*/) {}
  virtual void StopMusic(int /*songId*/) {}
  virtual void PauseMusic(int /*songId*/) {}
  virtual void ResumeMusic(int /*songId*/) {}
  virtual void StopAllMusic() {}
  virtual void UnloadMusic(int /*songId*/) {}
  virtual void UnloadAllMusic() {}
  virtual void PauseAllMusic() {}
  virtual void ResumeAllMusic() {}
  virtual void FadeIn(int /*songId*/, int /*offset*/, double /*speed*/, bool /*noLoop*/) {}
  virtual void FadeOut(int /*songId*/, bool /*stopWhenFaded*/, double /*speed*/) {}
  virtual void FadeOutAll(bool /*stopWhenFaded*/, double /*speed*/) {}
  virtual void SetSongVolume(int /*songId*/, double /*volume*/) {}
  virtual void SetSongMaxVolume(int /*songId*/, double /*volume*/) {}
  virtual bool IsPlaying(int /*songId*/) { return false; }
  // The master music volume.
  virtual void SetVolume(double /*volume*/) {}
  virtual void SetMusicAmplify(int /*songId*/, double /*amplification*/) {}
  virtual void Update() {}
  // Whether a song's volume is on its way somewhere: its fade steps with
  // every update, so the main loop keeps its pace instead of resting.
  virtual bool IsFading() { return false; }
};

// The volume and fade state every song keeps.
struct MusicFade {
  double volume = 0.0;
  double fadeStep = 0.0;  // added on every Update; 0 when no fade runs
  double maxVolume = 1.0;
  bool stopWhenFaded = false;

  // One Update step of a running fade. Returns true when the song faded out
  // and is to be stopped. A volume landing exactly on the maximum or on 0
  // keeps the fade running; the next step ends it.
  bool Step() {
    volume += fadeStep;
    if (volume > maxVolume) {
      volume = maxVolume;
      fadeStep = 0.0;
    } else if (volume < 0.0) {
      volume = 0.0;
      fadeStep = 0.0;
      return stopWhenFaded;
    }
    return false;
  }
};

}  // namespace Orvo
