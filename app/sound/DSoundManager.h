#pragma once

// The sound manager on the software mixer: 512 sound ids, each a static
// buffer with a base volume and pan, and a pool of 32 playing instances, each
// a duplicate voice sharing its sound's samples. Without a mixer (sound
// switched off) it hands out silent instances and loads nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/sound/SoundManager.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"

namespace Orvo {

class DSoundInstance;
class SoundByteStream;
struct DecodedSound;

class DSoundManager : public SoundManager {
 public:
  // mixer null: no sound. useFMod: MP3 files are decoded too.
  DSoundManager(std::shared_ptr<platform::AudioMixer> mixer, bool useFMod);
  ~DSoundManager() override;
  DSoundManager(const DSoundManager&) = delete;
  DSoundManager& operator=(const DSoundManager&) = delete;

  bool IsInitialized() override;
  int LoadSoundByName(const std::string& fileName) override;
  bool LoadSound(unsigned int id, const std::string& fileName) override;
  void ReleaseSound(unsigned int id) override;
  void SetVolume(double volume, int group) override;
  bool SetBaseVolume(unsigned int id, double volume) override;
  bool SetBasePan(unsigned int id, int32_t pan) override;
  SoundInstanceRef GetSoundInstance(unsigned int id) override;
  void ReleaseSounds() override;
  void ReleaseChannels() override;
  double GetMasterVolume() override;
  void SetMasterVolume(double volume) override;
  void Reserved() override;
  void SetCooperativeWindow(void* window, bool windowed) override;
  void StopAllSounds() override;
  int GetFreeSoundId() override;
  int GetNumSounds() override;

  // The volume of group 0 or 1 (1 for anything else).
  double GetGroupVolume(int group) const;
  platform::AudioMixer* GetMixer() const { return mMixer.get(); }
  // The samples an id holds, or null.
  const platform::AudioBuffer* GetSoundBuffer(unsigned int id) const {
    return id < kMaxSounds ? mBuffers[id].get() : nullptr;
  }

 private:
  bool LoadDecoded(unsigned int id, const std::string& fileName, bool (*reader)(SoundByteStream&, DecodedSound&));
  // Sound ids often name the same file: another id that holds it lends its
  // samples, so the file is opened and decoded once. False when none does.
  bool ShareLoadedSound(unsigned int id, const std::string& fileName);
  void WriteCache(unsigned int id, const std::string& sourceName, const std::string& cachePath);

  std::shared_ptr<platform::AudioMixer> mMixer;  // null when sound is off
  std::array<std::unique_ptr<platform::AudioBuffer>, kMaxSounds> mBuffers;
  std::array<std::string, kMaxSounds> mSourceNames;
  std::array<uint32_t, kMaxSounds> mSampleSizes{};
  std::array<double, kMaxSounds> mBaseVolumes;
  std::array<int32_t, kMaxSounds> mBasePans{};
  // Shared only so that callers' references can tell when an instance is
  // gone: no one else keeps an instance alive.
  std::array<std::shared_ptr<DSoundInstance>, kMaxInstances> mInstances;
  double mGroupVolumes[2] = {1.0, 1.0};
  uint32_t mLastSweepTime = 0;
  double mMasterVolume = 1.0;  // kept only while there is no mixer
  bool mUseFMod;
};

}  // namespace Orvo
