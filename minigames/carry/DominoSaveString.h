#pragma once

// The domino's saved layout: one string of 16 characters, two per loose bone
// 1..8 in order, 'c' and a cell digit 0..8 for a bone on a cell, 'e' and a
// parking digit 0..7 for one on a parking place ("c2e1e2e3e4e5e6e7"). A
// string of any other form, one that names a place twice or puts a loose
// bone on the centre cell (the fixed bone's), is read as no layout at all.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Orvo {

struct DominoSpot {
  bool onCell = false;
  int32_t index = 0;  // cell 0..8 or parking place 0..7
};

inline constexpr int32_t kDominoBones = 8;
inline constexpr int32_t kDominoCells = 9;
inline constexpr int32_t kDominoCentreCell = 4;
inline constexpr int32_t kDominoParkings = 8;

using DominoLayout = std::array<DominoSpot, kDominoBones>;

std::string FormatDominoSave(const DominoLayout& layout);
// Nothing when the text is not exactly such a string.
std::optional<DominoLayout> ParseDominoSave(const std::string& text);

}  // namespace Orvo
