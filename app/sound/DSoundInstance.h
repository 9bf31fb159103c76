#pragma once

// One instance of a loaded sound: its own voice duplicated from the sound's
// buffer (sharing the samples), or silent when sound is off.

#include <cstdint>
#include <memory>

#include "app/sound/SoundManager.h"
#include "platform/audio/AudioBuffer.h"

namespace Orvo {

class DSoundManager;

class DSoundInstance : public SoundInstance {
 public:
  // voice null: a silent instance.
  DSoundInstance(DSoundManager* manager, std::unique_ptr<platform::AudioBuffer> voice);
  ~DSoundInstance() override = default;

  void Release() override;
  void SetBaseVolume(double volume) override;
  void SetBasePan(int32_t pan) override;
  void AdjustPitch(double semitones) override;
  void SetVolume(double volume) override;
  void SetPan(int32_t pan) override;
  bool Play(bool looping, bool autoRelease) override;
  void Stop() override;
  bool IsPlaying() override;
  bool IsReleased() override;
  double GetVolume() override;

  // Volume of the product of the three factors, sent to the voice again.
  void ApplyVolume();
  // Stops and rewinds, keeping the auto-release flag, so a halted instance
  // is reclaimed like one that finished.
  void Halt();
  const platform::AudioBuffer* GetVoice() const { return mVoice.get(); }

 private:
  void ApplyPan();

  int32_t mGroup = 0;
  DSoundManager* mManager;
  std::unique_ptr<platform::AudioBuffer> mVoice;
  bool mAutoRelease = false;
  bool mHasPlayed = false;
  bool mReleased = false;
  int32_t mBasePan = 0;
  double mBaseVolume = 1.0;
  int32_t mPan = 0;
  double mVolume = 1.0;
  uint32_t mBaseFrequency = 44100;
};

}  // namespace Orvo
