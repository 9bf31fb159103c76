#pragma once

// A named-section profiler for developers. Sections are marked with
// ProfilerBegin/ProfilerEnd (or ProfileScope); recording only appends to a
// list, which is sorted into sections when flushed, and the time spent
// flushing is left out of the total. Sections are keyed case-insensitively
// and reported in alphabetical order. Main thread only.

#include <string>

namespace Orvo {

// Clears all sections and starts counting.
void ProfilerStart();
// Stops counting and turns the sections' times into milliseconds; does
// nothing when the profiler is not running.
void ProfilerStop();
bool IsProfilerActive();
// Folds the recorded events into their sections.
void ProfilerFlush();
// "Total Time: ..." and one line per section.
std::string ProfilerReport();

// Marks a section; ignored while the profiler is off. The name must outlive
// the profiling run (a string literal).
void ProfilerBegin(const char* section);
void ProfilerEnd(const char* section);

class ProfileScope {
 public:
  explicit ProfileScope(const char* section) : mSection(section) { ProfilerBegin(section); }
  ~ProfileScope() { ProfilerEnd(mSection); }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  const char* mSection;
};

}  // namespace Orvo
