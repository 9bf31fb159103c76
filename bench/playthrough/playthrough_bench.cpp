// A whole play-through of the demo content: the recorded demo replayed
// through the program's own start into the game screen, in this process.
//
// BM_Playthrough replays it at fast forward (updates back to back, a frame
// drawn once a second) on the dummy display and sound drivers, as the
// recording was made: the processor time of one update ("cpu_us_per_update",
// the main loop's time divided by the updates it ran; an update must fit in
// its 10 ms step) and the process's peak resident memory ("peak_rss_mb").
//
// The device rows replay it in real time, as a player sees it, once on each
// drawing path (the 2D surface, the software 3D device, and the OpenGL one
// when the process has a display) and in a 1024x768 and a 1280x768 window.
// The demo's stored "Is3D" is set for the path, and for the wide window its
// pointer positions are stretched as the scene is, so every row plays the
// same game. Each reports the CPU of all the program's threads (a driver's
// included) per frame drawn ("cpu_ms_per_frame") and as a share of one core
// ("core_share"), frames drawn, and whether the replay reached the demo's
// end ("finished"). Without a display they run on the dummy video driver;
// with one (xvfb-run -a build/release/bench_playthrough) in a real window.
//   bench_playthrough [--content=<demo folder>]   (default: demo)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench/playthrough/DemoVariant.h"
#include "tests/playthrough/PlaythroughReplay.h"

namespace {

using namespace Orvo;

std::filesystem::path gContent = "demo";

std::filesystem::path PrivateFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("silva_bench_playthrough_" + name + "_" + std::to_string(getpid()));
}

void BM_Playthrough(benchmark::State& state) {
  const std::filesystem::path home = PrivateFolder("fast");
  for (auto _ : state) {
    const playthrough::ReplayOutcome outcome = playthrough::ReplayPlaythrough(gContent, home);
    if (!outcome.started || outcome.updates <= 0) {
      state.SkipWithError("the replay did not run: is the content folder right?");
      return;
    }
    state.counters["updates"] = outcome.updates;
    state.counters["cpu_us_per_update"] = outcome.cpuSeconds * 1e6 / outcome.updates;
    state.counters["step_share_cpu"] = outcome.cpuSeconds / outcome.updates / 0.01;
  }
  state.counters["peak_rss_mb"] = static_cast<double>(playthrough::PeakRssKb()) / 1024.0;
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}
// One replay is a run of about 18 seconds of game time.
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
  if (!bench::WriteDemoVariant(std::filesystem::absolute(gContent) / "playthrough.dmo", demo,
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
