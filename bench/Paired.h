#pragma once

// Two draws timed turn about in one loop, each call on its own clock
// reading: on a shared machine the load of the moment falls on both alike,
// where two benchmarks run one after the other can meet different loads.
// The counters give each draw's median time per call (microseconds) and the
// ratio of the medians, first to second.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double ClockMicroseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Each iteration draws both, the first one first on even iterations and
// second on odd ones; prepare() runs untimed before each draw (a frame put
// back). clock: CLOCK_PROCESS_CPUTIME_ID where drawing may use other
// threads, CLOCK_THREAD_CPUTIME_ID otherwise.
template <class First, class Second, class Prepare>
void TimePaired(benchmark::State& state, First first, Second second, Prepare prepare, const char* firstName,
                const char* secondName, clockid_t clock) {
  std::vector<double> a, b;
  bool firstLeads = true;
  const auto timed = [clock, &prepare](auto& draw) {
    prepare();
    const double t0 = ClockMicroseconds(clock);
    draw();
    return ClockMicroseconds(clock) - t0;
  };
  for (auto _ : state) {
    if (firstLeads) {
      a.push_back(timed(first));
      b.push_back(timed(second));
    } else {
      b.push_back(timed(second));
      a.push_back(timed(first));
    }
    firstLeads = !firstLeads;
  }
  const double ma = Median(a), mb = Median(b);
  state.counters[firstName] = ma;
  state.counters[secondName] = mb;
  state.counters["ratio"] = mb > 0 ? ma / mb : 0.0;
}

}  // namespace bench
