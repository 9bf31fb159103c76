#pragma once

// A recorded demo made to play on another drawing path or in a wider
// window: the benchmark replays one play-through everywhere.

#include <filesystem>
#include <string>

namespace Orvo::bench {

// Copies the demo file `from` to `to` with its first stored "Is3D" read
// answering threeD, and every pointer position and move across stretched by
// xScale (a 1280-wide window shows the 1024-wide scene stretched by 1.25).
// False, with the reason in error, when the file cannot be read or written.
bool WriteDemoVariant(const std::filesystem::path& from, const std::filesystem::path& to, bool threeD, double xScale,
                      std::string& error);

}  // namespace Orvo::bench
