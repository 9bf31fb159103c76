#pragma once

// platform/: the one seam between the program and the machine. Nothing else
// includes an SDL or operating-system header; if you port the program, start
// here. Each service is small and written from what the program needs of it:
//
//   Paths.h            game paths ('\\', any letter case) to paths on disk;
//                      XDG per-user folders; the application data folder
//   SettingsStore.h    per-user settings tree in place of the registry
//   Clock.h            wrapping millisecond tick, high-resolution counter,
//                      sleeping; FakeClock.h lets tests drive time
//   CriticalSection.h  the recursive lock and ScopedLock
//   ThreadPriority.h   best-effort scheduling priority (threads are std::thread)
//   DebugOutput.h      developer diagnostics on stderr when SILVAQUEN_DEBUG is set
//   Cp1252.h           the Windows-1252 text codec
//
// Window, audio, sockets, signals and processes have headers of their own here.
// Numbers that reach files are formatted and parsed independently of the
// user's locale.

#include "platform/system/Clock.h"
#include "platform/system/CriticalSection.h"
#include "platform/system/DebugOutput.h"
#include "platform/files/Paths.h"
#include "platform/files/SettingsStore.h"
#include "platform/system/ThreadPriority.h"
