/*
 * Turns the game's sound calls into calls on a sound manager and a music back end, which play
 * through one shared mixer when sound is on. StartSound builds them and pushes the stored volumes
 * in; StopSound takes them down, and the destructor runs it too. The music, effect and ambient
 * setters store the wanted volume and send 0 in its place while the mute count is above zero.
 * Effects play by id: a name is looked up first, and a negative id, a missing manager or an empty
 * instance reference ends the call quietly.
 */
#include "app/sound/AppSoundServices.h"

#include <algorithm>
#include <cstdio>

#include "app/sound/music/BassMusicInterface.h"
#include "app/sound/DSoundManager.h"
#include "app/sound/music/FModMusicInterface.h"
#include "app/sound/music/LockedMusicInterface.h"

namespace Orvo {

AppSoundServices::AppSoundServices() = default;

AppSoundServices::~AppSoundServices() { StopSound(); }

// A sound manager that is already set is kept, and then no mixer is made here either. The music
// interface, by contrast, is replaced on every call.
void AppSoundServices::StartSound(bool soundDisabled, bool useFMod) {
  if (!soundManager) {
    if (!soundDisabled && !mMixer) {
      mMixer = std::make_shared<platform::AudioMixer>();
      mOutput = std::make_unique<platform::AudioOutput>(mMixer);
      // Said once, in place of the audio layers' own lines: sounds still
      // play to their ends on the output's clock, unheard.
      if (!mOutput->HasDevice()) std::fputs("No sound device found: the game runs without sound.\n", stderr);
    }
    soundManager = std::make_unique<DSoundManager>(soundDisabled ? nullptr : mMixer, useFMod);
  }
  // A new sound manager starts with group volumes of 1.0, so the stored values, or 0 while muted,
  // have to be sent to it.
  SetSfxVolume(sfxVolume);
  SetAmbientVolume(ambientVolume);
  // Must follow the mixer's creation above: without mMixer the result is the silent interface.
  musicInterface = CreateMusicInterface(soundDisabled, useFMod);
  SetMusicVolume(musicVolume);
}

// A second call finds null pointers and does nothing, so the destructor may follow an explicit
// stop.
void AppSoundServices::StopSound() {
  if (musicInterface) {
    musicInterface->StopAllMusic();
  }
  musicInterface.reset();
  soundManager.reset();
  mOutput.reset();
  mMixer.reset();
}

std::unique_ptr<MusicInterface> AppSoundServices::CreateMusicInterface(bool soundDisabled, bool useFMod) {
  // Without a mixer there is nothing to play on: music stays silent rather
  // than ending the program.
  if (soundDisabled || !mMixer) {
    return std::make_unique<MusicInterface>();
  }
  // The game's loading thread registers and starts music while the main
  // thread updates it: the back ends are guarded by one lock.
  if (useFMod) {
    return std::make_unique<LockedMusicInterface>(std::make_unique<FModMusicInterface>(mMixer));
  }
  return std::make_unique<LockedMusicInterface>(std::make_unique<BassMusicInterface>(mMixer));
}

void AppSoundServices::PlaySoundById(int soundId) {
  if (!soundManager || soundId < 0) {
    return;
  }
  // The reference is empty when the manager has no free instance or the id holds no sound. Playing
  // once with auto-release lets the manager take the slot back after the end, as nobody here keeps
  // the instance.
  if (const std::shared_ptr<SoundInstance> instance =
          soundManager->GetSoundInstance(static_cast<unsigned int>(soundId)).lock()) {
    instance->Play(false, true);
  }
}

void AppSoundServices::PlaySoundWithPan(int soundId, int32_t pan) {
  if (!soundManager || soundId < 0) {
    return;
  }
  if (const std::shared_ptr<SoundInstance> instance =
          soundManager->GetSoundInstance(static_cast<unsigned int>(soundId)).lock()) {
    // Set before Play so that the sound is already placed when it starts; the instance adds the
    // sound's base pan to it.
    instance->SetPan(pan);
    instance->Play(false, true);
  }
}

void AppSoundServices::PlaySoundByName(const std::string& name) { PlaySoundById(GetSoundIdByName(name)); }

int AppSoundServices::GetSoundIdByName(const std::string& name) {
  // With no lookup installed the answer is -1, which PlaySoundById drops.
  return mSoundIdLookup ? mSoundIdLookup("SOUND_" + name) : -1;
}

void AppSoundServices::SetSoundIdLookup(std::function<int(const std::string&)> lookup) {
  mSoundIdLookup = std::move(lookup);
}

double AppSoundServices::GetMasterVolume() { return soundManager ? soundManager->GetMasterVolume() : 0.0; }

double AppSoundServices::GetMusicVolume() { return musicVolume; }

double AppSoundServices::GetSfxVolume() { return sfxVolume; }

bool AppSoundServices::IsMuted() { return muteCount > 0; }

void AppSoundServices::SetMasterVolume(double volume) {
  sfxVolume = volume;
  ambientVolume = volume;
  if (soundManager) {
    soundManager->SetMasterVolume(volume);
  }
}

// Stores the volume before looking at the mute count, so a change made while muted is heard after
// the last Unmute. With 0.85 stored, Mute sends 0.0 and Unmute sends 0.85 again.
void AppSoundServices::SetMusicVolume(double volume) {
  musicVolume = volume;
  if (musicInterface) {
    musicInterface->SetVolume(muteCount > 0 ? 0.0 : volume);
  }
}

void AppSoundServices::SetSfxVolume(double volume) {
  sfxVolume = volume;
  if (soundManager) {
    soundManager->SetVolume(muteCount > 0 ? 0.0 : volume, 0);
  }
}

void AppSoundServices::SetAmbientVolume(double volume) {
  ambientVolume = volume;
  if (soundManager) {
    soundManager->SetVolume(muteCount > 0 ? 0.0 : volume, 1);
  }
}

// Mutes nest: two calls need two Unmute calls before sound returns. The setters are called with
// their own stored values just to send them again under the new count.
void AppSoundServices::Mute(bool automatic) {
  ++muteCount;
  if (automatic) {
    ++autoMuteCount;
  }
  SetMusicVolume(musicVolume);
  SetSfxVolume(sfxVolume);
  SetAmbientVolume(ambientVolume);
}

void AppSoundServices::Unmute(bool automatic) {
  // A surplus Unmute is ignored; a negative count would swallow the next Mute.
  if (muteCount <= 0) {
    return;
  }
  --muteCount;
  if (automatic) {
    --autoMuteCount;
  }
  SetMusicVolume(musicVolume);
  SetSfxVolume(sfxVolume);
  SetAmbientVolume(ambientVolume);
}

void AppSoundServices::SetSongMaxVolume(int songId, double volume) {
  if (musicInterface) {
    musicInterface->SetSongMaxVolume(songId, volume);
  }
}

// Works in integers: v is the strongest channel, m the weakest, and the sextant picks which
// channel gets which. For 64, 255, 128: v = 255, m = 1, sextant = 384 / 256 = 1, fraction = (64 -
// 42) * 6 = 132, d = 131.48, falling = 123, giving 0xFF7BFF01. Saturation 0 makes v and m equal, a
// grey.
uint32_t AppSoundServices::HslToArgb(int32_t hue, int32_t saturation, int32_t lightness) {
  const int32_t h = hue;
  const int32_t s = saturation;
  const int32_t l = lightness;
  const int32_t v = l < 128 ? l * (s + 255) / 255 : s + l - s * l / 255;
  const int32_t m = 2 * l - v;
  const int32_t sextant = 6 * h / 256;
  const int32_t fraction = (h - sextant * 256 / 6) * 6;
  const double d = fraction * (v - m) / 255.0;
  // The clamps are needed because the sextant starts are rounded down: hue 85 gives (85 - 42) * 6
  // = 258, past 255, so d can exceed v - m and push a channel beyond 0..255.
  const int32_t rising = std::min(static_cast<int32_t>(m + d), 255);
  const int32_t falling = std::max(static_cast<int32_t>(v - d), 0);
  int32_t r = v, g = rising, b = m;
  switch (sextant) {
    case 1: r = falling; g = v; b = m; break;
    case 2: r = m; g = v; b = rising; break;
    case 3: r = m; g = falling; b = v; break;
    case 4: r = rising; g = m; b = v; break;
    case 5: r = v; g = m; b = falling; break;
    default: break;
  }
  return 0xFF000000u | ((static_cast<uint32_t>(r) & 0xFF) << 16) | ((static_cast<uint32_t>(g) & 0xFF) << 8) |
         (static_cast<uint32_t>(b) & 0xFF);
}

}  // namespace Orvo
