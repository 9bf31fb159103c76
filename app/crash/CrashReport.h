#pragma once

// The crash report: the text that "crash.txt" holds and the crash window
// shows. Building it allocates nothing, so it runs inside the fatal-signal
// handler.

#include <cstdint>
#include <string_view>

#include "app/crash/CrashText.h"
#include "platform/system/Signals.h"

namespace Orvo {

class CrashServices;

// The name of an exception code, or null for a code without one.
const char* CrashExceptionName(std::uint32_t code);
// The exception code that stands for a fatal signal; a signal of no listed
// kind is reported with its own number.
std::uint32_t CrashExceptionCode(const platform::FatalSignalInfo& info);

// Everything the report needs besides the signal: computed before the crash.
struct CrashReportEnvironment {
  const char* systemVersion = "";  // uname text
  const char* mediaVersion = "";   // "SDL Ver: " line value, with an application
  CrashServices* app = nullptr;
};

// Builds the report and the error title ("Exception at 0001:00001234").
// useUnwinder picks the unwinder walk, falling back to the frame-pointer walk
// when it finds nothing.
void BuildCrashReport(const platform::FatalSignalInfo& info, const CrashReportEnvironment& env, bool useUnwinder,
                      CrashText& report, CrashText& title);

// Hexadecimal digits without prefix; false at the first other character.
// The empty text gives true and 0.
bool ParseHexString(std::string_view text, std::uint32_t& value);

}  // namespace Orvo
