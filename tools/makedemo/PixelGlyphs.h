#pragma once

// Our own 5 x 7 pixel glyphs for printable ASCII and the Cyrillic letters
// U+0410..U+044F, with two rows below the baseline for descenders. '#' marks
// an inked pixel. Glyphs are keyed by code point; ASCII callers pass a char.

#include <string>
#include <vector>

namespace demo {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 9;      // rows 0..6 stand on the baseline
inline constexpr int kGlyphBaseline = 7;  // rows above the baseline

// Nine rows of five characters for every character with a glyph; an empty
// vector for anything else (the space among them).
std::vector<std::string> GlyphRows(char32_t ch);
// Every character with a glyph, in code order (the space excluded).
std::u32string GlyphCharacters();

}  // namespace demo
