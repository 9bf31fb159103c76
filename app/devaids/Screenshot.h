#pragma once

// Screenshots: the screen as it was last drawn, written as the next free
// numbered PNG file "image<N>.png" in "_screenshots" below the per-user data
// folder.

#include <cstdint>
#include <string>

namespace Orvo {

class DDInterface;

// The largest N of the entries "image<N>.png" in folder (read as sscanf's
// "image%d.png" reads them, so "image7x.png" counts as 7 and a negative N
// never lowers the start 0), plus 1. folder ends with a separator.
int32_t NextScreenshotNumber(const std::string& folder);

// Writes a screenshot of the driver's draw surface. Does nothing at all (no
// folder either) without a driver or a draw surface. Returns the path of the
// written file, or "" when the screen could not be read or written.
std::string WriteScreenshot(DDInterface* driver, const std::string& dataFolder);

}  // namespace Orvo
