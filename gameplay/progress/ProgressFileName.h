#pragma once

// A player's name as the name of a file in the save folder. Letters, digits,
// blanks, '-' and '_' stay as they are ("Anna" -> "Anna.dat"); every other
// character, '%' itself included, becomes '%' and four hex digits of its
// code (characters beyond 0xFFFF: '%+' and eight digits; a surrogate
// without its partner, from an edited players file, has its own code, not
// U+FFFD's); the empty name is "%". So no name yields a separator, a control
// character, "." or "..", and two different names never share a file.
//
// A file name has room for 255 bytes. A name whose mapping would pass
// kMaxProgressStemBytes keeps the whole escapes of its beginning and ends in
// '~' and 32 hex digits of a 128-bit hash of the whole name: still its own
// file, short enough for the ".dat", the temporary name of an atomic write
// and an ".unreadable-<date>" copy. No shorter mapping holds a '~'.

#include <cstddef>
#include <string>

namespace Orvo {

inline constexpr size_t kMaxProgressStemBytes = 160;

// The file name with its ".dat".
std::string ProgressFileName(const std::wstring& playerName);
// True when the file name is one ProgressFileName gives for some name.
bool IsProgressFileName(const std::string& fileName);

}  // namespace Orvo
