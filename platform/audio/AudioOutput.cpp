#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/HeldStderr.h"
#include "platform/system/DebugOutput.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// With a device, how often the output looks whether a group went quiet: a
// quarter of the hold, so that it rests at most a quarter late, within these
// bounds (a long poll wakes an idle program seldom).
constexpr std::chrono::milliseconds kQuietPollMin{10};
constexpr std::chrono::milliseconds kQuietPollMax{500};

// What the audio layers wrote while the device opened: their usual remarks
// when it did; when it did not, the raw lines that say so, which only a
// developer asks for (the program says in one line that it has no sound).
void PassOnHeldLines(const std::string& text, bool opened) {
  if (opened) {
    std::fputs(text.c_str(), stderr);
    return;
  }
  DebugOutput(("No sound device: " + std::string(SDL_GetError()) + "\n" + text).c_str());
}

}  // namespace

// SDL's audio thread: the lane's device renders what the lane plays.
void AudioOutput::Fill(void* userdata, uint8_t* stream, int length) {
  auto* lane = static_cast<Lane*>(userdata);
  lane->mMixer->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4,
                       lane->mRenderGroup.load());
}

AudioOutput::AudioOutput(std::shared_ptr<AudioMixer> mixer, std::chrono::milliseconds hold)
    : mMixer(std::move(mixer)), mHold(hold) {
  Lane& sounds = mLanes[0];
  Lane& music = mLanes[1];
  sounds.mGroup = VoiceGroup::kSounds;
  sounds.mRenderGroup = VoiceGroup::kSounds;
  sounds.mBufferFrames = kSoundBufferFrames;
  sounds.mClockPeriod = std::chrono::milliseconds(10);
  music.mGroup = VoiceGroup::kMusic;
  music.mRenderGroup = VoiceGroup::kMusic;
  music.mBufferFrames = kMusicBufferFrames;
  music.mClockPeriod = std::chrono::milliseconds(kMusicBufferFrames * 1000 / AudioMixer::kDefaultOutputRate);
  for (Lane& lane : mLanes) lane.mMixer = mMixer.get();

  // The sounds' device opens at once: whether there is one is known from
  // the start, and it rests after the hold like any other.
  HeldStderr held;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    mSubsystemStarted = true;
    mUsesDevice = OpenDevice(sounds);
  }
  PassOnHeldLines(held.Release(), mUsesDevice);
  const auto now = Clock::now();
  sounds.mRunning = true;
  sounds.mHeard = now;
  sounds.mClockStart = now;
  mMixer->SetStartListener([this](VoiceGroup group) {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mLanes[group == VoiceGroup::kMusic ? 1 : 0].mStarted = true;
    }
    mWake.notify_all();
  });
  mThread = std::thread([this] { Supervise(); });
}

AudioOutput::~AudioOutput() {
  mMixer->SetStartListener(nullptr);
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStop = true;
  }
  mWake.notify_all();
  mThread.join();
  for (Lane& lane : mLanes) CloseDevice(lane);
  if (mSubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::IsRunning() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mLanes[0].mRunning || mLanes[1].mRunning;
}

bool AudioOutput::IsRunning(VoiceGroup group) const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mLanes[group == VoiceGroup::kMusic ? 1 : 0].mRunning;
}

bool AudioOutput::OpenDevice(Lane& lane) {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(mMixer->OutputRate());
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(lane.mBufferFrames);
  want.callback = Fill;
  want.userdata = &lane;
  SDL_AudioSpec have{};
  lane.mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (lane.mDevice == 0) return false;
  SDL_PauseAudioDevice(lane.mDevice, 0);
  return true;
}

void AudioOutput::CloseDevice(Lane& lane) {
  if (lane.mDevice == 0) return;
  SDL_CloseAudioDevice(lane.mDevice);
  lane.mDevice = 0;
}

void AudioOutput::Wake(Lane& lane, std::unique_lock<std::mutex>& lock) {
  if (mUsesDevice) {
    // Opening waits for SDL, whose callbacks never wait for us.
    lock.unlock();
    HeldStderr held;
    const bool opened = OpenDevice(lane);
    Lane& other = Other(lane);
    const bool shared = !opened && other.mDevice != 0;
    PassOnHeldLines(held.Release(), opened || shared);
    lock.lock();
    if (shared) {
      // One device at a time: the open one plays both groups.
      other.mRenderGroup = VoiceGroup::kAll;
      lane.mShared = true;
    } else if (!opened) {
      // A device that went away: keep time without one.
      mUsesDevice = false;
    }
  }
  const auto now = Clock::now();
  lane.mRunning = true;
  lane.mHeard = now;
  lane.mClockStart = now;
  lane.mRendered = 0;
}

std::chrono::milliseconds AudioOutput::NextWait() const {
  auto wait = std::chrono::milliseconds::max();
  const auto quietPoll = std::clamp<std::chrono::milliseconds>(mHold / 4, kQuietPollMin, kQuietPollMax);
  for (const Lane& lane : mLanes) {
    if (!lane.mRunning) continue;
    const bool clock = lane.mDevice == 0 && !lane.mShared;
    wait = std::min(wait, clock ? std::min(lane.mClockPeriod, quietPoll) : quietPoll);
  }
  return wait;
}

void AudioOutput::Supervise() {
  std::vector<int16_t> scratch;
  std::unique_lock<std::mutex> lock(mMutex);
  while (!mStop) {
    for (Lane& lane : mLanes) {
      if (!lane.mRunning && lane.mStarted) Wake(lane, lock);
    }
    const auto now = Clock::now();
    for (Lane& lane : mLanes) {
      if (!lane.mRunning) continue;
      if (lane.mDevice == 0 && !lane.mShared) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - lane.mClockStart).count();
        const uint64_t due = static_cast<uint64_t>(elapsed) * mMixer->OutputRate() / 1000000;
        if (due > lane.mRendered) {
          // After a long stall (a suspended machine) only the last second is played.
          const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - lane.mRendered, mMixer->OutputRate()));
          scratch.resize(frames * 2);
          lock.unlock();
          mMixer->Render(scratch.data(), frames, lane.mGroup);
          lock.lock();
          lane.mRendered = due;
        }
      }
      const VoiceGroup heard = lane.mDevice != 0 ? lane.mRenderGroup.load() : lane.mGroup;
      if (std::exchange(lane.mStarted, false) || mMixer->IsAnyVoicePlaying(heard)) {
        lane.mHeard = now;
      } else if (now - lane.mHeard >= mHold) {
        lane.mRunning = false;
        lane.mShared = false;
        // Closing waits for SDL's audio thread, whose callback must not wait for us.
        lock.unlock();
        CloseDevice(lane);
        lock.lock();
        lane.mRenderGroup = lane.mGroup;
      }
    }
    if (mStop) break;
    const auto wait = NextWait();
    const auto woken = [this] { return mStop || (!mLanes[0].mRunning && mLanes[0].mStarted) ||
                                       (!mLanes[1].mRunning && mLanes[1].mStarted); };
    if (wait == std::chrono::milliseconds::max()) {
      mWake.wait(lock, woken);
    } else {
      mWake.wait_for(lock, wait, woken);
    }
  }
  for (Lane& lane : mLanes) lane.mRunning = false;
  // A refused second device left SDL's error text in this thread's storage.
  SDL_TLSCleanup();
}

}  // namespace platform
