#pragma once

// What the frame and particle benchmarks share: a display host that asks for
// the OpenGL device, CPU clocks, and a main that runs every benchmark with the
// median reporter and then prints the program's own ratio table.

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>

#include "bench/MedianReporter.h"
#include "tests/render/display/display_fixture.h"

namespace bench {

class GlBenchHost : public Orvo::test::FakeDisplayHost {
 public:
  Orvo::Device3DChoice GetDevice3DChoice() const override { return Orvo::Device3DChoice::kOpenGl; }
};

inline double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Without a display the SDL windows go to the dummy video driver.
inline int RunWithRatios(int argc, char** argv, void (*printRatios)(const MedianReporter&)) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
