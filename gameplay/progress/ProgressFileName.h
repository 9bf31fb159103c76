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
//
// Spelled out, every character is written as its code, letters and digits
// too ("Robin" -> "%0052%006F%0062%0069%006E.dat"): no other name's file is
// that file, in any letter case, so a disk that ignores case cannot join it
// to another player's. A name whose usual file would be one of the game's
// own files in the folder ("profilex" -> "profilex.dat", in any letter
// case) is always spelled out.

#include <cstddef>
#include <string>

namespace Orvo {

inline constexpr size_t kMaxProgressStemBytes = 160;

// The files the game keeps in the save folder beside the saves that a save's
// name could take: only names ending in ".dat" can (the players file; the
// recordings, screenshots, sound caches, crash report and kept-aside files
// have other names).
inline constexpr const char* kGameFilesBesideSaves[] = {"profilex.dat"};

enum class SaveNaming {
  kUsual,      // "Anna.dat"; spelled out for a name that would be a game file
  kSpelledOut  // every character as its code
};

// The file name with its ".dat".
std::string ProgressFileName(const std::wstring& playerName, SaveNaming naming = SaveNaming::kUsual);
// True when the name's usual file would be one of kGameFilesBesideSaves on a
// disk that ignores letter case.
bool NamesAGameFile(const std::wstring& playerName);
// True when the file name is one ProgressFileName gives for some name.
bool IsProgressFileName(const std::string& fileName);

}  // namespace Orvo
