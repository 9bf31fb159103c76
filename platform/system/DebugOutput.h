#pragma once

// Diagnostics for developers. They go to stderr only when the environment
// variable SILVAQUEN_DEBUG is set to something other than "" or "0";
// otherwise they are dropped. No line end is added.

namespace platform {

bool DebugOutputEnabled();
void DebugOutput(const char* text);

}  // namespace platform
