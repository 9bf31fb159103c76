#include "platform/system/ProcessMemory.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <string>
#include <vector>

namespace platform {

size_t PinLoadedLibraries() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        // The program itself and the kernel's vDSO have no file to open.
        if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
        return 0;
      },
      &paths);
  size_t pinned = 0;
  for (const std::string& path : paths) {
    // NOLOAD finds the loaded copy without loading anything; NODELETE keeps
    // it past every dlclose. The extra reference this takes is never given
    // back, on purpose.
    if (dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr) ++pinned;
  }
  return pinned;
}

void KeepFreedMemory() {
  // glibc's dynamic thresholds move with the sizes freed, and a frame's
  // blocks freed at the top of the heap were trimmed away and faulted in
  // again on the next frame. Fixed thresholds keep them; 32 MiB of free
  // space at the top of the heap is many frames' worth, and bounds what an
  // idle process holds on to.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
}

}  // namespace platform
