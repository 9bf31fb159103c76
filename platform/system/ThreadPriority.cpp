#include "platform/system/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

thread_local ThreadPriority tCurrent = ThreadPriority::Normal;

int NiceValue(ThreadPriority p) {
  switch (p) {
    case ThreadPriority::Lowest: return 10;
    case ThreadPriority::BelowNormal: return 5;
    case ThreadPriority::Normal: return 0;
    case ThreadPriority::AboveNormal: return -5;
    case ThreadPriority::Highest: return -10;
  }
  return 0;
}

}  // namespace

bool SetCurrentThreadPriority(ThreadPriority priority) {
  // On Linux the nice value belongs to the thread when given its thread id.
  const id_t tid = static_cast<id_t>(syscall(SYS_gettid));
  if (setpriority(PRIO_PROCESS, tid, NiceValue(priority)) != 0) return false;
  tCurrent = priority;
  return true;
}

ThreadPriority GetCurrentThreadPriority() { return tCurrent; }

}  // namespace platform
