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

// Without a device the clock renders in steps of this length.
constexpr std::chrono::milliseconds kClockPeriod{10};
// With a device, how often the output looks whether the mixer went quiet: a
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

void FillFromMixer(void* userdata, Uint8* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(userdata);
  mixer->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
}

}  // namespace

AudioOutput::AudioOutput(std::shared_ptr<AudioMixer> mixer, std::chrono::milliseconds hold)
    : mMixer(std::move(mixer)), mHold(hold) {
  HeldStderr held;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    mSubsystemStarted = true;
    mUsesDevice = OpenDevice();
  }
  PassOnHeldLines(held.Release(), mUsesDevice);
  mRunning = true;
  mMixer->SetStartListener([this] {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mStarted = true;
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
  CloseDevice();
  if (mSubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::IsRunning() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mRunning;
}

bool AudioOutput::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(mMixer->OutputRate());
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = FillFromMixer;
  want.userdata = mMixer.get();
  SDL_AudioSpec have{};
  mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (mDevice == 0) return false;
  SDL_PauseAudioDevice(mDevice, 0);
  return true;
}

void AudioOutput::CloseDevice() {
  if (mDevice == 0) return;
  SDL_CloseAudioDevice(mDevice);
  mDevice = 0;
}

void AudioOutput::Supervise() {
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    RunUntilQuiet(lock);
    mRunning = false;
    if (mStop) return;
    // Closing waits for SDL's audio thread, whose callback must not wait for us.
    lock.unlock();
    CloseDevice();
    lock.lock();
    mWake.wait(lock, [this] { return mStop || mStarted; });
    if (mStop) return;
    if (mUsesDevice) {
      lock.unlock();
      HeldStderr held;
      const bool opened = OpenDevice();
      PassOnHeldLines(held.Release(), opened);
      lock.lock();
      // A device that went away: keep time without one.
      if (!opened) mUsesDevice = false;
    }
    mRunning = true;
  }
}

void AudioOutput::RunUntilQuiet(std::unique_lock<std::mutex>& lock) {
  using Clock = std::chrono::steady_clock;
  const uint32_t rate = mMixer->OutputRate();
  std::vector<int16_t> scratch;
  const auto start = Clock::now();
  auto heard = start;
  uint64_t rendered = 0;
  const auto quietPoll = std::clamp<std::chrono::milliseconds>(mHold / 4, kQuietPollMin, kQuietPollMax);
  while (!mStop) {
    mWake.wait_for(lock, mDevice != 0 ? quietPoll : kClockPeriod, [this] { return mStop; });
    if (mStop) return;
    const auto now = Clock::now();
    if (mDevice == 0) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
      const uint64_t due = static_cast<uint64_t>(elapsed) * rate / 1000000;
      if (due > rendered) {
        // After a long stall (a suspended machine) only the last second is played.
        const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - rendered, rate));
        scratch.resize(frames * 2);
        lock.unlock();
        mMixer->Render(scratch.data(), frames);
        lock.lock();
        rendered = due;
      }
    }
    if (std::exchange(mStarted, false) || mMixer->IsAnyVoicePlaying()) {
      heard = now;
    } else if (now - heard >= mHold) {
      return;
    }
  }
}

}  // namespace platform
