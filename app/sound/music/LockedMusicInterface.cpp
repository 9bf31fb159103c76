// Every music call under one lock.

#include "app/sound/music/LockedMusicInterface.h"

#include <utility>

namespace Orvo {

// Takes sole ownership of the back end. Calls made through the pointer from GetInner do not take
// this lock.
LockedMusicInterface::LockedMusicInterface(std::unique_ptr<MusicInterface> inner) : mInner(std::move(inner)) {}

// The lock is not taken here, so no thread may still be inside a call when the object is
// destroyed.
LockedMusicInterface::~LockedMusicInterface() = default;

bool LockedMusicInterface::LoadMusic(int songId, const std::string& fileName) {
  // The lock is held for the whole load, file reading included, so an Update on another thread
  // waits until it ends. The mutex is not recursive: the back end must not call back into this
  // wrapper.
  std::lock_guard<std::mutex> hold(mLock);
  return mInner->LoadMusic(songId, fileName);
}

void LockedMusicInterface::PlayMusic(int songId, int offset, bool noLoop) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->PlayMusic(songId, offset, noLoop);
}

void LockedMusicInterface::StopMusic(int songId) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->StopMusic(songId);
}

void LockedMusicInterface::PauseMusic(int songId) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->PauseMusic(songId);
}

void LockedMusicInterface::ResumeMusic(int songId) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->ResumeMusic(songId);
}

void LockedMusicInterface::StopAllMusic() {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->StopAllMusic();
}

void LockedMusicInterface::UnloadMusic(int songId) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->UnloadMusic(songId);
}

void LockedMusicInterface::UnloadAllMusic() {
  // Clearing the songs while another thread walks them in Update would break that walk, so both
  // need the same lock.
  std::lock_guard<std::mutex> hold(mLock);
  mInner->UnloadAllMusic();
}

void LockedMusicInterface::PauseAllMusic() {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->PauseAllMusic();
}

void LockedMusicInterface::ResumeAllMusic() {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->ResumeAllMusic();
}

void LockedMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->FadeIn(songId, offset, speed, noLoop);
}

void LockedMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->FadeOut(songId, stopWhenFaded, speed);
}

void LockedMusicInterface::FadeOutAll(bool stopWhenFaded, double speed) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->FadeOutAll(stopWhenFaded, speed);
}

void LockedMusicInterface::SetSongVolume(int songId, double volume) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->SetSongVolume(songId, volume);
}

void LockedMusicInterface::SetSongMaxVolume(int songId, double volume) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->SetSongMaxVolume(songId, volume);
}

bool LockedMusicInterface::IsPlaying(int songId) {
  // The answer holds for the moment of the call; another thread may stop or start the song as soon
  // as the lock is released.
  std::lock_guard<std::mutex> hold(mLock);
  return mInner->IsPlaying(songId);
}

void LockedMusicInterface::SetVolume(double volume) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->SetVolume(volume);
}

void LockedMusicInterface::SetMusicAmplify(int songId, double amplification) {
  std::lock_guard<std::mutex> hold(mLock);
  mInner->SetMusicAmplify(songId, amplification);
}

void LockedMusicInterface::Update() {
  // One lock covers the whole pass over the songs, so other threads see the fades either before or
  // after a step.
  std::lock_guard<std::mutex> hold(mLock);
  mInner->Update();
}

bool LockedMusicInterface::IsFading() {
  // Reading the fades needs the lock as well, since Update may be changing them.
  std::lock_guard<std::mutex> hold(mLock);
  return mInner->IsFading();
}

}  // namespace Orvo
