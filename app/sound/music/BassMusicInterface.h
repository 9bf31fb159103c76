#pragma once

// The default music back end: Ogg Vorbis, MP3 and WAV songs stream from
// their files through the mixer while they play; a file of any other
// extension is a tracker module, read whole and rendered as it plays. A file
// that several song ids name is opened (or read) once; each id plays it on a
// voice of its own. Song volumes reach the stream as whole percent, scaled
// by the master music volume.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/sound/music/MusicInterface.h"
#include "app/sound/music/SharedMusicFile.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStream.h"

namespace Orvo {

class BassMusicInterface : public MusicInterface {
 public:
  explicit BassMusicInterface(std::shared_ptr<platform::AudioMixer> mixer);
  ~BassMusicInterface() override;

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

  // The song's current volume (0 for an unknown id).
  double GetSongVolume(int songId) const;

 private:
  struct Song {
    std::string fileName;  // as the song was loaded
    std::shared_ptr<SharedMusicFile> file;                   // a stream's open file
    std::shared_ptr<const std::vector<uint8_t>> moduleBytes;  // a module's whole file
    std::unique_ptr<platform::AudioStream> stream;
    uint32_t frameBytes = 4;  // decoded bytes per frame, for byte offsets
    bool isModule = false;    // the stream's source is a ModuleMusicSource
    MusicFade fade;
  };
  Song* Find(int songId);
  // A loaded song of this file, under any id; null when there is none.
  const Song* FindByFile(const std::string& fileName) const;
  void ApplyVolume(Song& song);
  void StartStream(Song& song, int offset, bool noLoop);
  void StartModuleAtOrder(Song& song, int offset, bool noLoop);

  std::shared_ptr<platform::AudioMixer> mMixer;
  std::map<int, Song> mSongs;
  int mGlobalVolume = 100;  // percent
};

}  // namespace Orvo
