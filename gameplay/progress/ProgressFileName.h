#pragma once

// A player's name as the name of a file in the save folder. Letters, digits,
// blanks, '-' and '_' stay as they are ("Anna" -> "Anna.dat"); every other
// character, '%' itself included, becomes '%' and four hex digits of its
// code (characters beyond 0xFFFF: '%+' and eight digits); the empty name is
// "%". So no name yields a separator, a control character, "." or
// "..", and two different names never share a file.

#include <string>

namespace Orvo {

// The file name with its ".dat".
std::string ProgressFileName(const std::wstring& playerName);

}  // namespace Orvo
