#pragma once

// The optional music back end: songs are whole decoded samples (a WAV or Ogg
// Vorbis file, decoded once into "cached/" below the user's data folder),
// each playing on the channel of its song id. A song may be an intro joined
// to a loop that repeats after it.

#include <map>
#include <memory>
#include <string>

#include "app/sound/music/MusicInterface.h"
#include "app/sound/readers/SoundReaders.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"

namespace Orvo {

class FModMusicInterface : public MusicInterface {
 public:
  explicit FModMusicInterface(std::shared_ptr<platform::AudioMixer> mixer);
  ~FModMusicInterface() override;

  bool LoadMusic(int songId, const std::string& fileName) override;
  void PlayMusic(int songId, int offset, bool noLoop) override;
  void StopMusic(int songId) override;
  void PauseMusic(int songId) override;
  void ResumeMusic(int songId) override;
  void StopAllMusic() override;
  void FadeIn(int songId, int offset, double speed, bool noLoop) override;
  void FadeOut(int songId, bool stopWhenFaded, double speed) override;
  void FadeOutAll(bool stopWhenFaded, double speed) override;
  void SetSongVolume(int songId, double volume) override;
  bool IsPlaying(int songId) override;
  void SetVolume(double volume) override;
  void Update() override;
  bool IsFading() override;

  virtual bool LoadSampleWithIntro(int songId, const std::string& introName, const std::string& loopName, bool loop);
  // name without extension.
  virtual bool LoadSample(int songId, const std::string& name, bool loop);

  double GetSongVolume(int songId) const;

  // The decoded-sample cache file of a sample name: the name's stem only, so
  // it always stays inside the folder.
  static std::string SampleCachePath(const std::string& appDataFolder, const std::string& name);

 private:
  struct Song {
    std::unique_ptr<platform::AudioBuffer> sample;
    MusicFade fade;
    bool loop = false;
    bool paused = false;
  };
  Song* Find(int songId);
  bool LoadCachedSample(const std::string& name, DecodedSound& out);
  void StartSample(Song& song);
  void ApplyVolume(Song& song);
  void StopSample(Song& song);

  std::shared_ptr<platform::AudioMixer> mMixer;
  std::map<int, Song> mSongs;
  double mMasterVolume = 1.0;
  int mSampleVolumeScale = 100;
};

}  // namespace Orvo
