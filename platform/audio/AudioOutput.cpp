#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace platform {

namespace {

void FillFromMixer(void* userdata, Uint8* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(userdata);
  mixer->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
}

}  // namespace

AudioOutput::AudioOutput(std::shared_ptr<AudioMixer> mixer) : mMixer(std::move(mixer)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    mSubsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(mMixer->OutputRate());
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = FillFromMixer;
    want.userdata = mMixer.get();
    SDL_AudioSpec have{};
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice != 0) {
      SDL_PauseAudioDevice(mDevice, 0);
      return;
    }
  }
  mClock = std::thread([this] { RunClock(); });
}

AudioOutput::~AudioOutput() {
  if (mDevice != 0) {
    SDL_CloseAudioDevice(mDevice);
  }
  if (mClock.joinable()) {
    mStopClock = true;
    mClock.join();
  }
  if (mSubsystemStarted) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioOutput::RunClock() {
  using Clock = std::chrono::steady_clock;
  constexpr auto kPeriod = std::chrono::milliseconds(10);
  const uint32_t rate = mMixer->OutputRate();
  std::vector<int16_t> scratch;
  auto start = Clock::now();
  uint64_t rendered = 0;
  while (!mStopClock) {
    std::this_thread::sleep_for(kPeriod);
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    const uint64_t due = static_cast<uint64_t>(elapsed) * rate / 1000000;
    if (due > rendered) {
      // After a long stall (a suspended machine) only the last second is played.
      const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - rendered, rate));
      scratch.resize(frames * 2);
      mMixer->Render(scratch.data(), frames);
      rendered = due;
    }
  }
}

}  // namespace platform
