/*
 * Holds one process-wide FontHost pointer, not owned and null until it is set.
 */
#include "render/font/FontHost.h"

#include <atomic>

namespace Orvo {

namespace {
std::atomic<FontHost*> gFontHost{nullptr};
}  // namespace

FontHost* GetFontHost() { return gFontHost.load(); }

void SetFontHost(FontHost* host) { gFontHost.store(host); }

}  // namespace Orvo
