#pragma once

// Whether an OpenGL renderer draws on the processor instead of a graphics
// card, told by the name its driver gives. Mesa's llvmpipe, softpipe and
// swrast serve virtual machines, remote desktops and X servers in memory:
// there the driver's own threads spend more per frame than drawing in
// software does, so the presenter and the 3D path both avoid them.

#include <string_view>

namespace platform {

bool IsProcessorRenderer(std::string_view rendererName);

}  // namespace platform
