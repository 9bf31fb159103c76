/*
 * Holds the process-wide services pointer, paired release and acquire, so a reader sees the object
 * as it was when installed.
 */
#include "render/image/ImageServices.h"

#include <atomic>

namespace Orvo {

namespace {
std::atomic<ImageServices*> gImageServices{nullptr};
}  // namespace

ImageServices* GetImageServices() { return gImageServices.load(std::memory_order_acquire); }

void SetImageServices(ImageServices* services) { gImageServices.store(services, std::memory_order_release); }

}  // namespace Orvo
