#pragma once

// The narrow code page of the game's data and of every narrow text the
// program shows: Windows-1252. Bytes 0x00-0x7F and 0xA0-0xFF are the Unicode
// characters of the same value; 0x80-0x9F hold typographic characters (euro
// sign, curly quotes, dashes, ...). The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control of the
// same value and encode back to it, so every byte string survives a round
// trip.

#include <string>
#include <string_view>

namespace platform {

// The character a byte stands for; never fails.
wchar_t Cp1252ToUnicode(unsigned char byte);

// The byte of a character; false when the code page has no such character.
bool UnicodeToCp1252(wchar_t ch, unsigned char* byte);

// Decodes every byte (NULs included).
std::wstring DecodeCp1252(std::string_view bytes);

// Encodes every character; false (and *out unspecified) when some character
// has no byte in the code page.
bool EncodeCp1252(std::wstring_view text, std::string* out);

}  // namespace platform
