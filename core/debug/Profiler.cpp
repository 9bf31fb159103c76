/*
 * Times named sections in two steps. Record appends stamped begin and end events to gEvents, and
 * ProfilerFlush later replays them in order into gSections. ProfilerStop does the last flush and
 * converts ticks to milliseconds, so ProfilerReport has its figures only after a stop.
 */
#include "core/debug/Profiler.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "core/util/Format.h"
#include "core/util/Timing.h"

namespace Orvo {
namespace {

struct ProfilerEvent {
  const char* name;
  uint64_t stamp;
  bool begin;
};

// Running sums of one section; depth counts the begins still waiting for their end.
struct Section {
  uint64_t startStamp = 0;
  uint64_t totalTicks = 0;
  double totalMs = 0.0;
  double longest = 0.0;  // ticks until the stop, then milliseconds
  int32_t depth = 0;
  int32_t calls = 0;
};

// Folds only the letters A to Z, so "Draw" and "draw" share one section, listed under the spelling
// that was flushed first.
struct NoCaseLess {
  static char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
  }
};

// Events are folded into sections when this many are waiting.
constexpr size_t kFlushThreshold = 4096;

bool gActive = false;
uint64_t gStartStamp = 0;
uint64_t gOverhead = 0;
double gTotalTime = 0.0;
std::vector<ProfilerEvent> gEvents;
std::map<std::string, Section, NoCaseLess> gSections;

void Record(const char* section, bool begin) {
  if (!gActive || section == nullptr) return;
  // Only the name's pointer is stored here; the text is first read when the events are flushed.
  gEvents.push_back(ProfilerEvent{section, ReadTickCounter(), begin});
  if (gEvents.size() >= kFlushThreshold) ProfilerFlush();
}

}  // namespace

void ProfilerStart() {
  gSections.clear();
  gEvents.clear();
  gOverhead = 0;
  gActive = true;
  // Read last, so that clearing the old data is not counted.
  gStartStamp = ReadTickCounter();
}

void ProfilerFlush() {
  const uint64_t c0 = ReadTickCounter();
  for (const ProfilerEvent& e : gEvents) {
    if (e.begin) {
      Section& s = gSections[e.name];
      s.calls += 1;
      // Only the outermost begin sets the start. With begins at 100 and 150 and ends at 180 and
      // 300, depth goes 1, 2, 1, 0: one span of 200 ticks is added, but two calls are counted.
      if (s.depth++ == 0) s.startStamp = e.stamp;
    } else {
      const auto it = gSections.find(e.name);
      // An end whose section never began is dropped; sections are created by a begin only, so
      // calls is at least 1 when the report divides by it.
      if (it == gSections.end()) continue;
      Section& s = it->second;
      if (--s.depth == 0) {
        const uint64_t d = e.stamp - s.startStamp;
        s.totalTicks += d;
        if (static_cast<double>(d) > s.longest) s.longest = static_cast<double>(d);
      }
    }
  }
  gEvents.clear();
  gOverhead += ReadTickCounter() - c0;
}

void ProfilerStop() {
  if (!gActive) return;  // a second stop would scale the times again
  const uint64_t t = ReadTickCounter();
  ProfilerFlush();
  gActive = false;
  const double rate = static_cast<double>(GetTickRate());
  gTotalTime = static_cast<double>(static_cast<int64_t>(t - gOverhead - gStartStamp)) * 1000.0 / rate;
  for (auto& entry : gSections) {
    Section& s = entry.second;
    s.totalMs = static_cast<double>(s.totalTicks) * 1000.0 / rate;
    // Converted in place: at 10,000,000 ticks a second, 50,000 ticks become 5 ms.
    s.longest = s.longest * 1000.0 / rate;
  }
}

bool IsProfilerActive() { return gActive; }

std::string ProfilerReport() {
  std::string report = FormatString("Total Time: %.2f\n", gTotalTime);
  for (const auto& [name, s] : gSections) {
    report += FormatString("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name, s.calls,
                           s.totalMs / gTotalTime * 100.0, s.totalMs, s.totalMs / s.calls, s.longest);
  }
  return report;
}

void ProfilerBegin(const char* section) { Record(section, true); }
void ProfilerEnd(const char* section) { Record(section, false); }

}  // namespace Orvo
