/*
 * Holds the process-wide host pointer; a thread that loads it also sees what was written before it
 * was stored.
 */
#include "render/image/ImageHost.h"

#include <atomic>

namespace Orvo {

namespace {
std::atomic<ImageHost*> gImageHost{nullptr};
}  // namespace

ImageHost* GetImageHost() { return gImageHost.load(std::memory_order_acquire); }

void SetImageHost(ImageHost* host) { gImageHost.store(host, std::memory_order_release); }

}  // namespace Orvo
