#pragma once

// Two process-wide settings for the graphics driver's sake. The driver's
// libraries are kept mapped until the process ends, so the leak checker,
// which runs at exit, can still name the library of every allocation (an
// unloaded one shows as an unknown module that no suppression matches). And
// memory the C library frees stays with the process for reuse: a software
// OpenGL driver allocates and frees about a megabyte per frame, and handing
// it back to the system each time made every frame fault it in again.

#include <cstddef>

namespace platform {

// Marks every shared library loaded now as never to be unloaded; returns how
// many it marked. Libraries loaded later are not affected: call it again
// after they are.
size_t PinLoadedLibraries();

// From now on freed memory is kept for reuse instead of being returned to the
// system, and blocks below 32 MiB come from the reused heap. Idempotent.
void KeepFreedMemory();

}  // namespace platform
