#pragma once

// Symbolic names of DirectDraw, Direct3D and DirectSound result codes, for
// error texts of the form "step: name". The display and sound layers report
// their failures with these names so that messages and logs read as they
// always have.

#include <cstdint>
#include <string>

namespace Orvo {

// The code's name ("DDERR_SURFACELOST"), or its lower-case hexadecimal digits
// when it has none ("8876ffff", "0").
std::string DirectXErrorName(uint32_t code);

// One entry of the name table, in ascending order of code.
struct DirectXErrorEntry {
  uint32_t code;
  const char* name;
};
const DirectXErrorEntry* DirectXErrorTable(size_t* count);

}  // namespace Orvo
