/*
 * Loads sounds into numbered buffers and hands out playing instances from a fixed pool. LoadSound
 * tries the cheapest source first: samples another id already holds, then the decoded cache, then
 * the sound files. GetSoundInstance duplicates the id's buffer into a free slot and returns a
 * reference that does not own it, so the pool alone decides how long an instance lives. Group
 * volumes are stored here and read back by the instances, which is why a change makes them apply
 * their volume again.
 */
#include "app/sound/DSoundManager.h"

#include <algorithm>
#include <cmath>

#include "core/util/StringUtils.h"
#include "app/sound/DSoundInstance.h"
#include "app/sound/readers/SoundByteStream.h"
#include "app/sound/SoundCache.h"
#include "app/sound/readers/SoundReaders.h"
#include "platform/system/Clock.h"

namespace Orvo {

namespace {

constexpr uint32_t kSweepIntervalMs = 1000;

// Gives ReadWavSound the plain two-argument shape LoadDecoded expects, and hands it the file-time
// lookup for checking a cache entry's source.
bool ReadWavWithSourceTimes(SoundByteStream& in, DecodedSound& out) { return ReadWavSound(in, SourceFileTime, out); }

}  // namespace

DSoundManager::DSoundManager(std::shared_ptr<platform::AudioMixer> mixer, bool useFMod)
    : mMixer(std::move(mixer)), mUseFMod(useFMod) {
  // The array has no initial values of its own; without this the base volumes would be
  // indeterminate.
  mBaseVolumes.fill(1.0);
}

namespace {

// One file whichever separators its name was written with: a resource list
// joins a default folder written with backslashes to its own names with "/".
bool SameSoundFile(const std::string& a, const std::string& b) {
  const auto same = [](char x, char y) { return x == y || ((x == '/' || x == '\\') && (y == '/' || y == '\\')); };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

}  // namespace

DSoundManager::~DSoundManager() {
  // The instances hold a plain pointer to this manager, so they go first, while it is still whole.
  ReleaseChannels();
  ReleaseSounds();
}

bool DSoundManager::IsInitialized() { return mMixer != nullptr; }

// A name already recorded returns its id without another load. New names take the highest free id,
// while GetFreeSoundId counts up from 0, so the two meet only when the table fills.
int DSoundManager::LoadSoundByName(const std::string& fileName) {
  for (int id = 0; id < kMaxSounds; ++id) {
    if (SameSoundFile(mSourceNames[id], fileName)) {
      return id;
    }
  }
  for (int id = kMaxSounds - 1; id >= 0; --id) {
    if (!mBuffers[id]) {
      return LoadSound(static_cast<unsigned int>(id), fileName) ? id : -1;
    }
  }
  return -1;
}

// The caller has checked the id and that a mixer exists. The id's size and buffer are set only
// after every step has succeeded, so a failed attempt leaves them alone for the next source.
bool DSoundManager::LoadDecoded(unsigned int id, const std::string& fileName,
                                bool (*reader)(SoundByteStream&, DecodedSound&)) {
  std::unique_ptr<PakByteStream> in = PakByteStream::Open(fileName);
  if (!in) {
    return false;
  }
  DecodedSound sound;
  if (!reader(*in, sound)) {
    return false;
  }
  // Read before the bytes are moved into the mixer, which may leave the vector empty.
  const uint32_t size = static_cast<uint32_t>(sound.bytes.size());
  std::unique_ptr<platform::AudioBuffer> buffer = mMixer->CreateBuffer(sound.format, std::move(sound.bytes));
  if (!buffer) {
    return false;
  }
  mSampleSizes[id] = size;
  mBuffers[id] = std::move(buffer);
  return true;
}

void DSoundManager::WriteCache(unsigned int id, const std::string& sourceName, const std::string& cachePath) {
  if (cachePath.empty() || id >= kMaxSounds || !mBuffers[id]) {
    return;
  }
  const platform::AudioBuffer& buffer = *mBuffers[id];
  // Takes the samples from the buffer, since the decoded bytes were moved there. The result is
  // ignored: if the write fails the sound is still loaded.
  WriteSoundCache(buffer.Format(), buffer.Data(), buffer.ByteLength(), sourceName, cachePath);
}

// The name comes without an extension: "sounds/click" tries the cache, then .wav, .mp3 if useFMod
// is set, .ogg and .au, and the first that decodes wins.
bool DSoundManager::LoadSound(unsigned int id, const std::string& fileName) {
  if (id >= kMaxSounds) {
    return false;
  }
  ReleaseSound(id);
  if (!mMixer) {
    // Reports success with sound off, so callers carry on as if the sound had loaded.
    return true;
  }
  // Recorded so that later loads of the same name can find this id and share its samples.
  mSourceNames[id] = fileName;
  if (ShareLoadedSound(id, fileName)) {
    return true;
  }
  const std::string cachePath = SoundCachePath(GetAppDataFolder(), fileName);
  if (!cachePath.empty() && LoadDecoded(id, cachePath, ReadWavWithSourceTimes)) {
    return true;
  }
  if (LoadDecoded(id, fileName + ".wav", ReadWavWithSourceTimes)) {
    return true;  // plain WAV files are never cached
  }
  struct Source {
    const char* extension;
    bool (*reader)(SoundByteStream&, DecodedSound&);
  };
  const Source sources[] = {{".mp3", ReadMp3Sound}, {".ogg", ReadOggSound}, {".au", ReadAuSound}};
  for (const Source& source : sources) {
    if (source.reader == ReadMp3Sound && !mUseFMod) {
      continue;
    }
    const std::string sourceName = fileName + source.extension;
    if (LoadDecoded(id, sourceName, source.reader)) {
      WriteCache(id, sourceName, cachePath);
      return true;
    }
  }
  return false;
}

// If the duplicate cannot be made, the answer is false and LoadSound goes on to read the files.
bool DSoundManager::ShareLoadedSound(unsigned int id, const std::string& fileName) {
  for (unsigned int other = 0; other < kMaxSounds; ++other) {
    if (other == id || !mBuffers[other] || !SameSoundFile(mSourceNames[other], fileName)) {
      continue;
    }
    // A fresh voice on the same samples, as a load of the file would give.
    std::unique_ptr<platform::AudioBuffer> buffer = mMixer->Duplicate(*mBuffers[other]);
    if (!buffer) {
      return false;
    }
    mSampleSizes[id] = mSampleSizes[other];
    mBuffers[id] = std::move(buffer);
    return true;
  }
  return false;
}

void DSoundManager::ReleaseSound(unsigned int id) {
  if (id < kMaxSounds && mBuffers[id]) {
    mBuffers[id].reset();
    mSourceNames[id].clear();
  }
}

void DSoundManager::SetVolume(double volume, int group) {
  if (group != 0 && group != 1) {
    return;
  }
  // Stored first, because ApplyVolume reads the group volume back from here.
  mGroupVolumes[group] = volume;
  for (auto& instance : mInstances) {
    if (instance) {
      instance->ApplyVolume();
    }
  }
}

double DSoundManager::GetGroupVolume(int group) const { return group == 0 || group == 1 ? mGroupVolumes[group] : 1.0; }

// Takes effect for instances handed out afterwards; those already in the pool keep the base volume
// they were given. SetBasePan works the same way.
bool DSoundManager::SetBaseVolume(unsigned int id, double volume) {
  if (id >= kMaxSounds) {
    return false;
  }
  mBaseVolumes[id] = volume;
  return true;
}

bool DSoundManager::SetBasePan(unsigned int id, int32_t pan) {
  if (id >= kMaxSounds) {
    return false;
  }
  mBasePans[id] = pan;
  return true;
}

SoundInstanceRef DSoundManager::GetSoundInstance(unsigned int id) {
  if (id >= kMaxSounds) {
    return {};
  }
  const uint32_t now = platform::TickMs();
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 1000 it gives
  // 1016, which is over the interval.
  if (static_cast<uint32_t>(now - mLastSweepTime) > kSweepIntervalMs) {
    for (auto& instance : mInstances) {
      if (instance && instance->IsReleased()) {
        instance.reset();
      }
    }
    mLastSweepTime = now;
  }
  // Takes the first slot that is empty or whose instance has finished, so a reusable slot is found
  // between sweeps too. With every slot busy the caller gets an empty reference, and no playing
  // sound is cut off.
  int slot = -1;
  for (int i = 0; i < kMaxInstances; ++i) {
    if (!mInstances[i]) {
      slot = i;
      break;
    }
    if (mInstances[i]->IsReleased()) {
      mInstances[i].reset();
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    return {};
  }
  if (!mMixer) {
    mInstances[slot] = std::make_shared<DSoundInstance>(this, nullptr);
  } else {
    if (!mBuffers[id]) {
      return {};
    }
    // A voice the mixer cannot make gives no instance; callers skip the sound.
    std::unique_ptr<platform::AudioBuffer> voice = mMixer->Duplicate(*mBuffers[id]);
    if (!voice) {
      return {};
    }
    mInstances[slot] = std::make_shared<DSoundInstance>(this, std::move(voice));
  }
  const std::shared_ptr<DSoundInstance>& instance = mInstances[slot];
  // The new instance starts with neutral values, so the sound's own pan and volume are set before
  // the caller can play it.
  instance->SetBasePan(mBasePans[id]);
  instance->SetBaseVolume(mBaseVolumes[id]);
  return instance;
}

void DSoundManager::ReleaseSounds() {
  for (auto& buffer : mBuffers) {
    buffer.reset();
  }
}

void DSoundManager::ReleaseChannels() {
  for (auto& instance : mInstances) {
    instance.reset();
  }
}

double DSoundManager::GetMasterVolume() { return mMixer ? mMixer->MasterGain() : mMasterVolume; }

void DSoundManager::SetMasterVolume(double volume) {
  if (mMixer) {
    mMixer->SetMasterGain(volume);
  } else {
    // NaN is tested apart because std::clamp would let it through; 1.5 becomes 1.0.
    mMasterVolume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
  }
}

void DSoundManager::Reserved() {}

void DSoundManager::SetCooperativeWindow(void*, bool) {}

void DSoundManager::StopAllSounds() {
  for (auto& instance : mInstances) {
    if (instance) {
      // Halt rather than Stop: Stop would clear the auto-release flag, and the slot would stay
      // taken until someone called Release.
      instance->Halt();
    }
  }
}

// The id is not reserved: until something is loaded into it, the next call returns the same one.
int DSoundManager::GetFreeSoundId() {
  for (int id = 0; id < kMaxSounds; ++id) {
    if (!mBuffers[id]) {
      return id;
    }
  }
  return -1;
}

int DSoundManager::GetNumSounds() {
  int count = 0;
  for (const auto& buffer : mBuffers) {
    count += buffer ? 1 : 0;
  }
  return count;
}

}  // namespace Orvo
