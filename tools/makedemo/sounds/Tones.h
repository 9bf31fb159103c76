#pragma once

// Synthesised sounds for the demo: a bell-like chime, a short click of
// filtered noise and a plucked arpeggio for the gallery, and the effects the
// game screen, its play modes and the inventory play. Samples are 16-bit mono.

#include <cstdint>
#include <vector>

namespace demo {

std::vector<int16_t> Chime(uint32_t rate);
std::vector<int16_t> Click(uint32_t rate);
std::vector<int16_t> Arpeggio(uint32_t rate);

// A found hidden object: two quick bell notes a fifth apart with a sparkle.
std::vector<int16_t> FoundSparkle(uint32_t rate);
// An item lifted onto the mouse: a short rising pop.
std::vector<int16_t> PickUpPop(uint32_t rate);
// An item arriving in the inventory: a soft wooden knock and a low bell.
std::vector<int16_t> InventoryKnock(uint32_t rate);
// Pieces joined into one item: a rising major chord, note after note.
std::vector<int16_t> MergeChord(uint32_t rate);
// The hint button: a shimmering glissando upwards.
std::vector<int16_t> HintShimmer(uint32_t rate);
// The journal: a rustle of paper, band-passed noise in two strokes.
std::vector<int16_t> PageRustle(uint32_t rate);

}  // namespace demo
