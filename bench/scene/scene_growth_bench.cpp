// How loading grows with the size of a hostile scene file: 1k, 10k and 100k
// siblings, attributes on one object, and levels of nesting, each loaded
// from a loose file into a tree and freed, in processor time. Each benchmark
// times the three sizes in turn in the same run and reports the medians' ratios:
// "x10_small" is load(10k) / load(1k), "x10_large" load(100k) / load(10k).
// Linear growth gives about 10; square growth would give 100.
//
// Levels: a chain deeper than a scene may be is refused at its 256th level
// whatever its length ("levels_one_chain", flat), so the depth that loads is
// measured as chains of 200 levels side by side ("levels_in_chains").
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "scene/files/AnimationContainer.h"

namespace {

namespace fs = std::filesystem;

enum class Shape { kSiblings, kAttributes, kLevelsOneChain, kLevelsInChains };

std::string MakeFile(Shape shape, int n) {
  std::string xml = "<body>\n";
  char line[96];
  switch (shape) {
    case Shape::kSiblings:
      xml += "<object id=\"root\"><childs>\n";
      for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "<object type=\"sprite\" id=\"s%d\" _iLayer=\"%d\"/>\n", i, i % 7);
        xml += line;
      }
      xml += "</childs></object>\n";
      break;
    case Shape::kAttributes:
      xml += "<object id=\"root\"";
      for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, " _p%d=\"%d\"", i, i);
        xml += line;
      }
      xml += "/>\n";
      break;
    case Shape::kLevelsOneChain:
    case Shape::kLevelsInChains: {
      const int chain = shape == Shape::kLevelsOneChain ? n : 200;
      xml += "<object id=\"root\"><childs>\n";
      for (int done = 0; done < n; done += chain) {
        const int depth = std::min(chain, n - done);
        for (int i = 0; i < depth; ++i) {
          std::snprintf(line, sizeof line, "<object id=\"l%d\"><childs>\n", done + i);
          xml += line;
        }
        for (int i = 0; i < depth; ++i) xml += "</childs></object>";
        xml += "\n";
      }
      xml += "</childs></object>\n";
      break;
    }
  }
  return xml + "</body>\n";
}

// A private folder holding data\<shape>_<n>.xml for every size, made once.
class GrowthFiles {
 public:
  GrowthFiles() {
    mFolder = fs::temp_directory_path() / ("silva_bench_growth_" + std::to_string(std::random_device{}()));
    fs::create_directories(mFolder / "data");
    for (Shape shape : {Shape::kSiblings, Shape::kAttributes, Shape::kLevelsOneChain, Shape::kLevelsInChains}) {
      for (int n : {1000, 10000, 100000}) {
        std::ofstream(mFolder / "data" / (Name(shape, n) + ".xml"), std::ios::binary) << MakeFile(shape, n);
      }
    }
    mSaved = fs::current_path();
    fs::current_path(mFolder);
  }
  ~GrowthFiles() {
    fs::current_path(mSaved);
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
  }
  static std::string Name(Shape shape, int n) {
    return "growth_" + std::to_string(static_cast<int>(shape)) + "_" + std::to_string(n);
  }

 private:
  fs::path mFolder;
  fs::path mSaved;
};

GrowthFiles& Files() {
  static GrowthFiles files;
  return files;
}

// Processor time of this thread: on a busy machine wall time measures the
// neighbours as much as the load.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double LoadSeconds(Shape shape, int n) {
  Files();
  const double start = CpuSeconds();
  {
    Orvo::AnimationContainer container;
    container.Load(GrowthFiles::Name(shape, n), nullptr);
    benchmark::DoNotOptimize(container.GetRoot().ChildCount());
  }
  return CpuSeconds() - start;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void BM_LoadGrowth(benchmark::State& state, Shape shape) {
  std::vector<double> small, middle, large;
  for (auto _ : state) {
    small.push_back(LoadSeconds(shape, 1000));
    middle.push_back(LoadSeconds(shape, 10000));
    large.push_back(LoadSeconds(shape, 100000));
  }
  const double s = Median(small), m = Median(middle), l = Median(large);
  state.counters["cpu_ms_1k"] = s * 1e3;
  state.counters["cpu_ms_10k"] = m * 1e3;
  state.counters["cpu_ms_100k"] = l * 1e3;
  state.counters["x10_small"] = m / s;
  state.counters["x10_large"] = l / m;
}

}  // namespace

BENCHMARK_CAPTURE(BM_LoadGrowth, siblings, Shape::kSiblings)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadGrowth, attributes, Shape::kAttributes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadGrowth, levels_one_chain, Shape::kLevelsOneChain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadGrowth, levels_in_chains, Shape::kLevelsInChains)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
