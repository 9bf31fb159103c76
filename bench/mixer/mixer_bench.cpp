// CPU time to mix one second of 44.1 kHz stereo with 32 voices playing, as a
// fraction of real time (counter "realtime_fraction", printed with an SI
// prefix: "3m" is 0.003 of real time; below 1 keeps up).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"

namespace {

void MixOneSecondOf32Voices(benchmark::State& state) {
  platform::AudioMixer mixer;
  // Half mono 22050 Hz (resampled), half stereo 44100 Hz, as effects are.
  std::vector<std::unique_ptr<platform::AudioBuffer>> voices;
  for (int v = 0; v < 32; ++v) {
    const bool stereo = v % 2 == 1;
    const platform::PcmFormat format{static_cast<uint16_t>(stereo ? 2 : 1), stereo ? 44100u : 22050u, 16};
    std::vector<uint8_t> bytes(format.samplesPerSecond * format.BlockAlign() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto s = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.01 * (v + 1)));
      bytes[i] = static_cast<uint8_t>(s & 0xFF);
      bytes[i + 1] = static_cast<uint8_t>((s >> 8) & 0xFF);
    }
    auto buffer = mixer.CreateBuffer(format, std::move(bytes));
    buffer->SetVolume(-600 - v * 10);
    buffer->SetPan((v - 16) * 300);
    buffer->SetFrequency(format.samplesPerSecond + static_cast<uint32_t>(v * 37));
    buffer->Play(true);
    voices.push_back(std::move(buffer));
  }
  // Rendered in device-sized blocks, as the audio thread does.
  constexpr size_t kBlock = 1024;
  std::vector<int16_t> out(kBlock * 2);
  for (auto _ : state) {
    for (size_t done = 0; done < 44100; done += kBlock) {
      mixer.Render(out.data(), std::min<size_t>(kBlock, 44100 - done));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realtime_fraction"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MixOneSecondOf32Voices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
