#pragma once

// The memory-leak report: a table of outstanding allocations and
// "mem_leaks.txt", written at exit when the report is switched on. Builds
// that track allocations add and remove records; nothing does by default, so
// the table stays empty and the report stays off.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/system/CriticalSection.h"

namespace Orvo {

struct LeakRecord {
  int32_t size = 0;
  char file[128] = {};
  int32_t line = 0;
};

// Keyed and reported by block address, ascending. Guarded by gLeakLock.
extern std::map<uintptr_t, LeakRecord> gLeakTable;
extern platform::CriticalSection gLeakLock;
// True from static initialisation until the table's clean-up at exit.
extern bool gLeakLockReady;
// Asks for the report at exit; off by default.
extern bool gLeakReportEnabled;

void AddLeakRecord(const void* block, int32_t size, const char* file, int32_t line);
void RemoveLeakRecord(const void* block);

// Writes "mem_leaks.txt" in the current folder.
void WriteMemoryLeakReport();
// The same report into another file.
void WriteMemoryLeakReportTo(const std::string& path);

}  // namespace Orvo
