/*
 * Looks for the names of software rasterisers anywhere in the renderer string, with case
 * significant.
 */
#include "platform/gl/ProcessorRenderer.h"

namespace platform {

bool IsProcessorRenderer(std::string_view rendererName) {
  for (std::string_view emulated : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (rendererName.find(emulated) != std::string_view::npos) return true;
  return false;
}

}  // namespace platform
