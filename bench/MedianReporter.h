#pragma once

// A console reporter that also keeps each benchmark's CPU time per iteration for
// the ratio tables the benchmark programs print at the end. With
// --benchmark_repetitions=N the median repetition counts: the machine is
// shared, and the median is the figure least moved by other work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      mSamples[name].push_back(r.GetAdjustedCPUTime());
      for (const auto& [counter, value] : r.counters) mCounters[name + ":" + counter].push_back(value.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Median time per iteration in the benchmark's unit, by name and
  // arguments ("BM_Parse/1"); 0 when it did not run.
  double Get(const std::string& name) const {
    auto it = mSamples.find(name);
    if (it == mSamples.end() || it->second.empty()) return 0.0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
  }
  // Median over the repetitions of a counter the benchmark set ("ratio"
  // of "BM_Paired/1"); 0 when it did not run.
  double GetCounter(const std::string& name, const std::string& counter) const {
    auto it = mCounters.find(name + ":" + counter);
    if (it == mCounters.end() || it->second.empty()) return 0.0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
  }
  // a / b, or 0 when either is missing.
  double Ratio(const std::string& a, const std::string& b) const {
    const double x = Get(a), y = Get(b);
    return x > 0 && y > 0 ? x / y : 0.0;
  }

 private:
  std::map<std::string, std::vector<double>> mSamples;
  std::map<std::string, std::vector<double>> mCounters;
};

}  // namespace bench
