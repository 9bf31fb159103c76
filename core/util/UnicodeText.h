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

}  // namespace Orvo
