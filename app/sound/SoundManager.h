#pragma once

// Sound effects: the manager of loaded sounds and the playing instances it
// hands out. Everything that plays an effect goes through the one manager the
// application object owns. DSoundManager.h is the implementation, on the
// software mixer of platform/.

#include <cstdint>
#include <memory>
#include <string>

namespace Orvo {

class SoundInstance;

// How a caller holds a borrowed instance. The manager alone owns it and
// deletes it once it is released (or has finished with auto release), at a
// sweep or when its slot is taken again, whenever that comes; a holder's
// reference then reads empty instead of pointing at a freed instance. Lock
// it for each use and keep only the reference.
using SoundInstanceRef = std::weak_ptr<SoundInstance>;

// One playing (or ready) copy of a loaded sound. Borrowed from the manager:
// the caller calls Release when done (or plays it with auto release) and
// never deletes it.
class SoundInstance {
 public:
  virtual ~SoundInstance() = default;
  virtual void Release() = 0;
  virtual void SetBaseVolume(double volume) = 0;
  virtual void SetBasePan(int32_t pan) = 0;
  virtual void AdjustPitch(double semitones) = 0;
  virtual void SetVolume(double volume) = 0;
  virtual void SetPan(int32_t pan) = 0;
  virtual bool Play(bool looping, bool autoRelease) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool IsReleased() = 0;
  virtual double GetVolume() = 0;
};

class SoundManager {
 public:
  static constexpr int kMaxSounds = 512;
  static constexpr int kMaxInstances = 32;

  virtual ~SoundManager() = default;
  virtual bool IsInitialized() = 0;
  // Name without extension. Returns the sound id, or -1.
  virtual int LoadSoundByName(const std::string& fileName) = 0;
  virtual bool LoadSound(unsigned int id, const std::string& fileName) = 0;
  virtual void ReleaseSound(unsigned int id) = 0;
  // group: 0 effects, 1 ambient sounds.
  virtual void SetVolume(double volume, int group) = 0;
  virtual bool SetBaseVolume(unsigned int id, double volume) = 0;
  virtual bool SetBasePan(unsigned int id, int32_t pan) = 0;
  // Empty when the id has no sound or every slot is busy.
  virtual SoundInstanceRef GetSoundInstance(unsigned int id) = 0;
  virtual void ReleaseSounds() = 0;
  virtual void ReleaseChannels() = 0;
  virtual double GetMasterVolume() = 0;
  virtual void SetMasterVolume(double volume) = 0;
  virtual void Reserved() = 0;
  // Told the window again when a caller recreates it; the mixer plays
  // without a window, so the sound managers do nothing with it.
  virtual void SetCooperativeWindow(void* window, bool windowed) = 0;
  virtual void StopAllSounds() = 0;
  virtual int GetFreeSoundId() = 0;
  virtual int GetNumSounds() = 0;
};

}  // namespace Orvo
