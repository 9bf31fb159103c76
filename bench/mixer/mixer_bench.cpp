// CPU time to mix one second of 44.1 kHz stereo with 32 voices playing, as a
// fraction of real time (counter "realtime_fraction", printed with an SI
// prefix: "3m" is 0.003 of real time; below 1 keeps up).
//
// Then the menu's music as a 4-channel tracker module against an Ogg track
// of the demo, both mixed for the Ogg's length (10 s) through the music back
// end; the ratio module / Ogg is printed at the end. Run from the source
// folder: the tracks are read from demo/loc/music/.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/sound/music/BassMusicInterface.h"
#include "bench/BenchDisplay.h"
#include "bench/MedianReporter.h"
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

constexpr double kTrackSeconds = 10.0;  // the length of the demo's Ogg tracks

// Mixes the track from its start for kTrackSeconds, in device-sized blocks;
// the load is outside the timing.
void MixTrack(benchmark::State& state, const char* file) {
  auto mixer = std::make_shared<platform::AudioMixer>();
  constexpr size_t kBlock = 1024;
  std::vector<int16_t> out(kBlock * 2);
  const auto frames = static_cast<size_t>(kTrackSeconds * mixer->OutputRate());
  for (auto _ : state) {
    state.PauseTiming();
    Orvo::BassMusicInterface music(mixer);
    if (!music.LoadMusic(1, file)) {
      state.SkipWithError((std::string("cannot load ") + file + " (run from the source folder)").c_str());
      break;
    }
    music.PlayMusic(1, 0, false);
    state.ResumeTiming();
    for (size_t done = 0; done < frames; done += kBlock) {
      mixer->Render(out.data(), std::min(kBlock, frames - done));
    }
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_MixModule(benchmark::State& state) { MixTrack(state, "demo/loc/music/music-06.mod"); }
void BM_MixOgg(benchmark::State& state) { MixTrack(state, "demo/loc/music/menu.ogg"); }
BENCHMARK(BM_MixModule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixOgg)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::MedianReporter& r) {
  const double module = r.Get("BM_MixModule");
  const double ogg = r.Get("BM_MixOgg");
  std::printf("\n%.0f s of music mixed: 4-channel module %.2f ms, Ogg track %.2f ms (%.4f and %.4f of real time)\n",
              kTrackSeconds, module, ogg, module / (kTrackSeconds * 1000.0), ogg / (kTrackSeconds * 1000.0));
  std::printf("module / Ogg CPU ratio: %.2f\n", r.Ratio("BM_MixModule", "BM_MixOgg"));
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
