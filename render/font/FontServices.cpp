/*
 * Keeps the process-wide FontServices pointer that ImageFont falls back on when given none.
 */
#include "render/font/FontServices.h"

#include <atomic>

namespace Orvo {

namespace {
std::atomic<FontServices*> gFontServices{nullptr};
}  // namespace

FontServices* GetFontServices() { return gFontServices.load(); }

void SetFontServices(FontServices* services) { gFontServices.store(services); }

}  // namespace Orvo
