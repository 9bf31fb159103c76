#pragma once

// The crash reporter's installation and what runs on a fatal signal: the
// report goes to "crash.txt" in the current folder (or, when that folder
// takes no file, in the per-user data folder), a running demo recording
// is ended and written, and a fresh process of the program shows the crash
// window (a window cannot be shown safely from inside the signal handler).
// When that process has ended, so does this one, with the signal.

#include <string>

namespace Orvo {

// The first argument of the process that shows the crash window.
inline constexpr const char* kCrashWindowSwitch = "-crashwindow";

// Installs the fatal-signal handler. With showWindow false the report is
// written and no window process is started (tests, headless tools).
void InstallCrashHandler(bool showWindow = true);
void RestoreCrashHandler();

// The setting that names the report server; the application reads it at
// start-up.
inline constexpr const char* kCrashReportHostSetting = "CrashReportHost";

// The report server ("host" or "host:port"); empty (the default) offers no
// upload. False, leaving it empty, for anything that is not such a host.
bool SetCrashReportHost(const std::string& host);
std::string GetCrashReportHost();

// Where "crash.txt" goes ("crash.txt" in the current folder by default).
void SetCrashReportPath(const std::string& path);
// Where it goes when that path takes no file (by default "crash.txt" in the
// per-user data folder); its folders are made when needed.
void SetCrashReportFallbackPath(const std::string& path);

// Raises a segmentation fault, for the "-crash" switch.
[[noreturn]] void ForceCrash();

}  // namespace Orvo
