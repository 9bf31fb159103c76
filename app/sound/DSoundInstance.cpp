/*
 * Drives one voice and tells the manager when its slot can be reused. Setters store their own
 * factor and then send the combined volume or pan to the voice; with no voice they only store. The
 * manager polls IsReleased, and it must outlive the instance, which reads group volumes through a
 * plain pointer.
 */
#include "app/sound/DSoundInstance.h"

#include "app/sound/DSoundManager.h"
#include "app/sound/SoundVolume.h"

namespace Orvo {

DSoundInstance::DSoundInstance(DSoundManager* manager, std::unique_ptr<platform::AudioBuffer> voice)
    : mManager(manager), mVoice(std::move(voice)) {
  if (mVoice) {
    mBaseFrequency = mVoice->GetFrequency();
  }
  ApplyVolume();
}

void DSoundInstance::ApplyVolume() {
  if (!mVoice) {
    return;
  }
  // For example 0.5 * 0.8 * 0.85 gives 0.34 before the conversion to decibels.
  const double v = mVolume * mBaseVolume * mManager->GetGroupVolume(mGroup);
  // Above full the voice refuses the value and keeps its setting.
  mVoice->SetVolume(LinearVolumeToDecibels(v));
}

void DSoundInstance::ApplyPan() {
  if (mVoice) {
    mVoice->SetPan(static_cast<int32_t>(static_cast<int64_t>(mPan) + mBasePan));
  }
}

void DSoundInstance::Release() {
  Stop();
  mReleased = true;
}

void DSoundInstance::SetBaseVolume(double volume) {
  mBaseVolume = volume;
  ApplyVolume();
}

void DSoundInstance::SetBasePan(int32_t pan) {
  mBasePan = pan;
  ApplyPan();
}

void DSoundInstance::AdjustPitch(double semitones) {
  if (mVoice) {
    // Starts from the frequency read at construction, so repeated calls replace each other instead
    // of adding up.
    mVoice->SetFrequency(PitchedFrequency(mBaseFrequency, semitones));
  }
}

void DSoundInstance::SetVolume(double volume) {
  mVolume = volume;
  ApplyVolume();
}

void DSoundInstance::SetPan(int32_t pan) {
  mPan = pan;
  ApplyPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease) {
  // Must come before mAutoRelease is set, since Stop clears that flag.
  Stop();
  // Set even without a voice, so a silent auto-release instance counts as finished at once and
  // gives its slot back.
  mHasPlayed = true;
  mAutoRelease = autoRelease;
  if (!mVoice) {
    return false;
  }
  return mVoice->Play(looping);
}

void DSoundInstance::Stop() {
  if (mVoice) {
    mVoice->Stop();
    mVoice->SetPosition(0);
    mAutoRelease = false;
  }
}

bool DSoundInstance::IsPlaying() { return mHasPlayed && mVoice && mVoice->IsPlaying(); }

bool DSoundInstance::IsReleased() {
  // The query itself releases a finished instance. mHasPlayed protects one that was handed out but
  // not yet played.
  if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying()) {
    Release();
  }
  return mReleased;
}

double DSoundInstance::GetVolume() { return mVolume; }


void DSoundInstance::Halt() {
  if (mVoice) {
    mVoice->Stop();
    mVoice->SetPosition(0);
  }
}

}  // namespace Orvo
