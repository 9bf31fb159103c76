// One frame of a warp grid over a 1024 x 768 image, stepped and drawn in
// software into a 1024 x 768 frame, beside a grid of 16 x 16 cells as scenes
// use: the largest grid a scene may ask for (kMaxCells x kMaxCells cells, two
// triangles each) and a smaller one. "cpu_ms_per_frame" is the grid's
// median frame in processor time (wall time follows the
// machine's load); the cap holds while the largest stays below 50 ms.
// "per_small_grid" is the ratio of the two frames' medians, measured in turn
// in the same run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "raster/Raster.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "sceneobjects/game/WarpGrid.h"

namespace {

using Orvo::WarpGrid;

struct WarpScene {
  explicit WarpScene(int32_t gridCells) : cells(gridCells) {
    Orvo::InitTriangleFillers();
    texture.Create(1024, 768);
    uint32_t* bits = texture.GetBits();
    for (int i = 0; i < 1024 * 768; ++i) bits[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    texture.BitsChanged();
    frame.Create(1024, 768);
    Orvo::SceneQuad quad;
    quad.SetCentered(1024.0f, 768.0f);
    Orvo::Matrix3x3 matrix;
    matrix.SetTranslation(512.0f, 384.0f);
    large.Build(&texture, quad, matrix, cells, cells, Orvo::gColorWhite);
    small.Build(&texture, quad, matrix, 16, 16, Orvo::gColorWhite);
  }
  static double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
  double FrameSeconds(WarpGrid& grid) {
    const double start = CpuSeconds();
    grid.Update(Orvo::gColorWhite, false);
    Orvo::Graphics g(&frame);
    grid.Draw(g, Orvo::gColorWhite);
    return CpuSeconds() - start;
  }
  int32_t cells;
  Orvo::MemoryImage texture;
  Orvo::MemoryImage frame;
  WarpGrid large{Orvo::WarpWaves()};
  WarpGrid small{Orvo::WarpWaves()};
};

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void BM_WarpFrame(benchmark::State& state) {
  WarpScene scene(static_cast<int32_t>(state.range(0)));
  std::vector<double> large, small;
  for (auto _ : state) {
    large.push_back(scene.FrameSeconds(scene.large));
    small.push_back(scene.FrameSeconds(scene.small));
  }
  state.counters["triangles"] = scene.large.GetTriangleCount();
  state.counters["cpu_ms_per_frame"] = Median(large) * 1e3;
  state.counters["cpu_ms_small_grid"] = Median(small) * 1e3;
  state.counters["per_small_grid"] = Median(large) / Median(small);
}

}  // namespace

BENCHMARK(BM_WarpFrame)->Arg(32)->Arg(WarpGrid::kMaxCells)->Unit(benchmark::kMillisecond)->Iterations(21);
