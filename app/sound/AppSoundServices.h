#pragma once

// The application's sound services: the one entry through which game code
// plays effects and changes volumes. It owns the mixer and its output, the
// sound manager and the music interface, and keeps the three volumes and the
// mute count. Muting never changes the stored volumes, so saved settings keep
// the user's values. The application object owns (or derives from) this.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/sound/music/MusicInterface.h"
#include "app/sound/SoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

namespace Orvo {

class AppSoundServices {
 public:
  AppSoundServices();
  virtual ~AppSoundServices();
  AppSoundServices(const AppSoundServices&) = delete;
  AppSoundServices& operator=(const AppSoundServices&) = delete;

  // Start-up: opens the output, makes the sound manager (silent when
  // soundDisabled; useFMod decodes MP3 effects and picks the sample music
  // back end), applies the effect and ambient volumes, makes the music
  // interface and applies the music volume.
  void StartSound(bool soundDisabled, bool useFMod);
  // Shut-down: stops the music and deletes the music interface, the sound
  // manager and the output, in this order.
  void StopSound();

  // The music back end: silent when sound is off or no mixer runs, the
  // sample back end when useFMod, else the streaming one.
  std::unique_ptr<MusicInterface> CreateMusicInterface(bool soundDisabled, bool useFMod);

  virtual void PlaySoundByName(const std::string& name);
  virtual void PlaySoundWithPan(int soundId, int32_t pan);
  virtual void PlaySoundById(int soundId);
  virtual double GetMasterVolume();
  virtual double GetMusicVolume();
  virtual double GetSfxVolume();
  virtual bool IsMuted();
  virtual void SetMasterVolume(double volume);
  virtual void SetMusicVolume(double volume);
  virtual void SetSfxVolume(double volume);
  virtual void SetAmbientVolume(double volume);
  virtual void Mute(bool automatic);
  virtual void Unmute(bool automatic);
  virtual void SetSongMaxVolume(int songId, double volume);

  // The id of the sound resource "SOUND_" + name; -1 when there is none or
  // it is not loaded yet.
  int GetSoundIdByName(const std::string& name);
  // The resource manager's sound-id lookup (by resource id), installed by
  // the application once its resource manager exists.
  void SetSoundIdLookup(std::function<int(const std::string& resourceId)> lookup);

  // hue, saturation, lightness 0..255 to an opaque 0xAARRGGBB colour.
  static uint32_t HslToArgb(int32_t hue, int32_t saturation, int32_t lightness);

  SoundManager* GetSoundManager() { return soundManager.get(); }
  MusicInterface* GetMusicInterface() { return musicInterface.get(); }
  int GetAutoMuteCount() const { return autoMuteCount; }

  // Either may be null before start-up; tests install fakes here.
  std::unique_ptr<SoundManager> soundManager;
  std::unique_ptr<MusicInterface> musicInterface;

 protected:
  double musicVolume = 0.85;
  double sfxVolume = 0.85;
  double ambientVolume = static_cast<double>(0.85f);
  int32_t muteCount = 0;
  int32_t autoMuteCount = 0;

 private:
  std::shared_ptr<platform::AudioMixer> mMixer;
  std::unique_ptr<platform::AudioOutput> mOutput;
  std::function<int(const std::string&)> mSoundIdLookup;
};

}  // namespace Orvo
