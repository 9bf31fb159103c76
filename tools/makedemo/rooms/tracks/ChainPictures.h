#pragma once

// The pictures and scene pieces the two chain rooms share (Sequence and
// Sequence2): the shelf of twelve places, the eight elements of the chain
// (a fish, a couple statue, a water gourd, a boat, birds, a skull, a statue
// and jaws), the four pumpkins, the water and ball variants, the bag and
// the spot that marks a free place; and the short hop every element makes
// when the run reaches it.

#include <string>
#include <vector>

#include "tools/makedemo/rooms/Room.h"

namespace demo {

inline constexpr int kChainPlaces = 12;
inline constexpr int kChainShelfY = 430;
inline constexpr int kChainElementSize = 64;

// The centre of place p on the shelf.
int ChainPlaceX(int p);

// Adds the shelf, element, pumpkin, variant, bag and spot pictures, their
// ids starting with the prefix ("IMAGE_MG_SEQ").
void AddChainPictures(Room& room, const std::string& prefix);

// Picture ids of the pictures above.
std::string ChainElementImage(const std::string& prefix, int element);
std::string ChainPartImage(const std::string& prefix, const std::string& part);

// An animation "run" that stands at (x, y) and, played, hops 12 px up and
// back in 0.2 s; w x h quad centred on the point.
std::string ChainHop(int x, int y, int w, int h);

}  // namespace demo
