#pragma once
// The size a recording was drawn at, which its replay draws at too: the
// pointer's positions in the stream are pixels of that picture.
#include <cstdint>

namespace Orvo {

// True for the sizes the screen modes draw at: the one they choose for a
// desktop of that very shape. Any other size would lay the screens out in a
// way no recording was made in.
bool IsReplayableDrawSize(int32_t width, int32_t height);

}  // namespace Orvo
