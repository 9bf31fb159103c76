#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvo {

// Colour tags in displayed text: '^', six characters, '^'. Six hexadecimal
// digits RRGGBB give a colour (any other character counts as 0); "oldclr"
// gives the previous colour; any other word starting with 'o' gives black.
// The caller has checked that the eight characters from the caret exist.
uint32_t ReadColorTag(const std::wstring& text, size_t caret, uint32_t previousColor);

// The span [first, end) of text[start, start + length), a negative length
// meaning to the end, limited to the text.
void TaggedSpanBounds(const std::wstring& text, int32_t start, int32_t length, size_t* first, size_t* end);

}  // namespace Orvo
