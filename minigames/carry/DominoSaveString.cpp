// Writing and reading the domino's saved layout string.

#include "minigames/carry/DominoSaveString.h"

namespace Orvo {

// Nothing is checked here: an index must be a single digit, so bone 1 on cell 2 opens the string
// with "c2". A layout that gives two bones the same place still yields 16 characters, which
// ParseDominoSave then turns down.
std::string FormatDominoSave(const DominoLayout& layout) {
  std::string text;
  for (const DominoSpot& spot : layout) {
    text += spot.onCell ? 'c' : 'e';
    text += static_cast<char>('0' + spot.index);
  }
  return text;
}

std::optional<DominoLayout> ParseDominoSave(const std::string& text) {
  if (text.size() != 2 * static_cast<size_t>(kDominoBones)) return std::nullopt;
  DominoLayout layout;
  std::array<bool, kDominoCells> cellNamed{};
  std::array<bool, kDominoParkings> parkingNamed{};
  for (int32_t i = 0; i < kDominoBones; ++i) {
    const char letter = text[2 * i];
    const char digit = text[2 * i + 1];
    if (letter != 'c' && letter != 'e') return std::nullopt;
    if (digit < '0' || digit > '9') return std::nullopt;
    DominoSpot& spot = layout[i];
    spot.onCell = letter == 'c';
    spot.index = digit - '0';
    if (spot.onCell) {
      // The range test has to come first, because a digit 9 would index past cellNamed. Digit 8 is
      // good for a cell but not for a parking place.
      if (spot.index >= kDominoCells || spot.index == kDominoCentreCell || cellNamed[spot.index]) return std::nullopt;
      cellNamed[spot.index] = true;
    } else {
      if (spot.index >= kDominoParkings || parkingNamed[spot.index]) return std::nullopt;
      parkingNamed[spot.index] = true;
    }
  }
  return layout;
}

}  // namespace Orvo
