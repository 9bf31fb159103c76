#pragma once

// Scheduling priority of the calling thread, best effort. Threads themselves
// are std::thread; this only nudges the scheduler. Raising a priority above
// normal usually needs privileges that a desktop user lacks: then the call
// fails and the thread keeps running at its current priority.

namespace platform {

enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

// True when the scheduler accepted the change.
bool SetCurrentThreadPriority(ThreadPriority priority);
// The last priority set on this thread through SetCurrentThreadPriority and
// accepted; Normal when none was.
ThreadPriority GetCurrentThreadPriority();

}  // namespace platform
