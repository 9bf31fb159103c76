// The string helpers on their frequent paths: short formatted texts (the
// stack buffer), narrowing of display texts, and the number parsers that read
// every numeric attribute of the scene files.
#include <benchmark/benchmark.h>

#include <string>

#include "core/util/StringUtils.h"

namespace {

void BM_FormatShort(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Orvo::FormatString("%s: %d x %d (%.2f)", "Display", 1024, 768, 1.333));
  }
}
BENCHMARK(BM_FormatShort);

void BM_FormatWideTemplate(benchmark::State& state) {
  const std::wstring templ = L"%d items left to find";
  for (auto _ : state) benchmark::DoNotOptimize(Orvo::FormatWide(templ, 12));
}
BENCHMARK(BM_FormatWideTemplate);

void BM_FormatLong(benchmark::State& state) {
  const std::string text(1000, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(Orvo::FormatString("%s", text));
}
BENCHMARK(BM_FormatLong);

void BM_WideToString(benchmark::State& state) {
  const std::wstring text(static_cast<size_t>(state.range(0)), L'x');
  for (auto _ : state) benchmark::DoNotOptimize(Orvo::WideToString(text));
}
BENCHMARK(BM_WideToString)->Arg(32)->Arg(20000);

void BM_ParseNumbers(benchmark::State& state) {
  const std::string i = "-12345";
  const std::string d = "123.456";
  for (auto _ : state) {
    int vi = 0;
    double vd = 0;
    benchmark::DoNotOptimize(Orvo::ParseInt(i, &vi));
    benchmark::DoNotOptimize(Orvo::ParseDouble(d, &vd));
  }
}
BENCHMARK(BM_ParseNumbers);

}  // namespace

BENCHMARK_MAIN();
