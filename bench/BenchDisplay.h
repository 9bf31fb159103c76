#pragma once

// What the frame and particle benchmarks share: display services that ask for
// the OpenGL device, CPU clocks, the particle picture, and a main that runs
// every benchmark with the median reporter and then prints the program's own
// ratio table.

#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/MedianReporter.h"
#include "tests/render/display/display_fixture.h"

namespace bench {

// A particle: an opaque glow of the given green and blue (red full) that fades
// to black at its rim.
inline std::vector<uint32_t> GlowPicture(int size, double green, double blue) {
  std::vector<uint32_t> t(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
      const double k = std::fmax(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / (size / 2.0));
      const auto c = [&](double v) { return static_cast<uint32_t>(v * k); };
      t[static_cast<size_t>(y * size + x)] = 0xFF000000u | c(255) << 16 | c(green) << 8 | c(blue);
    }
  return t;
}

class GlBenchServices : public Orvo::test::FakeDisplayServices {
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
