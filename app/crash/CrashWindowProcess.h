#pragma once

// The process that shows the crash window. The crashed process starts the
// program again with "-crashwindow" and key=value arguments; this reads the
// report it wrote, annotates it (demangled names, map file), rewrites it,
// and runs the crash window until the user closes it.

#include <string>
#include <vector>

#include "app/crash/CrashWindow.h"

namespace platform {
class CrashWindowPresenter;
}

namespace Orvo {

// The window's setup from the arguments after "-crashwindow"; the report
// file's path into reportPath. Reads and annotates the report and the file
// to attach.
CrashWindowSetup ReadCrashWindowArguments(const std::vector<std::string>& arguments,
                                          std::string& reportPath);

// The line told on the terminal when no window can be shown; an empty path
// means no report could be written.
std::string CrashReportNotice(const std::string& reportPath);

// main's branch for "-crashwindow": returns the exit code.
int RunCrashWindowProcess(int argc, char** argv);
// The same on the given window.
int RunCrashWindowProcess(int argc, char** argv, platform::CrashWindowPresenter& presenter);

}  // namespace Orvo
