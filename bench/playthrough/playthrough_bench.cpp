// A whole play-through of the demo content: the recorded demo replayed at
// fast forward (updates back to back, a frame drawn once a second) through
// the program's own start into the game screen, on the dummy display and
// sound drivers. Reports the processor time of one update ("cpu_us_per_update",
// the main loop's time divided by the updates it ran; an update must fit
// in its 10 ms step) and the process's peak resident memory ("peak_rss_mb").
//   bench_playthrough [--content=<demo folder>]   (default: demo)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "tests/playthrough/PlaythroughReplay.h"

namespace {

std::filesystem::path gContent = "demo";

void BM_Playthrough(benchmark::State& state) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("silva_bench_playthrough_" + std::to_string(getpid()));
  for (auto _ : state) {
    const Orvo::playthrough::ReplayOutcome outcome = Orvo::playthrough::ReplayPlaythrough(gContent, home);
    if (!outcome.started || outcome.updates <= 0) {
      state.SkipWithError("the replay did not run: is the content folder right?");
      return;
    }
    state.counters["updates"] = outcome.updates;
    state.counters["cpu_us_per_update"] = outcome.cpuSeconds * 1e6 / outcome.updates;
    state.counters["step_share_cpu"] = outcome.cpuSeconds / outcome.updates / 0.01;
  }
  state.counters["peak_rss_mb"] = static_cast<double>(Orvo::playthrough::PeakRssKb()) / 1024.0;
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}
// One replay is a run of about 18 seconds of game time.
BENCHMARK(BM_Playthrough)->Iterations(1)->Unit(benchmark::kMillisecond);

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
