// The play-throughs of the demo content, replayed in this process.
//
// BM_Playthrough replays the recorded play-through of the whole game
// (demo/playthrough.dmo: the front end, the story, every room of the hub,
// the credits) at fast forward (updates back to back, a frame drawn once a
// second) on the dummy display and sound drivers, as the program starts it:
// the processor time from one update to the next, all threads ("cpu" per
// update: median "cpu_us_median" and 99th percentile "cpu_us_p99"; an update
// must fit in its 10 ms step), the main loop's time per update
// ("cpu_us_per_update") and the process's peak resident memory
// ("peak_rss_mb").
//
// The device rows replay the developers' walk through the first two
// locations (demo/intro_walk.dmo, -playlocation) in real time, as a player
// sees it, once on each drawing path (the 2D surface, the software 3D
// device, and the OpenGL one when the process has a display) and in a
// 1024x768 and a 1280x768 window. The demo's stored "Is3D" is set for the
// path, and for the wide window its pointer positions are stretched as the
// scene is, so every row plays the same game. Each reports the CPU of all
// the program's threads (a driver's included) per frame drawn
// ("cpu_ms_per_frame") and as a share of one core ("core_share"), frames
// drawn, and whether the replay reached the demo's end ("finished").
// Without a display they run on the dummy video driver; with one
// (xvfb-run -a build/release/bench_playthrough) in a real window.
//   bench_playthrough [--content=<demo folder>]   (default: demo)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench/playthrough/DemoVariant.h"
#include "tests/playthrough/GameReplay.h"
#include "tests/playthrough/PlaythroughReplay.h"

namespace {

using namespace Orvo;

std::filesystem::path gContent = "demo";

std::filesystem::path PrivateFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("silva_bench_playthrough_" + name + "_" + std::to_string(getpid()));
}

// The value below which the share q of the sorted samples lies.
double Percentile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const size_t index = std::min(samples.size() - 1, static_cast<size_t>(q * static_cast<double>(samples.size())));
  return samples[index];
}

void BM_Playthrough(benchmark::State& state) {
  const std::filesystem::path home = PrivateFolder("fast");
  for (auto _ : state) {
    const playthrough::GameReplayOutcome outcome =
        playthrough::ReplayGame(gContent, home, std::filesystem::absolute(gContent) / "playthrough.dmo", true);
    if (!outcome.started || outcome.updates <= 0) {
      state.SkipWithError("the replay did not run: is the content folder right?");
      return;
    }
    state.counters["updates"] = outcome.updates;
    state.counters["finished"] = outcome.updates == outcome.demoLength ? 1 : 0;
    state.counters["cpu_us_per_update"] = outcome.cpuSeconds * 1e6 / outcome.updates;
    state.counters["cpu_us_median"] = Percentile(outcome.updateCpu, 0.5) * 1e6;
    state.counters["cpu_us_p99"] = Percentile(outcome.updateCpu, 0.99) * 1e6;
    state.counters["cpu_s_total"] = outcome.cpuSeconds;
  }
  state.counters["peak_rss_mb"] = static_cast<double>(playthrough::PeakRssKb()) / 1024.0;
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}
// One replay plays the whole game: some fifteen minutes of game time.
BENCHMARK(BM_Playthrough)->Iterations(1)->Unit(benchmark::kMillisecond);

enum class Path { kSurface2D, kSoft3D, kOpenGl };

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// One real-time replay on the path in a window of the width.
void DeviceRow(benchmark::State& state, Path path, int32_t width) {
  if (path == Path::kOpenGl && !HasDisplay()) {
    state.SkipWithError("no display: the OpenGL device needs one (xvfb-run -a ...)");
    return;
  }
  const std::string name = std::to_string(static_cast<int>(path)) + "_" + std::to_string(width);
  const std::filesystem::path home = PrivateFolder(name);
  const std::filesystem::path demo = PrivateFolder(name + "_demo").string() + ".dmo";
  std::string error;
  if (!bench::WriteDemoVariant(std::filesystem::absolute(gContent) / "intro_walk.dmo", demo,
                               path != Path::kSurface2D, width / 1024.0, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  playthrough::ReplayOptions options;
  options.fastForward = false;
  options.dummyVideo = !HasDisplay();
  options.width = width;
  if (path == Path::kSoft3D) options.switches = "-device3d=software";
  if (path == Path::kOpenGl) options.switches = "-device3d=opengl";
  for (auto _ : state) {
    const playthrough::ReplayOutcome outcome = playthrough::ReplayDemo(gContent, home, demo, false, {}, options);
    if (!outcome.started || outcome.frames <= 0) {
      state.SkipWithError("the replay did not run: is the content folder right?");
      break;
    }
    if (outcome.threeD != (path != Path::kSurface2D)) {
      state.SkipWithError("the replay did not draw on the path asked for");
      break;
    }
    state.counters["frames"] = outcome.frames;
    state.counters["cpu_ms_per_frame"] = outcome.cpuSeconds * 1e3 / outcome.frames;
    state.counters["core_share"] = outcome.cpuSeconds / outcome.wallSeconds;
    state.counters["window_width"] = outcome.width;
    state.counters["finished"] = outcome.updates >= outcome.demoLength ? 1 : 0;
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  std::filesystem::remove(demo, ignored);
}

void BM_Surface2D_1024(benchmark::State& s) { DeviceRow(s, Path::kSurface2D, 1024); }
void BM_Surface2D_1280(benchmark::State& s) { DeviceRow(s, Path::kSurface2D, 1280); }
void BM_Soft3D_1024(benchmark::State& s) { DeviceRow(s, Path::kSoft3D, 1024); }
void BM_Soft3D_1280(benchmark::State& s) { DeviceRow(s, Path::kSoft3D, 1280); }
void BM_OpenGl_1024(benchmark::State& s) { DeviceRow(s, Path::kOpenGl, 1024); }
void BM_OpenGl_1280(benchmark::State& s) { DeviceRow(s, Path::kOpenGl, 1280); }
BENCHMARK(BM_Surface2D_1024)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surface2D_1280)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soft3D_1024)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soft3D_1280)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGl_1024)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGl_1280)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--content=", 10) == 0) gContent = argv[i] + 10;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
