/*
 * Keeps a table of live blocks keyed by address and writes it out as a leak report, both to a file
 * and to the debug output. AddLeakRecord, RemoveLeakRecord and the report writer share gLeakTable
 * under gLeakLock and do nothing once gLeakLockReady is false. At exit a static object writes the
 * report if it was asked for, then clears that flag.
 */
#include "core/debug/LeakReport.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/util/Format.h"
#include "platform/system/DebugOutput.h"

namespace Orvo {

std::map<uintptr_t, LeakRecord> gLeakTable;
platform::CriticalSection gLeakLock;
bool gLeakLockReady = true;
bool gLeakReportEnabled = false;

namespace {

// The C library's asctime form, "Sun Sep 16 01:03:52 1973\n", spelled out so
// that it is the same in every locale.
std::string AsciiTime(const std::tm& t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // An index outside the name table falls back to its first entry, so a damaged date prints "Sun"
  // or "Jan" instead of reading past the array.
  const int day = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
  const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
  return FormatString("%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[day], kMonths[month], t.tm_mday, t.tm_hour,
                      t.tm_min, t.tm_sec, 1900 + t.tm_year);
}

void Emit(std::FILE* file, const std::string& text) {
  platform::DebugOutput(text.c_str());
  std::fputs(text.c_str(), file);
}

// Runs the report at exit, after everything that could still free blocks.
struct LeakTableCleanup {
  // Defined after the table and the lock in the same source, so it is destroyed before them and
  // the report can still use both. Clearing the flag then turns later adds and removes into
  // no-ops.
  ~LeakTableCleanup() {
    if (gLeakReportEnabled) WriteMemoryLeakReport();
    gLeakLockReady = false;
  }
} gLeakTableCleanup;

}  // namespace

void AddLeakRecord(const void* block, int32_t size, const char* file, int32_t line) {
  if (!gLeakLockReady) return;
  platform::ScopedLock lock(&gLeakLock);
  // An address that is already listed has its record overwritten, so each block counts once.
  LeakRecord& record = gLeakTable[reinterpret_cast<uintptr_t>(block)];
  record.size = size;
  // Cuts the path to 127 characters plus the terminator; a null name is stored as an empty one.
  std::snprintf(record.file, sizeof(record.file), "%s", file ? file : "");
  record.line = line;
}

void RemoveLeakRecord(const void* block) {
  if (!gLeakLockReady) return;
  platform::ScopedLock lock(&gLeakLock);
  gLeakTable.erase(reinterpret_cast<uintptr_t>(block));
}

void WriteMemoryLeakReportTo(const std::string& path) {
  if (!gLeakLockReady) return;
  platform::ScopedLock lock(&gLeakLock);
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return;

  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // AsciiTime ends its text with a line end and the format adds another, which leaves a blank line
  // below the header.
  const std::string header = FormatString("Memory Leak Report for %s\n", local ? AsciiTime(*local) : std::string("\n"));
  std::fputs(header.c_str(), file);
  platform::DebugOutput("\n");
  platform::DebugOutput(header.c_str());

  int64_t total = 0;
  for (const auto& [address, record] : gLeakTable) {
    Emit(file, FormatString("%s(%d) : Leak %d byte%s\n", record.file, record.line, record.size,
                            record.size > 1 ? "s" : ""));
    total += record.size;
  }
  Emit(file, std::string(59, '-') + "\n");
  // The kilobyte figure is rounded down: 3000 bytes print as 2KB.
  Emit(file, FormatString("Total Unfreed: %d bytes (%dKB)\n\n", static_cast<int32_t>(total),
                          static_cast<int32_t>(total / 1024)));
  std::fclose(file);
}

void WriteMemoryLeakReport() { WriteMemoryLeakReportTo("mem_leaks.txt"); }

}  // namespace Orvo
