#pragma once

// Conversions between the program's wide strings and the Unicode encodings
// that files and records store: UTF-16 little-endian (text tables, XML and
// descriptor files, saved names) and UTF-8 (settings, file names on this
// system). Every file or record that stores UTF-16 converts at its boundary
// with these. Malformed input never fails: a unit or byte that does not form
// a character becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvo {

// Reads byteCount bytes as UTF-16LE code units (an odd last byte is ignored);
// surrogate pairs join into one character.
std::wstring Utf16LeToWide(const void* data, size_t byteCount);
// The UTF-16LE bytes of a text, without byte-order mark.
std::string WideToUtf16Le(std::wstring_view text);

std::wstring Utf16ToWide(std::u16string_view units);
std::u16string WideToUtf16(std::wstring_view text);

std::wstring Utf8ToWide(std::string_view bytes);
std::string WideToUtf8(std::wstring_view text);

// UTF-16 that may hold a surrogate without its partner (a hand-edited
// record) as narrow text that keeps it: UTF-8, but such a surrogate is
// written as the three bytes of its own code, as WTF-8 does. Two different
// unit strings never give the same text.
std::string Utf16ToWtf8(std::u16string_view units);
// The characters of such text, a surrogate without its partner as its own
// code. False (and text untouched) when the bytes are not of that form:
// malformed or overlong UTF-8, or a pair written as two surrogates.
bool Wtf8ToWide(std::string_view bytes, std::wstring* text);

}  // namespace Orvo
