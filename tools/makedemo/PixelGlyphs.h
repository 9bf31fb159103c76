#pragma once

// Our own 5 x 7 pixel glyphs for printable ASCII, with two rows below the
// baseline for descenders. '#' marks an inked pixel.

#include <string>
#include <vector>

namespace demo {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 9;      // rows 0..6 stand on the baseline
inline constexpr int kGlyphBaseline = 7;  // rows above the baseline

// Nine rows of five characters for every printable character but the space;
// an empty vector for anything else.
std::vector<std::string> GlyphRows(char ch);
// Every character with a glyph, in code order (the space excluded).
std::string GlyphCharacters();

}  // namespace demo
