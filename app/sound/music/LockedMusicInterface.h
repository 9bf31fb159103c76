#pragma once

// A music interface that one lock guards: the loading thread registers the
// game's tracks and starts the menu music while the main thread updates the
// fades and switches tracks. Every call goes to the wrapped back end under
// the lock, so no two threads are ever inside it at once.

#include <memory>
#include <mutex>
#include <string>

#include "app/sound/music/MusicInterface.h"

namespace Orvo {

class LockedMusicInterface : public MusicInterface {
 public:
  explicit LockedMusicInterface(std::unique_ptr<MusicInterface> inner);
  ~LockedMusicInterface() override;

  bool LoadMusic(int songId, const std::string& fileName) override;
  void PlayMusic(int songId, int offset, bool noLoop) override;
  void StopMusic(int songId) override;
  void PauseMusic(int songId) override;
  void ResumeMusic(int songId) override;
  void StopAllMusic() override;
  void UnloadMusic(int songId) override;
  void UnloadAllMusic() override;
  void PauseAllMusic() override;
  void ResumeAllMusic() override;
  void FadeIn(int songId, int offset, double speed, bool noLoop) override;
  void FadeOut(int songId, bool stopWhenFaded, double speed) override;
  void FadeOutAll(bool stopWhenFaded, double speed) override;
  void SetSongVolume(int songId, double volume) override;
  void SetSongMaxVolume(int songId, double volume) override;
  bool IsPlaying(int songId) override;
  void SetVolume(double volume) override;
  void SetMusicAmplify(int songId, double amplification) override;
  void Update() override;
  bool IsFading() override;

  MusicInterface* GetInner() const { return mInner.get(); }

 private:
  std::unique_ptr<MusicInterface> mInner;
  std::mutex mLock;
};

}  // namespace Orvo
